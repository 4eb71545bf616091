# Sourced: displays of a script's own, each started and waited for until it takes clients.
#
#   start_own_x_server FOLDER [XVFB ARGUMENTS...]
#     An Xvfb on a display number it picks itself (so that it never meets a display in use);
#     sets own_x_display (":N") and own_x_pid.
#   start_own_weston FOLDER [--xwayland]
#     A Wayland compositor, weston, nested in an Xvfb of its own through its X11 backend (its
#     headless backend crashes SDL 2.26 at start-up), drawing with pixman, with no panel and no
#     animations; sets own_x_display and own_x_pid for its Xvfb, own_weston_pid, and
#     own_wayland_display and own_runtime_dir, which a client gets as WAYLAND_DISPLAY and
#     XDG_RUNTIME_DIR (and no DISPLAY). With --xwayland, as a Wayland desktop runs, it serves X
#     clients too through XWayland, started at the first one: own_xwayland_display (":N") names it.
#     Other arguments go to weston; with --scale=N its Xvfb has room for the output at that scale.
#   start_own_kwin FOLDER SCALE
#     KDE Plasma's compositor, kwin_wayland, natively on Wayland, nested in an Xvfb of its own, its
#     output 1024 x 700 in its units at the scale given (whole or fractional: 1.25, 1.5), with no
#     XWayland; sets own_x_display, own_x_pid, own_kwin_pid, own_wayland_display and
#     own_runtime_dir. Debian's kwin_wayland carries a file capability that root in a container may
#     not take: it runs from a plain copy, which carries none.
#
# FOLDER is the caller's, for the logs and the compositor's socket; the caller ends the processes.

# Polls a command every 50 ms for up to the given seconds.
own_display_within() {
  local tries=$(($1 * 20))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

start_own_x_server() {
  local folder=$1
  shift
  rm -f "$folder/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp "$@" 3>"$folder/display" 2>>"$folder/xvfb.log" &
  own_x_pid=$!
  own_display_within 10 test -s "$folder/display" || {
    echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
    return 1
  }
  own_x_display=":$(head -n 1 "$folder/display")"
}

# The picture kept still and exact, and no client of weston's own beside the one under test.
own_weston_config() {
  cat <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=/bin/true
INI
}

start_own_weston() {
  local folder=$1
  shift
  local scale=1 argument
  for argument in "$@"; do
    case $argument in --scale=*) scale=${argument#--scale=} ;; esac
  done
  start_own_x_server "$folder" -screen 0 $((1100 * scale))x$((800 * scale))x24 || return 1
  own_runtime_dir=$folder/runtime
  mkdir -p "$own_runtime_dir"
  chmod 700 "$own_runtime_dir"
  own_weston_config >"$folder/weston.ini"
  own_wayland_display=wayland-own
  DISPLAY=$own_x_display XDG_RUNTIME_DIR=$own_runtime_dir WAYLAND_DISPLAY= \
    weston --config="$folder/weston.ini" --backend=x11-backend.so --socket="$own_wayland_display" \
    --width=1024 --height=700 --use-pixman "$@" >>"$folder/weston.log" 2>&1 &
  own_weston_pid=$!
  own_display_within 10 test -S "$own_runtime_dir/$own_wayland_display" || {
    echo "weston did not start: $(cat "$folder/weston.log")" >&2
    return 1
  }
  [ "${1:-}" = --xwayland ] || return 0
  own_display_within 10 grep -q 'xserver listening on display' "$folder/weston.log" || {
    echo "weston offered no X display: $(cat "$folder/weston.log")" >&2
    return 1
  }
  own_xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$folder/weston.log" | head -n 1)
}

start_own_kwin() {
  local folder=$1 scale=$2
  local width height
  width=$(awk -v s="$scale" 'BEGIN {printf "%d", 1024 * s + 0.5}')
  height=$(awk -v s="$scale" 'BEGIN {printf "%d", 700 * s + 0.5}')
  start_own_x_server "$folder" -screen 0 $((width + 40))x$((height + 40))x24 || return 1
  own_runtime_dir=$folder/runtime
  mkdir -p "$own_runtime_dir" "$folder/home"
  chmod 700 "$own_runtime_dir"
  cp "$(command -v kwin_wayland)" "$folder/kwin_wayland"
  own_wayland_display=wayland-own
  DISPLAY=$own_x_display XDG_RUNTIME_DIR=$own_runtime_dir HOME=$folder/home \
    env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS dbus-run-session -- sh -c 'echo $$ >"$0.pid"; exec "$0" "$@"' \
    "$folder/kwin_wayland" --x11-display "$own_x_display" --socket "$own_wayland_display" \
    --width 1024 --height 700 --scale "$scale" >>"$folder/kwin.log" 2>&1 &
  own_display_within 30 test -S "$own_runtime_dir/$own_wayland_display" || {
    echo "kwin_wayland did not start: $(cat "$folder/kwin.log")" >&2
    return 1
  }
  own_display_within 10 test -s "$folder/kwin_wayland.pid" || return 1
  own_kwin_pid=$(cat "$folder/kwin_wayland.pid")
}
