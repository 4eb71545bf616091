#!/usr/bin/env bash
# Installs what is missing, cross-compiles the Windows program into build-win/ and puts it beside a
# copy of its three pictures in out/windows/, ready to zip. With --tests the Windows build of the
# tests is made too, for scripts/test.sh to run under Wine, and a compiler's warning fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[ "${1:-}" != --tests ] || tests=ON
bash scripts/install-deps.sh windows
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$tests \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=$tests
cmake --build build-win -j "$(nproc)"
rm -rf out/windows
mkdir -p out/windows
cp build-win/seaside.exe assets/background.bmp assets/goodship.bmp assets/lollipop.bmp out/windows/
echo "Ready to zip: out/windows/ ($(du -h out/windows/seaside.exe | cut -f1) seaside.exe and its pictures)"
