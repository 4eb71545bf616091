#!/usr/bin/env bash
# Runs a command on a Wayland compositor of its own (weston nested in an Xvfb, own-display.sh):
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR set to it, and no DISPLAY.
set -euo pipefail
source "$(dirname "$0")/own-display.sh"
work=$(mktemp -d)
own_x_pid=
own_weston_pid=
cleanup() {
  [ -n "$own_weston_pid" ] && kill "$own_weston_pid" 2>/dev/null || true
  [ -n "$own_x_pid" ] && kill "$own_x_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_own_weston "$work"
export WAYLAND_DISPLAY=$own_wayland_display XDG_RUNTIME_DIR=$own_runtime_dir
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"
