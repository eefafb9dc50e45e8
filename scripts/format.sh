#!/usr/bin/env bash
# Formats every C++ file; with --check only reports what is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[[ ${1:-} != --check ]] || mode=(--dry-run --Werror)
find src tools $(ls -d tests benchmarks 2>/dev/null) \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -n 40 -P "$(nproc)" clang-format "${mode[@]}"
