#!/usr/bin/env bash
# The Windows program from its portable .zip, under Wine, on the display
# of windows.sh, as a user would have it:
#  - unpacked into a folder whose name holds a space and an accent, it
#    starts beside its BD.mdb, which is the starter list byte for byte;
#  - Générer shows the sentences asked for;
#  - the management window adds a word typed with accents (pasted through
#    the clipboard: xdotool cannot type accents into a Wine window);
#  - Fichiers > Fermer ends it;
#  - then the file is whole, holds the new word, and nothing else changed
#    but the flags of the words drawn; nothing else is left in the folder.
#   e2e_wine.sh <portable .zip> <starter BD.mdb> [screenshot folder]
set -euo pipefail
zip=$1
starter=$2
shots=${3:-}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../xvfb_display.sh"
source "$here/wine_steps.sh"

begin_work
trap 'end_clipboard; end_work' EXIT
home="$work/Mes mots à moi"
mkdir -p "$home"
unzip -q "$zip" -d "$home"
folder="$home/Tamberlune-1.00"
cmp "$starter" "$folder/BD.mdb" || fail "the portable BD.mdb is not the starter list byte for byte"
cp "$folder/BD.mdb" "$work/before.mdb"
listing_before="$(cd "$folder" && find . | sort)"

(cd "$work" && exec wine "$folder/tamberlune.exe") &
app_pid=$!
main="$(wait_for_window "Tamberlune generator" 60)" || fail "the main window did not appear"
echo "main window $main appeared"

# Générer: seven sentences, read back through the clipboard.
keys_to "$main" ctrl+a
xdotool type --delay 50 7
xdotool key --clearmodifiers Return
sleep 2
xdotool key --clearmodifiers Tab Tab ctrl+a ctrl+c
sleep 1
sentences="$(clipboard_text)"
[[ -n "$shots" ]] && screenshot "$shots/frmMain.png"
lines="$(printf '%s\n' "$sentences" | grep -c .)" || true
[[ "$lines" -eq 7 ]] || fail "Générer showed $lines sentences instead of 7: $sentences"
while IFS= read -r sentence; do
  words=($sentence)
  [[ ${#words[@]} -eq 5 ]] || fail "a sentence of ${#words[@]} words: $sentence"
done <<<"$(printf '%s\n' "$sentences" | tr -d '\r')"
echo "Générer showed 7 sentences of 5 words"

# The management window adds a word with accents.
keys_to "$main" alt+o
sleep 0.5
xdotool key --clearmodifiers Return
gestion="$(wait_for_window "Gestion des mots de la base de données" 20)" || fail "the management window did not open"
echo "management window $gestion opened"
set_clipboard "éléphanteau"
keys_to "$gestion" ctrl+v
sleep 0.5
xdotool key --clearmodifiers Return
sleep 1.5
[[ -n "$shots" ]] && screenshot "$shots/frmGestionBD.png"
# From the word box, the Fermer button is the third stop of the tab order.
xdotool key --clearmodifiers Tab Tab Tab space
for _ in $(seq 50); do [[ -z "$(visible "Gestion des mots de la base de données")" ]] && break; sleep 0.2; done
[[ -z "$(visible "Gestion des mots de la base de données")" ]] || fail "Fermer did not close the management window"

# Fichiers > Fermer ends the program.
keys_to "$main" alt+f
sleep 0.5
xdotool key --clearmodifiers Return
wait_for_exit "$app_pid" 20 || fail "Fichiers > Fermer did not end the program"
reap
app_pid=""
echo "Fichiers > Fermer ended the program"

# The file afterwards.
db="$folder/BD.mdb"
[[ "$(sqlite3 "$db" 'PRAGMA integrity_check;')" == ok ]] || fail "the word file is damaged"
[[ "$(sqlite3 "$db" "SELECT IDType FROM tblMots WHERE Mot = 'Éléphanteau';")" == 1 ]] ||
  fail "the new word is not stored once as a noun"
diff <(sqlite3 "$work/before.mdb" 'SELECT ID, Mot, IDType FROM tblMots ORDER BY ID;') \
  <(sqlite3 "$db" "SELECT ID, Mot, IDType FROM tblMots WHERE Mot <> 'Éléphanteau' ORDER BY ID;") ||
  fail "words other than the new one changed"
used="$(sqlite3 "$db" 'SELECT COUNT(*) FROM tblMots WHERE Disponible = 0;')"
[[ "$used" -eq 35 ]] || fail "$used words are marked drawn, not the 35 of seven sentences"
listing_after="$(cd "$folder" && find . | sort)"
[[ "$listing_before" == "$listing_after" ]] || fail "files were left in the program's folder: $(diff <(echo "$listing_before") <(echo "$listing_after"))"
echo "the word file is whole, holds Éléphanteau, and only the drawn words' flags changed"
echo "PASS"
