#!/usr/bin/env bash
# Installs what is missing of the cross-compilers, cross-compiles the Windows program into
# build-win/ and lays it out in out/windows/ beside its three pictures, its README.txt and the
# licence, as the zip holds them. With --tests the Windows build of the tests is made too, for
# scripts/test.sh to run under Wine, and a compiler's warning fails it; GoogleTest's source, Wine
# and what its cases read the program with are installed first then.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[ "${1:-}" != --tests ] || tests=ON
bash scripts/install-deps.sh windows
[ "$tests" = OFF ] || bash scripts/install-deps.sh windows-tests
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$tests \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=$tests
cmake --build build-win -j "$(nproc)"
rm -rf out/windows
cmake --install build-win --prefix out/windows >/dev/null
echo "Ready to zip: out/windows/ ($(du -h out/windows/seaside.exe | cut -f1) seaside.exe and its pictures)"
