#!/usr/bin/env bash
# The real program in a real X server: its window opens at 550 x 316, and Escape ends it with 0.
set -euo pipefail
program=$(realpath "$1")

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a command for up to the given seconds.
within() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
within 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

cd "$work"
"$program" 2>"$work/stderr" &
program_pid=$!

find_window() { window=$(xdotool search --onlyvisible --name '^seaside$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
within 10 find_window || fail "no window appeared; stderr: $(cat "$work/stderr")"

geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 550 ] && [ "$height" = 316 ] || fail "window is ${width} x ${height}, not 550 x 316"

xdotool windowfocus --sync "$window"
xdotool key Escape
has_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
within 5 has_ended || fail "Escape did not end the program"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" = 0 ] || fail "exit status $status"
