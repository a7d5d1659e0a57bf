# Sourced by the checks of the Windows program under Wine, after
# ../xvfb_display.sh and wine_steps.sh: one session of the program as a user
# would have it, and the word file checked afterwards.

# session PROGRAM.exe WORD_FILE BEFORE [SCREENSHOT_FOLDER]: starts the
# program (which uses WORD_FILE, a copy of it is BEFORE); Générer shows
# seven sentences of five words; the management window adds a word with
# accents, pasted through the clipboard (xdotool cannot type accents into
# a Wine window); Fichiers > Fermer ends it. Then the file is whole, holds
# the new word once, and nothing else changed but the flags of the 35
# words drawn.
session() {
  local program=$1 db=$2 before=$3 shots=${4:-}
  local main gestion sentences lines sentence words used
  (cd "$work" && exec wine "$program") &
  app_pid=$!
  main="$(wait_for_window "Tamberlune generator" 60)" || fail "the main window did not appear"
  echo "main window $main appeared"

  # Générer: seven sentences, read back through the clipboard.
  generate "$main" 7
  [[ -n "$shots" ]] && screenshot "$shots/frmMain.png" "$main"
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
  [[ -n "$shots" ]] && screenshot "$shots/frmGestionBD.png" "$gestion"
  # From the word box, the Fermer button is the third stop of the tab order.
  xdotool key --clearmodifiers Tab Tab Tab space
  for _ in $(seq 50); do [[ -z "$(visible "Gestion des mots de la base de données")" ]] && break; sleep 0.2; done
  [[ -z "$(visible "Gestion des mots de la base de données")" ]] || fail "Fermer did not close the management window"

  # Fichiers > Fermer ends the program.
  fermer_ends "$main" "$app_pid" "Fichiers > Fermer did not end the program"
  app_pid=""
  echo "Fichiers > Fermer ended the program"

  # The file afterwards.
  [[ "$(sqlite3 "$db" 'PRAGMA integrity_check;')" == ok ]] || fail "the word file is damaged"
  [[ "$(sqlite3 "$db" "SELECT IDType FROM tblMots WHERE Mot = 'Éléphanteau';")" == 1 ]] ||
    fail "the new word is not stored once as a noun"
  diff <(sqlite3 "$before" 'SELECT ID, Mot, IDType FROM tblMots ORDER BY ID;') \
    <(sqlite3 "$db" "SELECT ID, Mot, IDType FROM tblMots WHERE Mot <> 'Éléphanteau' ORDER BY ID;") ||
    fail "words other than the new one changed"
  used="$(sqlite3 "$db" 'SELECT COUNT(*) FROM tblMots WHERE Disponible = 0;')"
  [[ "$used" -eq 35 ]] || fail "$used words are marked drawn, not the 35 of seven sentences"
}
