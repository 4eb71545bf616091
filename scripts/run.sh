#!/usr/bin/env bash
# Installs only what building and running the scene needs, builds only the program into build/
# and runs it from the folder that holds its pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSEASIDE_BENCH=OFF
cmake --build build -j "$(nproc)" --target seaside
cd assets
exec ../build/seaside
