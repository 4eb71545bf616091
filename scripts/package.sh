#!/usr/bin/env bash
# Installs what is missing of what building them needs (none of what the tests need, which
# scripts/check-packages.sh installs) and makes the four packages in out/packages/: the Debian
# package and the Linux tarball of the same tree, built into build-package/ with the flags Debian
# builds its own packages with, the Windows zip, cross-compiled into build-package-win/, and the zip
# of the page, a static site, from the web build that scripts/build-web.sh makes in build-web/. With
# --linux-only, the two Linux packages alone, and nothing of the Windows or the web build installed.
set -euo pipefail
cd "$(dirname "$0")/.."
lists=(run packages windows)
linux_only=
if [ "${1:-}" = --linux-only ]; then
  lists=(run packages)
  linux_only=1
fi
for list in "${lists[@]}"; do bash scripts/install-deps.sh "$list"; done
jobs=$(nproc)
out=$PWD/out/packages
rm -rf "$out"

# Stack protection, checked string and memory calls, relocations read-only once bound at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSEASIDE_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build-package -j "$jobs"
(cd build-package && cpack -D CPACK_OUTPUT_FILE_PREFIX="$out")

if [ -z "$linux_only" ]; then
  cmake -S . -B build-package-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  cmake --build build-package-win -j "$jobs"
  (cd build-package-win && cpack -D CPACK_OUTPUT_FILE_PREFIX="$out")

  # Warnings as a user's build leaves them, whatever the tests' build left in its cache.
  bash scripts/build-web.sh -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF
  (cd build-web && cpack -D CPACK_OUTPUT_FILE_PREFIX="$out")
fi
ls -l "$out"
