#!/usr/bin/env bash
# Builds ovix with its tests and runs every test.
#   scripts/test.sh            release build in build/
#   scripts/test.sh --sanitize AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
opts=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVIX_SANITIZE=ON)
fi
if [ -n "${OVIX_NETLIB_DIR:-}" ]; then opts+=("-DOVIX_NETLIB_DIR=$OVIX_NETLIB_DIR"); fi

jobs=$(nproc)
cmake -S . -B "$dir" "${opts[@]}"
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
