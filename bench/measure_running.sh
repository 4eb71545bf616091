#!/usr/bin/env bash
# The running scene beside its peers, each in a fresh X server (Xvfb) of its own, for
# MEASURE_SECONDS (10) each: the program, the same scene written over pygame
# (bench/pygame_scene.py), an SDL window of the scene's size that only waits (the idle floor),
# and, given its source with --floor FILE.c, the floor scene: the least a program can do to show
# the same scene on X11 (one thread, Xlib and MIT-SHM, only the moved rectangles put).
#
# --at 2 gives each X server room for the scene at 2x and Xft.dpi 192 in its resources, as a
# desktop at 200 % does, and makes the pygame scene the same size with pygame.SCALED; --at
# full-screen switches both to full screen (Alt+Enter, pygame.FULLSCREEN) on a 1920 x 1080 screen,
# under a window manager (openbox). --manager NAME runs every X server under that window manager
# (openbox, xfwm4, metacity, fluxbox, icewm, i3, mutter or kwin), at any size, each in a home of
# its own.
# The idle window and the floor scene know neither --at, and run at 1x only.
#
# Each runs twice: left alone, so that only the bobbing moves, and with the arrows held in turn
# through XTEST. For each it reports the program's CPU share of one core and its peak resident
# memory, the X server's CPU share, and, in a second X server without MIT-SHM (as over ssh -X),
# the bytes the program writes to its X connection each second. All of them get the same SDL hints
# and a stand-in opener that opens nothing. Last, the time from the start of the program and of the
# pygame scene to their first frame on the screen, the median of five starts.
#
# Needs Xvfb, xdotool, xprop, Debian's python3-pygame and for full screen openbox
# (scripts/install-deps.sh bench installs them); builds the program and the idle window,
# and the floor scene with cc (libx11-dev, libxext-dev).
set -euo pipefail
usage() { echo "usage: $0 [--floor FILE.c] [--at 1|2|full-screen] [--manager NAME]" >&2; exit 2; }
floor_source= at=1 manager=
while [ $# -gt 0 ]; do
  case $1 in
  --floor) [ $# -ge 2 ] || usage; floor_source=$(realpath "$2"); shift 2 ;;
  --at) [ $# -ge 2 ] || usage; at=$2; shift 2 ;;
  --manager) [ $# -ge 2 ] || usage; manager=$2; shift 2 ;;
  *) usage ;;
  esac
done
case $at in 1 | 2 | full-screen) ;; *) usage ;; esac
[ -n "$manager" ] || [ "$at" != full-screen ] || manager=openbox
case $manager in '' | openbox | xfwm4 | metacity | fluxbox | icewm | i3 | mutter | kwin) ;; *) usage ;; esac
cd "$(dirname "$0")/.."
source scripts/own-display.sh
source bench/measuring.sh
seconds=${MEASURE_SECONDS:-10}
root=$PWD

manager_program=${manager/#kwin/kwin_x11}
for tool in Xvfb xdotool xprop $manager_program $([ -z "$manager" ] || echo xmessage); do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
PYGAME_HIDE_SUPPORT_PROMPT=1 /usr/bin/python3 -c 'import pygame' 2>/dev/null || { echo "$0: python3-pygame is not installed" >&2; exit 1; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target seaside idle_sdl_window first_frame >/dev/null

start_measuring
if [ -n "$floor_source" ]; then
  cc -O2 -o "$work/floor_scene" "$floor_source" -lX11 -lXext -lm
fi
export SDL_FRAMEBUFFER_ACCELERATION=0 SDL_VIDEO_ALLOW_SCREENSAVER=1
export PYGAME_HIDE_SUPPORT_PROMPT=1
unset WAYLAND_DISPLAY

written_bytes() { awk '/^wchar:/ {print $2}' /proc/"$1"/io; }
peak_kib() { awk '/^VmHWM:/ {print $2}' /proc/"$1"/status; }

# The screen each run gets: room for 2x with a margin, or a common laptop's for full screen.
screen_arguments=()
case $at in
2) screen_arguments=(-screen 0 1280x800x24 -noreset) ;;
full-screen) screen_arguments=(-screen 0 1920x1080x24 -noreset) ;;
esac

start_x_server() {  # extra Xvfb arguments; sets display and x_pid
  start_own_x_server "$work" "${screen_arguments[@]}" "$@"
  display=$own_x_display x_pid=$own_x_pid
  children+=("$x_pid")
  # -noreset keeps the resources once xprop, which set them, has gone.
  [ "$at" != 2 ] || DISPLAY=$display xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi: 192"
  # Without a window manager an SDL window asked for full screen keeps its size.
  [ -z "$manager" ] || start_window_manager
}

# The manager as its Debian package starts it, in a fresh home; i3 with the Windows key for its
# own, so that Alt+Enter reaches the program, and fluxbox with no wallpaper, whose tool finds no
# image viewer here and says so in a window over the program's.
start_window_manager() {
  local home
  home=$(mktemp -d "$work/home.XXXX")
  local command=("$manager")
  case $manager in
  openbox) command=(openbox --sm-disable) ;;
  xfwm4) command=(dbus-run-session xfwm4 --compositor=off --sm-client-disable) ;;
  metacity) command=(dbus-run-session metacity) ;;
  mutter) command=(dbus-run-session -- mutter --x11 --replace --sm-disable) ;;
  kwin) command=(dbus-run-session -- kwin_x11 --replace) ;;
  fluxbox) mkdir -p "$home/.fluxbox" && echo 'background: none' >"$home/.fluxbox/overlay" ;;
  i3)
    printf '# i3 config file (v4)\nfont pango:monospace 8\nfloating_modifier Mod4\n' >"$home/i3.config"
    command=(i3 -c "$home/i3.config")
    ;;
  esac
  # GNOME's and KDE's managers keep sockets in a runtime folder of their own, as a login gives one.
  local runtime
  runtime=$(mktemp -d "$work/runtime.XXXX")
  DISPLAY=$display HOME=$home XDG_RUNTIME_DIR=$runtime NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
    setsid env -u DBUS_SESSION_BUS_ADDRESS "${command[@]}" >/dev/null 2>&1 &
  children+=($!)
  own_display_within 30 manager_ready || { echo "$0: $manager did not come to manage windows" >&2; exit 1; }
}

# The manager names a window of its own on the root window, then takes windows into its care: one
# still starting may drop a window's map request (openbox does until its theme is loaded), so a
# probe is shown again until it is managed.
manager_ready() {
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || return 1
  DISPLAY=$display xmessage -title probe -geometry 40x20+0+0 probe >/dev/null 2>&1 &
  local probe=$! ready=1
  ! own_display_within 1 probe_managed || ready=0
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  return $ready
}
probe_managed() {
  local window
  window=$(DISPLAY=$display xdotool search --name '^probe$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && DISPLAY=$display xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state'
}

# Switches the program in front to full screen as a user would, with the left Alt and Enter.
to_full_screen() {
  DISPLAY=$display xdotool key --clearmodifiers alt+Return
  sleep 1
}


# measure PROGRAM MODE X_ARGUMENTS... -- COMMAND...: prints program CPU %, peak MiB, X CPU %, bytes/s.
measure() {
  local program=$1 mode=$2
  shift 2
  local x_arguments=()
  while [ "$1" != -- ]; do x_arguments+=("$1"); shift; done
  shift
  start_x_server "${x_arguments[@]}"
  (cd "$root/assets" && DISPLAY=$display exec "$@") >/dev/null 2>&1 &
  local pid=$!
  children+=("$pid")
  local window
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] || window=$(DISPLAY=$display timeout 5 xdotool search --sync --onlyvisible --name . | head -n 1)
  DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 1
  [ "$at" != full-screen ] || [ "$program" != seaside ] || to_full_screen
  local steering=
  if [ "$mode" = steered ]; then
    DISPLAY=$display steer &
    steering=$!
  fi
  local cpu0 x0 bytes0 cpu1 x1 bytes1
  cpu0=$(run_time "$pid"); x0=$(run_time "$x_pid"); bytes0=$(written_bytes "$pid")
  sleep "$seconds"
  cpu1=$(run_time "$pid"); x1=$(run_time "$x_pid"); bytes1=$(written_bytes "$pid")
  local peak
  peak=$(peak_kib "$pid")
  if [ -n "$steering" ]; then
    kill "$steering" 2>/dev/null || true
    wait "$steering" 2>/dev/null || true
    for key in Right Down Left Up; do DISPLAY=$display xdotool keyup "$key" 2>/dev/null || true; done
  fi
  kill -9 "$pid" "$x_pid" 2>/dev/null || true
  wait "$pid" "$x_pid" 2>/dev/null || true
  awk -v c=$((cpu1 - cpu0)) -v x=$((x1 - x0)) -v b=$((bytes1 - bytes0)) -v s="$seconds" -v kib="$peak" \
    'BEGIN {printf "%.2f %.1f %.2f %.2f\n", c / (s * 1e7), kib / 1024, x / (s * 1e7), b / (s * 1e6)}'
}

programs=(seaside pygame)
[ "$at" != 1 ] || programs+=(idle)
[ "$at" != 1 ] || [ -z "$floor_source" ] || programs+=(floor)
pygame_size=
case $at in 2) pygame_size=scaled ;; full-screen) pygame_size=full-screen ;; esac
command_of() {
  case $1 in
  seaside) echo "$root/build/seaside" ;;
  pygame) echo "/usr/bin/python3 $root/bench/pygame_scene.py $pygame_size" ;;
  idle) echo "$root/build/bench/idle_sdl_window" ;;
  floor) echo "$work/floor_scene" ;;
  esac
}

declare -A cpu memory x_cpu bytes x_cpu_without_shm
for mode in idle steered; do
  for program in seaside pygame idle floor; do
    cpu[$program.$mode]=- memory[$program.$mode]=- x_cpu[$program.$mode]=-
    bytes[$program.$mode]=- x_cpu_without_shm[$program.$mode]=-
  done
  for program in "${programs[@]}"; do
    read -r -a command <<<"$(command_of "$program")"
    read -r c m x _ <<<"$(measure "$program" "$mode" -- "${command[@]}")"
    cpu[$program.$mode]=$c memory[$program.$mode]=$m x_cpu[$program.$mode]=$x
    # The floor scene needs MIT-SHM.
    [ "$program" != floor ] || continue
    read -r _ _ xn b <<<"$(measure "$program" "$mode" -extension MIT-SHM -- "${command[@]}")"
    bytes[$program.$mode]=$b x_cpu_without_shm[$program.$mode]=$xn
  done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

echo "At $at${manager:+ under $manager}, over $seconds s each on $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo):"
printf '%-46s %9s %9s %9s %9s %14s %13s\n' "" seaside pygame idle floor "seaside/pygame" "seaside/floor"
row() {  # label, table name, mode, unit
  local -n table=$2
  printf '%-46s %9s %9s %9s %9s %14s %13s\n' "$1" "${table[seaside.$3]}$4" "${table[pygame.$3]}$4" \
    "${table[idle.$3]}$4" "${table[floor.$3]}$4" "$(ratio "${table[seaside.$3]}" "${table[pygame.$3]}")" \
    "$(ratio "${table[seaside.$3]}" "${table[floor.$3]}")"
}
for mode in idle steered; do
  row "$mode: CPU, % of one core" cpu "$mode" ""
  row "$mode: peak resident memory, MiB" memory "$mode" ""
  row "$mode: the X server's CPU, %" x_cpu "$mode" ""
  row "$mode, no MIT-SHM: bytes to X, MB/s" bytes "$mode" ""
  row "$mode, no MIT-SHM: the X server's CPU, %" x_cpu_without_shm "$mode" ""
done

# Milliseconds from the start to the first frame, the median of five starts in one X server.
first_frame_median() {
  start_x_server
  (cd "$root/assets" && DISPLAY=$display "$root/build/bench/first_frame" 5 "$@") | awk '{print $2}' | sort -n |
    awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
  kill -9 "$x_pid" 2>/dev/null || true
  wait "$x_pid" 2>/dev/null || true
}
printf '%-46s %9s %9s\n' "first frame after the start, ms (median of 5)" "$(first_frame_median "$root/build/seaside")" \
  "$(first_frame_median /usr/bin/python3 "$root/bench/pygame_scene.py")"
