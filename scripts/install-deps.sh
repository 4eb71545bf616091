#!/usr/bin/env bash
# Installs the Debian packages of one list, only those missing; tried on Debian 12. Without a
# list: what the Linux build and its tests need. The others, a build's apart from its tests':
#   run            building and running the scene alone
#   windows        the Windows build, cross-compiled
#   windows-tests  its tests, under Wine
#   web            the browser's build (emscripten)
#   web-tests      the browsers its tests drive from Debian's Python: Chromium through WebDriver,
#                  Firefox ESR through puppeteer-core on Node.js (npm installs it, into the build,
#                  from tests/browser/package-lock.json), WebKitGTK's MiniBrowser through its
#                  WebDriver under Xvfb
#   packages       making the packages
#   packages-tests checking them
#   bench          bench/'s measure scripts and tools/screenshot.sh
# A package that the machine's sources do not have stops it before anything is installed, in one
# line that names it. With --list before the list, it prints the list and installs nothing.
set -euo pipefail
listing=
if [ "${1:-}" = --list ]; then
  listing=1
  shift
fi

packages=(
  build-essential cmake pkg-config
  clang
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  xvfb xauth xdotool x11-utils openbox wmctrl
  xfwm4 metacity fluxbox icewm i3-wm dbus
  libx11-dev libxtst-dev libxss-dev libwayland-dev
  weston xwayland
  # GNOME's and KDE Plasma's compositors and window managers, which the cases run nested in an
  # Xvfb and as X11 managers; KWin wants its Breeze decorations, or it finds no decoration plugin.
  mutter kwin-wayland kwin-x11 kwin-style-breeze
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
  # The posix thread model's compilers are the ones with std::thread.
  packages=(cmake make g++-mingw-w64-x86-64-posix)
  ;;
windows-tests)
  # GoogleTest comes as source, built with the cross-compilers. Wine as Debian recommends it, fonts
  # and X extensions included; icoutils to read the program's icon back, and a window manager to
  # run it under.
  packages=(googletest wine wine64 icoutils openbox)
  options=()
  ;;
packages)
  # dpkg-buildflags, and dpkg-shlibdeps with the file command that CPack runs it with.
  packages=(dpkg-dev file)
  ;;
packages-tests)
  # The checkers, and unzip for the zips.
  packages=(lintian desktop-file-utils appstream unzip)
  ;;
web)
  # emscripten runs on Debian's Node.js, which it brings; brotli makes the page's Brotli copies.
  packages=(cmake make emscripten brotli)
  ;;
web-tests)
  packages=(chromium chromium-driver python3-selenium firefox-esr nodejs webkit2gtk-driver xvfb)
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
"") ;;
*)
  echo "$0: no list named '$1'" >&2
  exit 2
  ;;
esac
if [ -n "$listing" ]; then
  echo "${packages[@]}"
  exit 0
fi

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

# Where the sources have no installable version: firefox-esr and chromium on Ubuntu, whose
# browsers are snaps.
not_to_be_had() {
  local candidate
  candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  [ -z "$candidate" ] || [ "$candidate" = "(none)" ]
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  update_once
  unavailable=()
  for package in "${missing[@]}"; do
    if not_to_be_had "$package"; then unavailable+=("$package"); fi
  done
  if [ ${#unavailable[@]} -gt 0 ]; then
    echo "$0: not in this machine's package sources: ${unavailable[*]} (these scripts were tried on Debian 12)" >&2
    exit 1
  fi
  install "${missing[@]}"
fi

# The sanitizer and fuzzer runtimes of the clang installed come in a package of clang's own major
# version (14 on Debian 12, 18 on Ubuntu 24.04), where its release ships them apart from clang.
if [ -z "${1:-}" ]; then
  runtime=libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev
  if ! installed "$runtime"; then
    update_once
    if apt-cache show "$runtime" >/dev/null 2>&1; then install "$runtime"; fi
  fi
fi
