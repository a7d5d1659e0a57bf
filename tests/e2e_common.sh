# Sourced by the tests that drive the real program in a virtual X server:
# a work folder with its cleanup, fail(), a display of their own (see
# xvfb_display.sh), and keys for a window.
set -euo pipefail

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill -KILL "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
start_display "$work"

# Keys for a window: focus it, then type.
keys_to() {  # window id, keys...
  local id="$1"; shift
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers "$@"
}
