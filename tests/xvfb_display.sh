# Sourced by the tests that run the real program in a real X server: a
# work folder, a display of their own, and waiting for windows and
# processes.

fail() { echo "FAIL: $*" >&2; exit 1; }

# begin_work: a new folder in $work. At the end of the script it is removed,
# and the display ($xvfb_pid) and the program the script started
# ($app_pid) are ended.
begin_work() {
  work="$(mktemp -d)"
  xvfb_pid=""
  app_pid=""
  trap end_work EXIT
}
end_work() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

# start_display <work folder>: starts Xvfb, open to every local user, and
# exports DISPLAY. Without -noreset the server resets each time its last
# client leaves (a program ended, an xdotool call done), and a program
# started during that reset cannot connect.
start_display() {
  exec 5> "$1/display"
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp -ac -noreset >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$1/display" ]] && break; sleep 0.1; done
  [[ -s "$1/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$1/display")"
  export QT_QPA_PLATFORM=xcb
  unset XDG_SESSION_TYPE WAYLAND_DISPLAY
}

visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }

wait_for_window() {  # title, seconds
  local id=""
  for _ in $(seq $(( $2 * 10 ))); do
    id="$(visible "$1")"
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_for_exit() {  # pid, seconds
  for _ in $(seq $(( $2 * 10 ))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Waits for the program started last ($app_pid) and sets $status to its
# exit status.
reap() {
  set +e
  wait "$app_pid"
  status=$?
  set -e
  app_pid=""
}

# Keys for a window: focus it, then type.
keys_to() {  # window id, keys...
  local id="$1"; shift
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers "$@"
}
