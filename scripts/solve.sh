#!/usr/bin/env bash
# Builds the command-line solver (release build in build/) and runs it:
#   scripts/solve.sh [ovxsol options] FILE
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target ovxsol -j "$(nproc)" >/dev/null
exec "$root/build/app/ovxsol" "$@"
