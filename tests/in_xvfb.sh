#!/usr/bin/env bash
# Runs a test program in a real X server (Xvfb) of its own, on the X
# platform, with or without a window manager that draws frames (openbox),
# and, with --accessibility, on a session bus of its own where the
# accessibility bus runs.
#   in_xvfb.sh [--window-manager] [--accessibility] <program> [arguments...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

manager=0
accessibility=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --window-manager) manager=1; shift ;;
    --accessibility) accessibility=1; shift ;;
    *) break ;;
  esac
done

begin_work
wm_pid=""
end_all() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  end_work
}
trap end_all EXIT
start_display "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

if ((manager)); then
  command -v openbox >/dev/null || fail "openbox is not installed (tools/prepare.sh installs it)"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # The manager is ready once it has named itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"
fi

if ((accessibility)); then
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
  dbus-run-session -- "$@"
  exit 0
fi
"$@"
