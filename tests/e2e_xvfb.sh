#!/usr/bin/env bash
# The real program in a real X server (Xvfb):
#  - started from another working directory with a BD.mdb beside it, its
#    window appears, and the Fermer menu ends it;
#  - started beside no BD.mdb, only the "Erreur" box appears, and once it
#    is closed the process has ended without its main window ever mapped;
#  - started beside a named pipe called BD.mdb, the "Erreur" box appears
#    within 2 s, and the program ends once it is closed.
#   e2e_xvfb.sh <tamberlune> <make_starter_db> <word list>
set -euo pipefail
program="$1"
make_db="$2"
words="$3"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

# A work folder and a display of our own.
begin_work
start_display "$work"

# 1. With a database, from elsewhere.
home="$work/Mon programme à moi"
mkdir -p "$home" "$work/ailleurs"
cp "$program" "$home/tamberlune"
"$make_db" "$words" "$home/BD.mdb" >/dev/null
(cd "$work/ailleurs" && exec "$home/tamberlune") &
app_pid=$!
main_window="$(wait_for_window "Tamberlune generator" 20)" || fail "the main window did not appear"
echo "main window $main_window appeared"
xdotool windowfocus --sync "$main_window" || true
sleep 0.3
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers Return
wait_for_exit "$app_pid" 10 || fail "Fichiers > Fermer did not end the program"
wait "$app_pid" || true
app_pid=""
echo "the Fermer menu ended the program"
[[ ! -e "$work/ailleurs/BD.mdb" ]] || fail "a BD.mdb appeared in the working directory"

# Starts the copy of the program in the folder $1 and expects only its
# "Erreur" box, within $2 tenths of a second, then its end with a failure
# status once the box is closed. $3 names the case in the messages.
error_box_then_end() {
  local folder="$1" tries="$2" case="$3" box="" status
  (cd "$work/ailleurs" && exec "$folder/tamberlune") &
  app_pid=$!
  for _ in $(seq "$tries"); do
    [[ -z "$(visible "Tamberlune generator")" ]] || fail "$case: the main window was shown"
    box="$(visible "Erreur")"
    [[ -n "$box" ]] && break
    kill -0 "$app_pid" 2>/dev/null || fail "$case: the program ended without its box"
    sleep 0.1
  done
  [[ -n "$box" ]] || fail "$case: the Erreur box did not appear in time"
  echo "$case: the Erreur box $box appeared"
  xdotool windowfocus --sync "$box" || true
  sleep 0.3
  xdotool key --clearmodifiers Return
  for _ in $(seq 100); do
    [[ -z "$(visible "Tamberlune generator")" ]] || fail "$case: the main window was shown after the box"
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "$case: the program did not end after its box"
  reap
  [[ $status -ne 0 ]] || fail "$case: the program ended with status 0 after failing to open its database"
  echo "$case: the program ended after its box, with status $status"
}

# 2. Beside no database.
bare="$work/sans base"
mkdir -p "$bare"
cp "$program" "$bare/tamberlune"
error_box_then_end "$bare" 200 "beside no database"
[[ ! -e "$bare/BD.mdb" ]] || fail "a BD.mdb was created"

# 3. Beside a named pipe that no program writes into: the box within 2 s.
piped="$work/tube"
mkdir -p "$piped"
cp "$program" "$piped/tamberlune"
mkfifo "$piped/BD.mdb"
error_box_then_end "$piped" 20 "beside a pipe"
echo "PASS"
