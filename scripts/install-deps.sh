#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages the build and the tests need, only those missing.
# With "run": only those that building and running the scene needs. With "windows": those of the
# Windows build instead, cross-compiled, and of its tests under Wine. With "packages": those that
# make the packages and check them.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  xvfb xauth xdotool x11-utils
  libx11-dev libxtst-dev libxss-dev
)
options=(--no-install-recommends)
case ${1:-} in
run)
  packages=(build-essential cmake libsdl2-dev)
  ;;
windows)
  # The posix thread model's compilers are the ones with std::thread; GoogleTest comes as source,
  # built with them. Wine as Debian recommends it, fonts and X extensions included; icoutils to
  # read the program's icon back, and a window manager to run it under.
  packages=(cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 icoutils openbox)
  options=()
  ;;
packages)
  # dpkg-shlibdeps and the file command that CPack runs it with; the checkers; unzip.
  packages=(dpkg-dev file lintian desktop-file-utils unzip)
  ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
