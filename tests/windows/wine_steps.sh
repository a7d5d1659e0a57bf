# Sourced by the checks of the Windows program under Wine, after
# ../xvfb_display.sh: the clipboard, and pictures of the display.

# The text on the clipboard (CR LF lines as the program puts them).
clipboard_text() { xclip -o -selection clipboard 2>/dev/null || true; }

# set_clipboard TEXT: TEXT on the clipboard, to paste into the program.
# xclip serves it until the script ends.
clipboard_pid=""
set_clipboard() {
  [[ -n "$clipboard_pid" ]] && kill "$clipboard_pid" 2>/dev/null || true
  printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
  clipboard_pid=$!
  sleep 0.3
}
end_clipboard() { [[ -n "$clipboard_pid" ]] && kill "$clipboard_pid" 2>/dev/null || true; }

# screenshot FILE.png [WINDOW]: the window (by default the whole display),
# where xwd and netpbm are there.
screenshot() {
  if command -v xwd >/dev/null && command -v xwdtopnm >/dev/null; then
    local what=(-root)
    [[ -n "${2:-}" ]] && what=(-id "$2")
    xwd "${what[@]}" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1" 2>/dev/null || true
  fi
}

# generate MAIN COUNT: Générer with COUNT in the main window MAIN; the
# sentences shown, read back through the clipboard, in $sentences. The
# sentences are copied again until COUNT lines have come (twenty seconds
# at most): on a loaded machine the batch, the keys and Wine's clipboard
# each take their time, and a copy made too early is empty.
generate() {
  keys_to "$1" ctrl+a
  xdotool type --delay 50 "$2"
  xdotool key --clearmodifiers Return
  sleep 1
  xdotool key --clearmodifiers Tab Tab
  sentences=""
  for _ in $(seq 40); do
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.5
    sentences="$(clipboard_text)"
    (( $(printf '%s\n' "$sentences" | grep -c .) >= $2 )) && break
  done
}

# fermer_ends MAIN PID MESSAGE: Fichiers > Fermer in the main window MAIN;
# the program PID must end within twenty seconds, else the check fails
# with MESSAGE. Its status in $status (reap).
fermer_ends() {
  keys_to "$1" alt+f
  sleep 0.5
  xdotool key --clearmodifiers Return
  wait_for_exit "$2" 20 || fail "$3"
  reap
}

# convert_with_tool FOLDER ACCESS: tamberlune-mots.exe of the portable
# FOLDER converts the Access file ACCESS (a Unix path), with no console to
# ask from; what it said in $said, its status in $status.
convert_with_tool() {
  set +e
  said="$(cd "$work" && wine "$1/tamberlune-mots.exe" convertir "$(winepath -w "$2" 2>/dev/null)" </dev/null 2>&1 |
    tr -d '\r')"
  status=$?
  set -e
}
