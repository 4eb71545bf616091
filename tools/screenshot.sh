#!/usr/bin/env bash
# Photographs the scene: runs the built program in a private X server from the folder that holds
# its pictures, saves its window as a PNG and ends both. Builds nothing.
#
#   tools/screenshot.sh [--factor N] PROGRAM PICTURE_FOLDER OUTPUT.png
#
# With --factor, on a desktop that asks for N times the size (Xft.dpi 96 N), on a screen that
# holds it. Needs Xvfb, xdotool, xprop and ImageMagick's import.
set -euo pipefail
source "$(dirname "$0")/../scripts/own-display.sh"
factor=1
if [ "${1:-}" = --factor ]; then
  factor=${2:-}
  shift 2 || true
fi
if [ $# -ne 3 ] || ! [[ $factor =~ ^[1-9]$ ]]; then
  echo "usage: $0 [--factor 1-9] PROGRAM PICTURE_FOLDER OUTPUT.png" >&2
  exit 2
fi
for tool in Xvfb xdotool xprop import; do
  command -v "$tool" >/dev/null ||
    { echo "$0: $tool is not installed (scripts/install-deps.sh bench installs it)" >&2; exit 1; }
done
program=$(realpath "$1")
pictures=$(realpath "$2")
output=$(realpath -m "$3")
[ -x "$program" ] || { echo "$0: $1 is not a program" >&2; exit 1; }
ls "$pictures"/*.bmp >/dev/null 2>&1 || { echo "$0: no pictures in $2" >&2; exit 1; }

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
fail() { echo "$0: $*" >&2; exit 1; }

# -noreset keeps the resources once xprop, their only client so far, has gone.
start_own_x_server "$work" -screen 0 "$((550 * factor + 200))x$((316 * factor + 200))x24" -noreset || exit 1
xvfb_pid=$own_x_pid
export DISPLAY=$own_x_display
unset WAYLAND_DISPLAY
[ "$factor" -eq 1 ] || xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$((96 * factor))"

(cd "$pictures" && exec "$program") 2>"$work/stderr" &
program_pid=$!

find_window() { window=$(xdotool search --onlyvisible --name '^seaside$' 2>/dev/null | head -n 1) && [ -n "$window" ]; }
own_display_within 10 find_window || fail "no window appeared: $(cat "$work/stderr")"
sleep 1  # some frames, so that what is shown is the scene and not an empty window
import -window "$window" -strip "$output"

xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
has_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
own_display_within 5 has_ended || echo "$0: the program did not end on Escape; stopping it" >&2
echo "$output"
