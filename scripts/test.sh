#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build's, the Windows build's and the
# real-window cases again under Wine, and the page of the web build in Chromium, Firefox and
# WebKit. With --linux-only, the Linux build's alone. Here, and in the other test scripts, a
# compiler's warning fails the build; the scripts that build for users leave it a warning, so that
# a newer compiler than ours does not stop them.
set -euo pipefail
cd "$(dirname "$0")/.."
windows_build=
web_build=
if [ "${1:-}" != --linux-only ]; then
  bash scripts/build-windows.sh --tests
  windows_build=$PWD/build-win
  bash scripts/build-web.sh -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  web_build=$PWD/out/web
  bash scripts/install-deps.sh web-tests
  bash scripts/install-browser-driver.sh build/browser-node
fi
bash scripts/build.sh -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DSEASIDE_WINDOWS_BUILD="$windows_build" \
  -DSEASIDE_WEB_BUILD="$web_build"
# Twice as many cases at once as processors: much of a window or page case's time goes on waiting
# for the scene's frames, a browser or Wine, and at one case a processor about a third of the
# processors' time went unused.
ctest --test-dir build --output-on-failure -j "$((2 * $(nproc)))"
bash scripts/test-sanitized.sh
