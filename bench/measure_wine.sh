#!/usr/bin/env bash
# The Windows program left running under Wine beside a Win32 window of the scene's size that only
# waits (bench/idle_win32_window.cpp, the floor), each in a fresh X server (Xvfb) of its own and a
# fresh Wine prefix shared by both, for MEASURE_SECONDS (10) each. For each it reports the CPU
# share of one core of the program's process, of Wine's server and of the X server. No key is
# pressed: only the bobbing moves the scene. An extra PROGRAM argument measures another build of
# seaside.exe beside them.
#
# Needs Xvfb and Wine; builds the Windows program and the idle window into build-win/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${MEASURE_SECONDS:-10}
root=$PWD
other=${1:-}

command -v Xvfb >/dev/null || { echo "$0: Xvfb is not installed" >&2; exit 1; }
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j "$(nproc)" --target seaside scene_pictures idle_win32_window >/dev/null

source scripts/own-display.sh
source bench/measuring.sh
at_cleanup() { bash tests/windows/wine.sh down "$state"; }
start_measuring
state=$work/wine-state
bash tests/windows/wine.sh up "$state"
export WINEPREFIX
WINEPREFIX=$(cat "$state")

export WINEDEBUG=-all

# The newest process whose command line has this text and which runs in our prefix: other Wine
# programs may run on the machine meanwhile.
ours() {
  local pid
  for pid in $(pgrep -f "$1" | sort -rn); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return; }
  done
}

start_x_server() {  # sets display and x_pid
  start_own_x_server "$work" || exit 1
  display=$own_x_display x_pid=$own_x_pid
  children+=("$x_pid")
}

# measure PROGRAM.exe: prints the program's, Wine's server's and the X server's CPU, % of one core.
measure() {
  local program=$1
  start_x_server
  # A server of its own for each display, as tests/windows/wine.sh keeps it.
  wineserver -k 2>/dev/null || true
  wineserver -w
  wineserver -p </dev/null >/dev/null 2>&1
  local server
  server=$(ours wineserver)
  (cd "$(dirname "$program")" && DISPLAY=$display exec wine "$program") </dev/null >/dev/null 2>&1 &
  local pid=$!
  children+=("$pid")
  DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name . >/dev/null 2>&1 || true
  sleep 2
  # The Windows process is the one whose command line names the program's file.
  local process
  process=$(ours "$(basename "$program")")
  [ -n "$process" ] || { echo "$0: $program is not running" >&2; exit 1; }
  local cpu0 server0 x0 cpu1 server1 x1
  cpu0=$(run_time "$process"); server0=$(run_time "$server"); x0=$(run_time "$x_pid")
  sleep "$seconds"
  cpu1=$(run_time "$process"); server1=$(run_time "$server"); x1=$(run_time "$x_pid")
  kill -9 "$process" "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill -9 "$x_pid" 2>/dev/null || true
  wait "$x_pid" 2>/dev/null || true
  awk -v c=$((cpu1 - cpu0)) -v w=$((server1 - server0)) -v x=$((x1 - x0)) -v s="$seconds" \
    'BEGIN {printf "%.2f %.2f %.2f\n", c / (s * 1e7), w / (s * 1e7), x / (s * 1e7)}'
}

labels=(seaside idle)
programs=("$root/build-win/seaside.exe" "$root/build-win/bench/idle_win32_window.exe")
if [ -n "$other" ]; then
  # Beside the built pictures, so that it draws the same scene.
  cp "$other" "$root/build-win/seaside-other.exe"
  labels+=(other)
  programs+=("$root/build-win/seaside-other.exe")
fi
declare -A cpu wine_cpu x_cpu
for i in "${!labels[@]}"; do
  read -r c w x <<<"$(measure "${programs[$i]}")"
  cpu[${labels[$i]}]=$c wine_cpu[${labels[$i]}]=$w x_cpu[${labels[$i]}]=$x
done
rm -f "$root/build-win/seaside-other.exe"

echo "Under Wine, no key pressed, over $seconds s each on $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo):"
printf '%-36s' ""
for label in "${labels[@]}"; do printf ' %9s' "$label"; done
printf '\n'
row() {  # label, table name
  local -n table=$2
  printf '%-36s' "$1"
  for label in "${labels[@]}"; do printf ' %9s' "${table[$label]}"; done
  printf '\n'
}
row "the program, % of one core" cpu
row "Wine's server, % of one core" wine_cpu
row "the X server, % of one core" x_cpu
