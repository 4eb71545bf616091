# Sourced by the measure scripts: what each needs around the programs it measures.
#
#   start_measuring
#     A work folder, $work, removed at exit once every process in the array children is killed
#     (and after the caller's function at_cleanup, where it has one); a stand-in xdg-open first on
#     PATH that opens nothing, so that the ship passing the video line opens no browser.
#   run_time PID
#     The nanoseconds a process has run, all its threads together, as a whole number (mawk would
#     print a large sum in the e-notation that shell arithmetic cannot read).
#   share NANOSECONDS
#     What a process ran in $seconds as a share of one core, in per cent to two places.
#   steer
#     Holds each arrow for a second in turn on the display DISPLAY names, through XTEST, until
#     killed.

start_measuring() {
  work=$(mktemp -d)
  children=()
  trap measuring_cleanup EXIT
  mkdir "$work/opener"
  printf '#!/bin/sh\nexit 0\n' >"$work/opener/xdg-open"
  chmod +x "$work/opener/xdg-open"
  export PATH="$work/opener:$PATH"
}

measuring_cleanup() {
  for pid in "${children[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if declare -F at_cleanup >/dev/null; then at_cleanup || true; fi
  rm -rf "$work"
}

run_time() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f\n", sum}'; }

share() { awk -v d="$1" -v s="$seconds" 'BEGIN {printf "%.2f", d / (s * 1e7)}'; }

steer() {
  while :; do
    for key in Right Down Left Up; do
      xdotool keydown "$key"
      sleep 1
      xdotool keyup "$key"
    done
  done
}
