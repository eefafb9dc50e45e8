#!/usr/bin/env bash
# Sets the machine up and builds: ./build.sh [preset [target...]]. Presets: release (default), dev, sanitize.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-release}
shift || true

scripts/setup.sh
[[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
cmake --build "build/$preset" --parallel "${JOBS:-$(nproc)}" --target "${@:-all}"
