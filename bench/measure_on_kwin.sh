#!/usr/bin/env bash
# The running scene natively on KDE Plasma's compositor beside the pygame scene
# (bench/pygame_scene.py), each in a fresh kwin_wayland of its own (nested in an Xvfb, no
# XWayland), for MEASURE_SECONDS (10) each, left alone and with the arrows held in turn (XTEST on
# the Xvfb, which KWin hands to the focused window): the program's CPU share of one core (all its
# threads) and KWin's.
#
#   bench/measure_on_kwin.sh [--scale S] [BEFORE]
#
# --scale gives KWin's output that scale, whole or fractional (1.5), as KDE's display settings do.
# BEFORE, a seaside built from an earlier tree, is measured in the same run beside this one.
#
# Needs kwin-wayland, Xvfb, xdotool and Debian's python3-pygame (scripts/install-deps.sh and
# scripts/install-deps.sh bench install them).
set -euo pipefail
scale=1
if [ "${1:-}" = --scale ]; then
  scale=${2:?"usage: $0 [--scale S] [BEFORE]"}
  shift 2
fi
before=${1:-}
cd "$(dirname "$0")/.."
source scripts/own-display.sh
source bench/measuring.sh
seconds=${MEASURE_SECONDS:-10}
root=$PWD

for tool in kwin_wayland Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target seaside >/dev/null

start_measuring
export PYGAME_HIDE_SUPPORT_PROMPT=1
unset SDL_FRAMEBUFFER_ACCELERATION DISPLAY WAYLAND_DISPLAY

# measure MODE COMMAND...: prints the program's CPU % and KWin's.
measure() {
  local mode=$1
  shift
  local folder
  folder=$(mktemp -d -p "$work")
  start_own_kwin "$folder" "$scale"
  children+=("$own_x_pid" "$own_kwin_pid")
  export DISPLAY=$own_x_display
  (cd "$root/assets" && env -u DISPLAY XDG_RUNTIME_DIR="$own_runtime_dir" WAYLAND_DISPLAY="$own_wayland_display" \
    SDL_VIDEODRIVER=wayland "$@") >"$folder/program.log" 2>&1 &
  local pid=$!
  children+=("$pid")
  local output_window
  output_window=$(timeout 10 xdotool search --sync --onlyvisible --class kwin_wayland | head -n 1)
  xdotool windowfocus --sync "$output_window" 2>/dev/null || true
  sleep 2
  local steering=
  if [ "$mode" = steered ]; then
    steer &
    steering=$!
  fi
  local c0 k0 c1 k1
  c0=$(run_time "$pid"); k0=$(run_time "$own_kwin_pid")
  sleep "$seconds"
  c1=$(run_time "$pid"); k1=$(run_time "$own_kwin_pid")
  if [ -n "$steering" ]; then
    kill "$steering" 2>/dev/null || true
    wait "$steering" 2>/dev/null || true
    for key in Right Down Left Up; do xdotool keyup "$key" 2>/dev/null || true; done
  fi
  kill -9 "$pid" "$own_kwin_pid" "$own_x_pid" 2>/dev/null || true
  wait "$pid" "$own_kwin_pid" "$own_x_pid" 2>/dev/null || true
  echo "$(share $((c1 - c0))) $(share $((k1 - k0)))"
}

runs=(seaside pygame)
[ -z "$before" ] || runs+=(before)
command_of() {
  case $1 in
  seaside) echo "$root/build/seaside" ;;
  before) echo "$before" ;;
  pygame) echo "/usr/bin/python3 $root/bench/pygame_scene.py" ;;
  esac
}

declare -A cpu kwin_cpu
for mode in idle steered; do
  for run in "${runs[@]}"; do
    read -r -a command <<<"$(command_of "$run")"
    read -r c k <<<"$(measure "$mode" "${command[@]}")"
    cpu[$run.$mode]=$c kwin_cpu[$run.$mode]=$k
  done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

echo "On kwin_wayland 5.27 (X11 backend in an Xvfb, output 1024 x 700 at scale $scale), over $seconds s each on $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo):"
printf '%-32s' ""
for run in "${runs[@]}"; do printf ' %15s' "$run"; done
echo
for mode in idle steered; do
  printf '%-32s' "$mode: CPU, % of one core"
  for run in "${runs[@]}"; do printf ' %15s' "${cpu[$run.$mode]}"; done
  echo
  printf '%-32s' "$mode: KWin's CPU, %"
  for run in "${runs[@]}"; do printf ' %15s' "${kwin_cpu[$run.$mode]}"; done
  echo
  printf '%s: seaside/pygame %s' "$mode" "$(ratio "${cpu[seaside.$mode]}" "${cpu[pygame.$mode]}")"
  [ -z "$before" ] || printf ', seaside/before %s' "$(ratio "${cpu[seaside.$mode]}" "${cpu[before.$mode]}")"
  echo
done
