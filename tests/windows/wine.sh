#!/usr/bin/env bash
# Runs the cross build's Windows programs under Wine, all in one fresh prefix per test run.
#   wine.sh up STATE                       makes the prefix; STATE is a file that records where
#   wine.sh run STATE PROGRAM [ARGUMENT...] runs PROGRAM in it, with its status and output
#   wine.sh beside STATE PROGRAM [ARGUMENT...] runs PROGRAM while another program runs, on the same
#                                          desktop, which it leaves as it is
#   wine.sh down STATE                     stops its server and removes it
# A program run takes the desktop's settings from SEASIDE_WINE_DPI, the density (LogPixels, 96 by
# default), and SEASIDE_WINE_MANAGED, N for windows that Wine frames itself instead of a window
# manager (Y by default).
set -euo pipefail
# Every Wine process maps the system's shared data page at 0x7ffe0000, 48 MB above Wine's loader,
# whose heap Linux 6.9 and later start anywhere in the 1 GB above it. About one process start in
# 5000 finds the page taken by that heap and ends at once, saying so only on Wine's err channel,
# which is off: a test program then dies in the start of one of its death tests, with no word. With
# no address randomisation the heap starts right after the loader; every process Wine starts from
# here inherits that.
if (((0x$(</proc/self/personality) & 0x0040000) == 0)); then
  exec setarch "$(uname -m)" --addr-no-randomize bash "$0" "$@"
fi
action=$1
state=$2
shift 2
# Wine's own diagnostics are off unless a test asks for some.
export WINEDEBUG=${SEASIDE_WINEDEBUG:--all}

prefix_of_run() {
  [ -s "$state" ] || { echo "no Wine prefix: run the wine_prefix_up test first" >&2; exit 1; }
  cat "$state"
}

case $action in
up)
  [ ! -s "$state" ] || "$0" down "$state"
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/seaside-wine.XXXXXX")
  echo "$prefix" >"$state"
  export WINEPREFIX=$prefix
  # Each step's output goes to a log of its own, said with the step's name when the step fails:
  # Wine's server and services outlive the command that starts them, and must not hold its output
  # open.
  step() {
    local name=$1
    shift
    "$@" </dev/null >"$prefix/$name.log" 2>&1 && return 0
    local status=$?
    echo "making the Wine prefix: $name failed (status $status):" >&2
    cat "$prefix/$name.log" >&2
    exit 1
  }
  # No offer to install Mono or Gecko, which nothing here uses.
  step boot env -u DISPLAY WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init
  # With no window manager, X input focus given to a window is all there is to activate it.
  step take-focus env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f
  # The desktop that booting made has no display: it goes with its server. One server for the rest
  # of the run, so that each program starts at once; each desktop after this one is made on the
  # display of the program that needs it.
  wineserver -k 2>/dev/null || true
  step server-gone wineserver -w
  step server wineserver -p
  ;;
run)
  WINEPREFIX=$(prefix_of_run)
  export WINEPREFIX
  # The desktop reads its settings as it starts: set for this program, they need a new server, as
  # a new display does. Those of the last program stay in the prefix until another wants others.
  settings="${SEASIDE_WINE_DPI:-96} ${SEASIDE_WINE_MANAGED:-Y}"
  settings_file=$WINEPREFIX/seaside-last-settings
  if [ "$settings" != "$(cat "$settings_file" 2>/dev/null || echo "96 Y")" ]; then
    env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${SEASIDE_WINE_DPI:-96}" \
      /f </dev/null >/dev/null 2>&1
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "${SEASIDE_WINE_MANAGED:-Y}" /f \
      </dev/null >/dev/null 2>&1
    printf '%s\n' "$settings" >"$settings_file"
    rm -f "$WINEPREFIX/seaside-last-display"
  fi
  # The server keeps what it learnt of the first display it met, the screen's size among it: on
  # another display, or none, a new server starts afresh. A display's name is handed out again once
  # its server has gone, to one whose screen may have another size: the size counts too.
  display_file=$WINEPREFIX/seaside-last-display
  screen_size() { xwininfo -root 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
  desktop=${DISPLAY:-}
  [ -z "$desktop" ] || desktop="$desktop $(screen_size)"
  if [ "$desktop" != "$(cat "$display_file" 2>/dev/null)" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    printf '%s\n' "$desktop" >"$display_file"
  fi
  # The desktop process that a program's first window starts is bound to that program's display,
  # or to none, where no later window could open: it ends with the program. Until then it holds
  # whatever output it was handed, so the program writes to files, passed on when it ends.
  output=$(mktemp -d "${TMPDIR:-/tmp}/seaside-wine-output.XXXXXX")
  program_pid=
  finish() {
    if [ -n "$program_pid" ]; then
      kill "$program_pid" 2>/dev/null || true
      wait "$program_pid" 2>/dev/null || true
    fi
    wine taskkill /f /im explorer.exe </dev/null >/dev/null 2>&1 || true
    cat "$output/stdout"
    cat "$output/stderr" >&2
    rm -rf -- "$output"
  }
  trap 'finish; exit 143' TERM INT
  status=0
  wine "$@" <&0 >"$output/stdout" 2>"$output/stderr" &
  program_pid=$!
  wait "$program_pid" || status=$?
  program_pid=
  finish
  exit "$status"
  ;;
beside)
  WINEPREFIX=$(prefix_of_run)
  export WINEPREFIX
  exec wine "$@" </dev/null
  ;;
down)
  [ -s "$state" ] || exit 0
  prefix=$(cat "$state")
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  case $prefix in */seaside-wine.*) rm -rf -- "$prefix" ;; esac
  rm -f -- "$state"
  ;;
*)
  echo "usage: $0 up|run|beside|down STATE [PROGRAM ARGUMENT...]" >&2
  exit 2
  ;;
esac
