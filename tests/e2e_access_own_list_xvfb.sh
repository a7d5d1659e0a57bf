#!/usr/bin/env bash
# The real program in a real X server (Xvfb), in a folder its user cannot
# write (root's, run by "nobody"; or made read-only, run by an ordinary
# user), beside that user's own Access word list BD.mdb. Their word file is
# made from it only after the question: on Non, one box says how to convert
# it later and nothing is made; on Oui, the main window, then the box
# telling what was copied. The Access file is never changed.
#   e2e_access_own_list_xvfb.sh <tamberlune> <Access word file>
# Exits with 77 (skipped) when it runs as the superuser without setpriv or
# the user "nobody".
set -euo pipefail
program="$1"
access="$2"

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
if [[ $(id -u) -eq 0 ]] && { ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; }; then
  echo "SKIP: no setpriv or no user nobody" >&2
  exit 77
fi
begin_work
chmod 755 "$work"
start_display "$work"

folder="$work/Programme en lecture seule"
home="$work/maison"
mkdir -p "$folder" "$home/run"
chmod 700 "$home/run"
cp "$program" "$folder/tamberlune"
cp "$access" "$folder/BD.mdb"
chmod 644 "$folder/BD.mdb"
if [[ $(id -u) -eq 0 ]]; then
  chown nobody "$home" "$home/run"
  run() { setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups "$@"; }
else
  chmod 555 "$folder"
  run() { "$@"; }
fi
user_file="$home/.local/share/tamberlune/BD.mdb"

start() {
  (cd "$home" && run env -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$home/run" "$folder/tamberlune") &
  app_pid=$!
}

# Non: the box that says the list was not converted, then the end.
start
question="$(wait_for_window "Tamberlune" 20)" || fail "the question box did not appear"
[[ -z "$(visible "Tamberlune generator")" ]] || fail "the main window came before the question"
keys_to "$question" alt+n
sleep 0.5
declined="$(wait_for_window "Tamberlune" 20)" || fail "no box after Non"
keys_to "$declined" Return
wait_for_exit "$app_pid" 10 || fail "the program did not end after Non"
reap
[[ $status -eq 1 ]] || fail "the program ended with $status after Non"
[[ ! -e "$user_file" ]] || fail "the word file was made after Non"
cmp -s "$access" "$folder/BD.mdb" || fail "the Access file was changed"
echo "Non: nothing made"

# Oui: the main window and the summary; the user's file holds the words.
start
question="$(wait_for_window "Tamberlune" 20)" || fail "the question box did not appear again"
keys_to "$question" alt+o
main_window="$(wait_for_window "Tamberlune generator" 20)" || fail "the main window did not appear after Oui"
summary="$(wait_for_window "Tamberlune" 20)" || fail "the box telling what was copied did not appear"
keys_to "$summary" Return
[[ "$(head -c 15 "$user_file")" == "SQLite format 3" ]] || fail "the user's word file was not made"
cmp -s "$access" "$folder/BD.mdb" || fail "the Access file was changed"
[[ "$(ls -A "$folder")" == $'BD.mdb\ntamberlune' ]] || fail "the program folder changed: $(ls -A "$folder")"
copied="$(sqlite3 "$user_file" "SELECT count(*) FROM tblMots")"
listed="$(mdb-export -H "$access" tblMots | wc -l)"
[[ "$copied" -gt 0 && "$copied" -le "$listed" ]] || fail "$copied words copied of $listed rows"
echo "Oui: $copied words in the user's own file"
keys_to "$main_window" alt+f
sleep 0.5
xdotool key --clearmodifiers Return
wait_for_exit "$app_pid" 10 || fail "Fichiers > Fermer did not end the program"
reap
echo "PASS"
