#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build's, and the Windows build's and the
# real-window cases again under Wine. With --linux-only, the Linux build's alone. Here, and in the
# other test scripts, a compiler's warning fails the build; the scripts that build for users leave
# it a warning, so that a newer compiler than ours does not stop them.
set -euo pipefail
cd "$(dirname "$0")/.."
windows_build=
if [ "${1:-}" != --linux-only ]; then
  bash scripts/build-windows.sh --tests
  windows_build=$PWD/build-win
fi
bash scripts/build.sh -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DSEASIDE_WINDOWS_BUILD="$windows_build"
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/test-sanitized.sh
