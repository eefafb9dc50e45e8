#!/usr/bin/env bash
# Random play at full length: tools/playtest/monkey.sh [-b BUILD] [-j N] SEED... plays every scenario of
# tests/scenarios/monkey (a new player and a developed base, 20000 monkey moves each, with restarts and clock jumps
# both ways) once per seed, N at a time (default 4), with the playtest program of build/BUILD (default release; the
# sanitizer build is "sanitize"). Each run's output goes to monkey-logs/BASE-SEED.log; the script lists the runs that
# failed and exits 1 if any did.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=release
jobs=4
while getopts "b:j:" option; do
    case $option in
        b) build=$OPTARG ;;
        j) jobs=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if (($# == 0)); then
    echo "usage: $0 [-b BUILD] [-j N] SEED..." >&2
    exit 2
fi
playtest=$root/build/$build/playtest
[[ -x $playtest ]] || { echo "no $playtest: build the playtest target first" >&2; exit 2; }
logs=${MONKEY_LOGS:-monkey-logs}
mkdir -p "$logs"

play() {
    local scenario=$1 seed=$2
    local log=$logs/$(basename "$scenario" .play)-$seed.log
    if "$playtest" --seed "$seed" "$scenario" >"$log" 2>&1; then
        echo "passed: $(basename "$scenario" .play) seed $seed"
    else
        echo "FAILED: $(basename "$scenario" .play) seed $seed (see $log)"
    fi
}
export -f play
export playtest logs

for seed in "$@"; do
    for scenario in "$root"/tests/scenarios/monkey/*.play; do
        printf '%s %s\n' "$scenario" "$seed"
    done
done | xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1"' | tee "$logs/summary.txt"
! grep -q '^FAILED' "$logs/summary.txt"
