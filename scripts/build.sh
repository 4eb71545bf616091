#!/usr/bin/env bash
# Installs what is missing and builds everything, the tests and benchmarks too, into build/;
# arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DSEASIDE_BENCH=ON "$@"
cmake --build build -j "$(nproc)"
