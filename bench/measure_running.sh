#!/usr/bin/env bash
# The running scene in an X server of its own for 10 s (MEASURE_SECONDS), left alone so that only
# the bobbing moves: its CPU share of one core and its peak resident memory. The same for an SDL
# window of the scene's size that only waits for events, as the floor.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${MEASURE_SECONDS:-10}

if [ -z "${MEASURING_IN_OWN_X_SERVER:-}" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target seaside idle_sdl_window >/dev/null
  MEASURING_IN_OWN_X_SERVER=1 exec bash scripts/with-own-x-server.sh bash "$0" "$@"
fi

ticks_per_second=$(getconf CLK_TCK)

# Prints: CPU percent of one core over the whole run, peak resident memory in KiB.
measure() {
  local directory=$1
  shift
  (cd "$directory" && exec "$@") &
  local pid=$!
  sleep "$seconds"
  local stat
  stat=$(sed 's/^.*) //' "/proc/$pid/stat")  # the fields after the command's name
  local peak_kib
  peak_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # utime and stime are fields 14 and 15, the 12th and 13th after the name.
  awk -v t="$ticks_per_second" -v s="$seconds" -v kib="$peak_kib" \
    '{printf "%5.1f %% of one core   %6.1f MiB peak resident\n", ($12 + $13) * 100 / (t * s), kib / 1024}' <<<"$stat"
}

echo "Over $seconds s on $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo):"
printf '  %-28s %s\n' "seaside" "$(measure assets "$PWD/build/seaside")"
printf '  %-28s %s\n' "idle SDL window (floor)" "$(measure . "$PWD/build/bench/idle_sdl_window")"
