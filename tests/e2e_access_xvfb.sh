#!/usr/bin/env bash
# The real program in a real X server (Xvfb), beside an Access word list
# named BD.mdb: the question box, Oui, the main window, the box telling what
# was copied; then Générer draws words of the Access list, and the Access
# file is kept, byte for byte, as "BD (Access).mdb". While the program
# runs, the word-list tool beside it refuses to touch the converted file.
# Then the same list with a database password: after Oui, the box asks for
# it, and takes the keys typed from the real display; the password read,
# the list converts.
#   e2e_access_xvfb.sh <tamberlune> <tamberlune-mots> <Access word file> <the same with a password> <password>
set -euo pipefail
program="$1"
tool="$2"
access="$3"
protected="$4"
password="$5"

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
begin_work
start_display "$work"

press() {  # window, keys...
  local window="$1"
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers "$@"
}

# Fichiers > Fermer in the main window, and the program's end.
close_program() {
  press "$main_window" alt+f
  sleep 0.5
  xdotool key --clearmodifiers Return
  wait_for_exit "$app_pid" 10 || fail "Fichiers > Fermer did not end the program"
  wait "$app_pid" || true
  app_pid=""
}

home="$work/Mes mots d'avant"
mkdir -p "$home"
cp "$program" "$home/tamberlune"
cp "$tool" "$home/tamberlune-mots"
cp "$access" "$home/BD.mdb"
chmod u+w "$home/BD.mdb"
(cd "$work" && exec "$home/tamberlune") &
app_pid=$!

question="$(wait_for_window "Tamberlune" 20)" || fail "the question box did not appear"
[[ -z "$(visible "Tamberlune generator")" ]] || fail "the main window came before the question"
echo "the question box $question appeared"
press "$question" alt+o   # Oui

main_window="$(wait_for_window "Tamberlune generator" 20)" || fail "the main window did not appear after Oui"
echo "main window $main_window appeared"
summary="$(wait_for_window "Tamberlune" 20)" || fail "the box telling what was copied did not appear"
echo "the summary box $summary appeared"
press "$summary" Return
for _ in $(seq 50); do [[ -z "$(visible "Tamberlune")" ]] && break; sleep 0.1; done
[[ -z "$(visible "Tamberlune")" ]] || fail "the summary box did not close"

[[ "$(head -c 15 "$home/BD.mdb")" == "SQLite format 3" ]] || fail "BD.mdb was not converted"
cmp -s "$access" "$home/BD (Access).mdb" || fail "the Access file was not kept unchanged"

# The converted file is marked as open, like the file a start finds.
set +e
"$home/tamberlune-mots" restaurer >/dev/null 2>"$work/tool.err"
status=$?
set -e
[[ $status -eq 2 ]] || fail "the word-list tool was not refused while the program had the new file open ($status)"
echo "the word-list tool was refused: $(cat "$work/tool.err")"

# Générer (Enter runs the default button), then Fichiers > Fermer.
press "$main_window" Return
sleep 0.5
close_program

# Two sentences drew words of the Access list and marked them used. The
# list is read with mdbtools' own export.
listed="$(mdb-export -H -D '%F' "$access" tblMots | cut -d, -f2 | tr -d '"')"
used="$(sqlite3 "$home/BD.mdb" "SELECT group_concat(Mot, ', ') FROM tblMots WHERE Disponible = 0")"
[[ -n "$used" ]] || fail "Générer drew no word"
echo "Générer drew: $used"
while IFS= read -r word; do
  [[ -z "$word" ]] && continue
  grep -qxF "$word" <<<"$listed" || fail "the drawn word $word is not in the Access list"
done < <(sqlite3 "$home/BD.mdb" "SELECT Mot FROM tblMots WHERE Disponible = 0")

# The list with a password.
rm -f "$home/BD.mdb" "$home/BD (Access).mdb"
cp "$protected" "$home/BD.mdb"
chmod u+w "$home/BD.mdb"
(cd "$work" && exec "$home/tamberlune") &
app_pid=$!
question="$(wait_for_window "Tamberlune" 20)" || fail "the question box did not appear for the protected list"
press "$question" alt+o
asked="$(wait_for_window "Mot de passe requis" 20)" || fail "no box asked for the password"
echo "the box $asked asked for the password"
xdotool windowfocus --sync "$asked" 2>/dev/null || true
sleep 0.3
xdotool type --delay 30 "$password"
xdotool key --clearmodifiers Return
main_window="$(wait_for_window "Tamberlune generator" 20)" || fail "the main window did not appear after the password"
summary="$(wait_for_window "Tamberlune" 20)" || fail "the box telling what was copied did not appear"
press "$summary" Return
close_program
[[ "$(head -c 15 "$home/BD.mdb")" == "SQLite format 3" ]] || fail "the protected list was not converted"
cmp -s "$protected" "$home/BD (Access).mdb" || fail "the protected Access file was not kept unchanged"
echo "the password typed into its box read the protected list"
echo "PASS"
