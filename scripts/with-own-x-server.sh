#!/usr/bin/env bash
# Runs a command with DISPLAY set to an X server (Xvfb) of its own, on a display it picks itself.
set -euo pipefail
source "$(dirname "$0")/own-display.sh"
work=$(mktemp -d)
own_x_pid=
cleanup() {
  [ -n "$own_x_pid" ] && kill "$own_x_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_own_x_server "$work"
export DISPLAY=$own_x_display
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
