#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIGHTJAM_BUILD_TESTS=OFF -DNIGHTJAM_BUILD_BENCH=OFF >/dev/null
cmake --build build-game -j "$jobs" --target nightjam
exec ./build-game/app/nightjam "$@"
