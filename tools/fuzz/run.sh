#!/usr/bin/env bash
# Runs one fuzz target: tools/fuzz/run.sh model|base_loading|server_request [seconds [libFuzzer flag...]].
# Builds it with the fuzz preset, seeds its corpus from the shipped data (or tools/fuzz/seeds/), and keeps the corpus
# in build/fuzz/corpus/NAME and what broke in build/fuzz/broken/NAME/.
set -euo pipefail
cd "$(dirname "$0")/../.."
name=${1:?"which target: model, base_loading or server_request"}
seconds=${2:-600}
shift $(($# < 2 ? $# : 2))

scripts/setup.sh fuzz
[[ -f build/fuzz/build.ninja ]] || cmake --preset fuzz --log-level=WARNING
cmake --build build/fuzz --parallel "${JOBS:-3}" --target "fuzz_$name"

corpus=build/fuzz/corpus/$name
broken=build/fuzz/broken/$name
mkdir -p "$corpus" "$broken"
if [[ -z $(ls -A "$corpus") ]]; then
    case $name in
        model) find data -name '*.xml' -exec cp --backup=numbered -t "$corpus" {} + ;;
        base_loading) find data/Bases -name '*.xml' -exec cp --backup=numbered -t "$corpus" {} + ;;
        *) cp tools/fuzz/seeds/"$name"/* "$corpus" ;;
    esac
fi
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-16/bin/llvm-symbolizer}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# A model file of the game is up to some 40 KiB; a request body up to 1 MiB, of which a few KiB reach every branch.
exec "build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$broken/" "$@" "$corpus"
