#!/usr/bin/env bash
# The running scene on a Wayland desktop beside the pygame scene (bench/pygame_scene.py), each in a
# fresh weston of its own (nested in an Xvfb, XWayland at hand), for MEASURE_SECONDS (10) each:
# natively over Wayland and through XWayland, left alone and with the arrows held in turn (XTEST on
# the Xvfb, which weston hands to the focused window). Neither gets the framebuffer-acceleration
# hint from outside: on Wayland "0" leaves SDL with no window surface.
#
# For each: the program's CPU share of one core (all its threads), weston's and XWayland's, and for
# the native runs the share of the program's samples (perf) spent in Mesa's software renderer,
# llvmpipe: its generated code and swrast_dri.so.
#
# --scale N gives weston's output that scale, as a dense display's desktop does. Each run then
# tells too how crisp the window is: of its N x N blocks of device pixels, how many are not of one
# colour (bench/blended_blocks.cpp), where a window stretched by the compositor blends the edges.
#
# Needs weston, xwayland, Xvfb, xdotool, perf and Debian's python3-pygame
# (scripts/install-deps.sh bench installs them).
set -euo pipefail
scale=1
case ${1:-} in
--scale) scale=${2:?"usage: $0 [--scale N]"} ;;
"") ;;
*) echo "usage: $0 [--scale N]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
source scripts/own-display.sh
source bench/measuring.sh
seconds=${MEASURE_SECONDS:-10}
root=$PWD

for tool in weston Xwayland Xvfb xdotool perf; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target seaside blended_blocks output_scale_probe >/dev/null

start_measuring
export PYGAME_HIDE_SUPPORT_PROMPT=1
unset SDL_FRAMEBUFFER_ACCELERATION DISPLAY WAYLAND_DISPLAY

# The top-level window titled so, as x y width height in the output's device pixels, from weston's
# scene graph: its opaque part where weston knows one (an X window's frame lies around it), less
# a block along each edge, where the window meets what is around it.
window_area() {
  XDG_RUNTIME_DIR=$own_runtime_dir WAYLAND_DISPLAY=$own_wayland_display timeout 5 weston-debug scene-graph 2>/dev/null |
    awk -v title="'$1'" -v s="$scale" '
      function corners(line) { gsub(/->|[^0-9-]+/, " ", line); split(line, v, " ") }
      /^\tView/ { inside = index($0, "top-level window " title) > 0 }
      inside && /position:/ { corners($0); x0 = v[1]; y0 = v[2]; x1 = v[3]; y1 = v[4] }
      inside && /opaque:/ { corners($0); x0 = v[1]; y0 = v[2]; x1 = v[3]; y1 = v[4] }
      END { if (x1 > x0) print (x0 + 1) * s, (y0 + 1) * s, (x1 - x0 - 2) * s, (y1 - y0 - 2) * s }'
}

# measure MODE DRIVER TITLE COMMAND...: prints program CPU %, weston CPU %, XWayland CPU %,
# llvmpipe %, blocks not of one colour.
measure() {
  local mode=$1 driver=$2 title=$3
  shift 3
  local folder
  folder=$(mktemp -d -p "$work")
  start_own_weston "$folder" --xwayland --scale="$scale" --debug
  children+=("$own_x_pid" "$own_weston_pid")
  export DISPLAY=$own_x_display
  local client_environment=(XDG_RUNTIME_DIR="$own_runtime_dir")
  if [ "$driver" = wayland ]; then
    client_environment+=(WAYLAND_DISPLAY="$own_wayland_display" SDL_VIDEODRIVER=wayland)
  else
    client_environment+=(DISPLAY="$own_xwayland_display" SDL_VIDEODRIVER=x11)
  fi
  (cd "$root/assets" && env -u DISPLAY "${client_environment[@]}" "$@") >"$folder/program.log" 2>&1 &
  local pid=$!
  children+=("$pid")
  local compositor_window
  compositor_window=$(timeout 10 xdotool search --sync --onlyvisible --name 'Weston Compositor' | head -n 1)
  xdotool windowfocus --sync "$compositor_window" 2>/dev/null || true
  sleep 2
  local blended=-
  if [ "$scale" -gt 1 ] && [ "$mode" = idle ]; then
    local area
    area=$(window_area "$title")
    # shellcheck disable=SC2086 # four numbers
    [ -z "$area" ] || blended=$("$root/build/bench/blended_blocks" $area "$scale" | awk '{print $1}')
  fi
  local xwayland_pid
  xwayland_pid=$(pgrep -P "$own_weston_pid" -x Xwayland || true)
  local steering=
  if [ "$mode" = steered ]; then
    steer &
    steering=$!
  fi
  local profile=()
  [ "$driver" = wayland ] && profile=(perf record -q -F 499 -o "$folder/perf.data" -p "$pid" --)
  local c0 w0 x0=0 c1 w1 x1=0
  c0=$(run_time "$pid"); w0=$(run_time "$own_weston_pid"); [ -n "$xwayland_pid" ] && x0=$(run_time "$xwayland_pid")
  "${profile[@]}" sleep "$seconds" 2>/dev/null
  c1=$(run_time "$pid"); w1=$(run_time "$own_weston_pid"); [ -n "$xwayland_pid" ] && x1=$(run_time "$xwayland_pid")
  if [ -n "$steering" ]; then
    kill "$steering" 2>/dev/null || true
    wait "$steering" 2>/dev/null || true
    for key in Right Down Left Up; do xdotool keyup "$key" 2>/dev/null || true; done
  fi
  local software=-
  if [ "$driver" = wayland ]; then
    software=$(perf report -i "$folder/perf.data" --sort dso --stdio 2>/dev/null |
      awk '/\[JIT\]|swrast_dri/ {sum += $1} END {printf "%.0f", sum}')
  fi
  kill -9 "$pid" "$own_weston_pid" "$own_x_pid" 2>/dev/null || true
  wait "$pid" "$own_weston_pid" "$own_x_pid" 2>/dev/null || true
  grep -q . "$folder/program.log" && grep -v -e 'plugin' "$folder/program.log" >&2 || true
  echo "$(share $((c1 - c0))) $(share $((w1 - w0))) $(share $((x1 - x0))) $software $blended"
}

runs=(seaside.wayland pygame.wayland seaside.x11 pygame.x11)
command_of() {
  case $1 in
  seaside.*) echo "seaside $root/build/seaside" ;;
  pygame.*) echo "pygame_scene /usr/bin/python3 $root/bench/pygame_scene.py" ;;
  esac
}

declare -A cpu weston_cpu xwayland_cpu software blended
for mode in idle steered; do
  for run in "${runs[@]}"; do
    read -r -a command <<<"$(command_of "$run")"
    read -r c w x s b <<<"$(measure "$mode" "${run#*.}" "${command[@]}")"
    cpu[$run.$mode]=$c weston_cpu[$run.$mode]=$w xwayland_cpu[$run.$mode]=$x software[$run.$mode]=$s
    blended[$run.$mode]=$b
  done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

echo "On weston 10 (X11 backend in an Xvfb, pixman, output scale $scale), over $seconds s each on $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo):"
printf '%-40s %15s %15s %15s %15s\n' "" "seaside Wayland" "pygame Wayland" "seaside XWayl." "pygame XWayl."
row() {  # label, table name, mode
  local -n table=$2
  printf '%-40s %15s %15s %15s %15s\n' "$1" "${table[seaside.wayland.$3]}" "${table[pygame.wayland.$3]}" \
    "${table[seaside.x11.$3]}" "${table[pygame.x11.$3]}"
}
for mode in idle steered; do
  row "$mode: CPU, % of one core" cpu "$mode"
  row "$mode: weston's CPU, %" weston_cpu "$mode"
  row "$mode: XWayland's CPU, %" xwayland_cpu "$mode"
  row "$mode: llvmpipe's share of the CPU, %" software "$mode"
  [ "$scale" -eq 1 ] || [ "$mode" != idle ] ||
    row "$mode: ${scale}x$scale blocks not of one colour" blended "$mode"
  echo "$mode: seaside/pygame natively $(ratio "${cpu[seaside.wayland.$mode]}" "${cpu[pygame.wayland.$mode]}")," \
    "seaside natively/through XWayland, with the servers' CPU" \
    "$(ratio "$(awk -v a="${cpu[seaside.wayland.$mode]}" -v b="${weston_cpu[seaside.wayland.$mode]}" 'BEGIN {print a + b}')" \
      "$(awk -v a="${cpu[seaside.x11.$mode]}" -v b="${weston_cpu[seaside.x11.$mode]}" -v c="${xwayland_cpu[seaside.x11.$mode]}" 'BEGIN {print a + b + c}')")"
done

# A driver chosen by the outputs' scale needs it before SDL starts: the first probe of a fresh
# process each time, the median of eleven.
probe_folder=$(mktemp -d -p "$work")
start_own_weston "$probe_folder" --scale="$scale"
children+=("$own_x_pid" "$own_weston_pid")
for _ in $(seq 11); do
  XDG_RUNTIME_DIR=$own_runtime_dir WAYLAND_DISPLAY=$own_wayland_display "$root/build/bench/output_scale_probe" 1
done | sort -n -k 2 | awk '{v[NR] = $2; s = $1} END {printf "the outputs'"'"' scale (%d) learnt before SDL starts: %.2f ms (median of 11 starts)\n", s, v[6]}'
