#!/usr/bin/env bash
# With no display to show a window on, the program says why on one line and ends at once with 1.
set -uo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>"$work/stderr"
status=$?
[ "$status" = 1 ] || { echo "FAIL: exit status $status, not 1" >&2; exit 1; }
lines=$(wc -l <"$work/stderr")
[ "$lines" = 1 ] || { echo "FAIL: $lines lines on standard error:" >&2; cat "$work/stderr" >&2; exit 1; }
grep -q "DISPLAY" "$work/stderr" || { echo "FAIL: no reason given: $(cat "$work/stderr")" >&2; exit 1; }
