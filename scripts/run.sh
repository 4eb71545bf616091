#!/usr/bin/env bash
# Builds the scene and runs it from the folder that holds its pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd assets
exec ../build/seaside
