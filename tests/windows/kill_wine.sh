#!/usr/bin/env bash
# The Windows program killed under Wine (taskkill /F) in the middle of a
# long batch, while its transaction is open: the word file stays whole,
# every word and every flag as it was, and the program starts again.
# (The journal that the kill leaves is not hot: the engine had written
# nothing into the file yet, and ignores it.)
#   kill_wine.sh <portable .zip>
set -euo pipefail
zip=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../xvfb_display.sh"
source "$here/wine_steps.sh"

begin_work
unzip -q "$zip" -d "$work"
folder="$work/Tamberlune-1.00"
db="$folder/BD.mdb"
# Many more words, so that a batch runs long enough to be killed in its
# middle.
sqlite3 "$db" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150000)
  INSERT INTO tblMots (Mot, IDType, Disponible) SELECT 'Mot' || i, 1 + i % 3, 1 FROM n;"
rows() { sqlite3 "$1" 'SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID;'; }
rows "$db" >"$work/before.txt"

(cd "$work" && exec wine "$folder/tamberlune.exe") &
app_pid=$!
main="$(wait_for_window "Tamberlune generator" 60)" || fail "the main window did not appear"
keys_to "$main" ctrl+a
xdotool type --delay 50 30000
xdotool key --clearmodifiers Return
# The batch writes in one transaction: its journal tells that it is under way.
for _ in $(seq 200); do [[ -e "$db-journal" ]] && break; sleep 0.05; done
[[ -e "$db-journal" ]] || fail "the batch did not start"
wine taskkill /F /IM tamberlune.exe >/dev/null 2>&1 || true
wait_for_exit "$app_pid" 20 || fail "taskkill /F did not end the program"
reap
app_pid=""
# A journal left behind: the kill came before the batch's end.
[[ -e "$db-journal" ]] || fail "the batch had ended before the kill"
echo "killed in the middle of the batch (status $status), its journal left behind"

# The engine rolls the journal back at the next opening.
[[ "$(sqlite3 "$db" 'PRAGMA integrity_check;')" == ok ]] || fail "the word file is damaged"
rows "$db" >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >/dev/null || fail "words or flags changed: $(diff "$work/before.txt" "$work/after.txt" | head -5)"
echo "the word file is whole, every word and flag as before"

(cd "$work" && exec wine "$folder/tamberlune.exe") &
app_pid=$!
main="$(wait_for_window "Tamberlune generator" 60)" || fail "the program did not start again"
fermer_ends "$main" "$app_pid" "Fichiers > Fermer did not end the program"
[[ "$(sqlite3 "$db" 'PRAGMA integrity_check;')" == ok ]] || fail "the word file is damaged after the program ran again"
echo "the program started again, the file still whole"
echo "PASS"
