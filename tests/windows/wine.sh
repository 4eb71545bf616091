#!/usr/bin/env bash
# Runs the cross build's Windows programs under Wine, all in one fresh prefix per test run.
#   wine.sh up STATE                       makes the prefix; STATE is a file that records where
#   wine.sh run STATE PROGRAM [ARGUMENT...] runs PROGRAM in it, with its status and output
#   wine.sh down STATE                     stops its server and removes it
set -euo pipefail
action=$1
state=$2
shift 2
export WINEDEBUG=-all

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
  # One server for the whole run, so that each program starts at once. It and Wine's own services
  # outlive the command that starts them: they must not hold its output open.
  wineserver -p </dev/null >/dev/null 2>&1
  # No display yet, and no offer to install Mono or Gecko, which nothing here uses.
  if ! env -u DISPLAY WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init </dev/null >"$prefix/boot.log" 2>&1; then
    cat "$prefix/boot.log" >&2
    exit 1
  fi
  # With no window manager, X input focus given to a window is all there is to activate it.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f </dev/null >/dev/null 2>&1
  ;;
run)
  WINEPREFIX=$(prefix_of_run)
  export WINEPREFIX
  # The desktop process that a first window starts stays on after the program, and would keep a
  # pipe given to it open: the program writes to files, copied out when it ends.
  output=$(mktemp -d "${TMPDIR:-/tmp}/seaside-wine-output.XXXXXX")
  trap 'rm -rf -- "$output"' EXIT
  program_pid=
  trap '[ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null; exit 143' TERM INT
  status=0
  wine "$@" <&0 >"$output/stdout" 2>"$output/stderr" &
  program_pid=$!
  wait "$program_pid" || status=$?
  program_pid=
  cat "$output/stdout"
  cat "$output/stderr" >&2
  exit "$status"
  ;;
down)
  [ -s "$state" ] || exit 0
  prefix=$(cat "$state")
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  case $prefix in */seaside-wine.*) rm -rf -- "$prefix" ;; esac
  rm -f -- "$state"
  ;;
*)
  echo "usage: $0 up|run|down STATE [PROGRAM ARGUMENT...]" >&2
  exit 2
  ;;
esac
