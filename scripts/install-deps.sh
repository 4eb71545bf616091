#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages the build and the tests need, only those missing.
# With "run": only those that building and running the scene needs. With "windows": those of the
# Windows build instead, cross-compiled, and of its tests under Wine. With "packages": those that
# make the packages and check them. With "web": the browser's build (emscripten) and the browsers its
# tests drive from Debian's Python: Chromium through WebDriver, Firefox ESR through puppeteer-core on
# Node.js (npm installs it, into the build, from tests/browser/package-lock.json), and WebKitGTK's
# MiniBrowser through its WebDriver under Xvfb. With "bench": those that bench/'s
# measure scripts and tools/screenshot.sh run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  xvfb xauth xdotool x11-utils openbox wmctrl
  xfwm4 metacity fluxbox icewm i3-wm dbus
  # GNOME's and KDE's managers, as X11 managers and natively on Wayland; KWin's decorations.
  mutter kwin-x11 kwin-wayland kwin-style-breeze
  libx11-dev libxtst-dev libxss-dev libwayland-dev
  weston xwayland
  # The decorations that SDL has libdecor draw on a Wayland desktop without its own, as weston;
  # libdecor recommends it, and a desktop has it.
  libdecor-0-plugin-1-cairo
)
options=(--no-install-recommends)
case ${1:-} in
run)
  packages=(build-essential cmake pkg-config libsdl2-dev libdecor-0-plugin-1-cairo)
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
  packages=(dpkg-dev file lintian desktop-file-utils appstream unzip)
  ;;
web)
  packages=(cmake make emscripten chromium chromium-driver python3-selenium firefox-esr nodejs
            webkit2gtk-driver xvfb)
  # A Node.js from elsewhere (NodeSource's, say) brings its own npm, which Debian's npm conflicts with.
  command -v npm >/dev/null || packages+=(npm)
  ;;
bench)
  # The pygame peer, the profiler, the displays, a window manager for full screen (the others
  # measure_running.sh --manager names are the tests'), XWayland beside weston and the decorations
  # libdecor draws there, as a Wayland desktop has, and ImageMagick, whose import takes
  # tools/screenshot.sh's picture.
  packages=(python3-pygame linux-perf xvfb xdotool x11-utils openbox weston xwayland libdecor-0-plugin-1-cairo
    imagemagick)
  ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
updated=
update_once() {
  [ -n "$updated" ] || "${as_root[@]}" apt-get update -qq
  updated=1
}
# sudo's env_reset would drop a variable set in front of it: env hands it on to apt-get itself.
install() {
  echo "Installing: $*"
  update_once
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "$@"
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] || install "${missing[@]}"

# The sanitizer and fuzzer runtimes of the clang installed come in a package of clang's own major
# version (14 on Debian 12, 18 on Ubuntu 24.04), where its release ships them apart from clang.
if [ -z "${1:-}" ]; then
  runtime=libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev
  if ! installed "$runtime"; then
    update_once
    if apt-cache show "$runtime" >/dev/null 2>&1; then install "$runtime"; fi
  fi
fi
