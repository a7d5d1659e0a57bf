#!/usr/bin/env bash
# The Windows program and tool from the portable .zip, under Wine, on an
# Access word list, as on Linux:
#  - a Jet 3 (Access 97) and a Jet 4 (Access 2000) BD.mdb beside the
#    program: the question, Oui, the main window and the box telling what
#    was copied; Générer draws words of the list; the Access file is kept,
#    byte for byte, as "BD (Access).mdb", and the new BD.mdb holds the rows
#    that Linux converts (tests/fixtures/access/rows/);
#  - a BD.mdb with a database password: the box that asks for it; a wrong
#    one is refused with the file as it was, the right one converts;
#  - tamberlune-mots.exe convertir on both lists gives exactly the rows of
#    Linux, the Access files only read; on the protected list, at a console
#    (a terminal of its own, at_console.py), it asks for the password
#    without showing what is typed: a wrong one is refused (status 7), the
#    right one converts; without a console to ask from, it refuses and says
#    where it would ask.
#   access_wine.sh <portable .zip> <Access fixtures folder> [screenshot folder]
set -euo pipefail
zip=$1
fixtures="$(realpath "$2")"
shots=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.sh"
export LC_ALL=C.UTF-8

# fresh NAME: a new portable folder, its path in $folder.
fresh() {
  mkdir -p "$work/$1"
  unzip -q "$zip" -d "$work/$1"
  folder="$work/$1/Tamberlune-1.00"
}

# box_text WINDOW: the text of a message box, copied with Ctrl+C.
box_text() {
  keys_to "$1" ctrl+c
  sleep 0.5
  clipboard_text | tr -d '\r'
}

# says CASE TEXT EXPECTED...: every EXPECTED is in TEXT.
says() {
  local case=$1 text=$2
  shift 2
  for expected in "$@"; do
    grep -qF -- "$expected" <<<"$text" || fail "$case: the box does not say \"$expected\": $text"
  done
}

start_program() {
  (cd "$work" && exec wine "$folder/tamberlune.exe") &
  app_pid=$!
}

# question CASE: the question box of an Access BD.mdb, answered Oui.
question() {
  local box
  box="$(wait_for_window Tamberlune 60)" || fail "$1: no question box"
  [[ -z "$(visible "Tamberlune generator")" ]] || fail "$1: the main window came before the question"
  says "$1" "$(box_text "$box")" "Le fichier BD.mdb est une liste de mots faite avec Microsoft Access." \
    "BD (Access).mdb" "Copier les mots maintenant"
  keys_to "$box" alt+o
}

# converted CASE FIXTURE ROWS: after Oui, the main window and the summary; one
# sentence drawn from the converted words; Fichiers > Fermer. Then the
# Access file is kept byte for byte, and the words are those that Linux
# converts it to (ROWS.rows).
converted() {
  local case=$1 fixture=$2 rows=$3 main summary sentence sentences used length=0 count=0
  main="$(wait_for_window "Tamberlune generator" 60)" || fail "$case: no main window after the conversion"
  summary="$(wait_for_window Tamberlune 30)" || fail "$case: no box telling what was copied"
  says "$case" "$(box_text "$summary")" "Les mots de la liste Access ont été copiés" \
    "Le fichier Access d'origine est gardé, intact, sous le nom" "BD (Access).mdb"
  keys_to "$summary" Return
  for _ in $(seq 50); do [[ -z "$(visible Tamberlune)" ]] && break; sleep 0.2; done
  cmp "$fixtures/$fixture.mdb" "$folder/BD (Access).mdb" || fail "$case: the kept Access file differs from the list"
  [[ "$(head -c 15 "$folder/BD.mdb")" == "SQLite format 3" ]] || fail "$case: BD.mdb was not converted"

  # Générer: one sentence, of words of the list, each now marked drawn.
  generate "$main" 1
  sentence="$(tr -d '\r\n' <<<"$sentences")"
  [[ -n "$shots" ]] && screenshot "$shots/frmMain-$fixture.png" "$main"
  fermer_ends "$main" "$app_pid" "$case: Fichiers > Fermer did not end the program"
  [[ $status -eq 0 ]] || fail "$case: the program ended with status $status"
  while IFS= read -r used; do
    [[ "$sentence" == *"$used"* ]] || fail "$case: the drawn word \"$used\" is not in the sentence \"$sentence\""
    length=$((length + ${#used}))
    count=$((count + 1))
  done < <(sqlite3 "$folder/BD.mdb" 'SELECT Mot FROM tblMots WHERE Disponible = 0;')
  [[ $count -eq 5 && ${#sentence} -eq $((length + 4)) ]] ||
    fail "$case: the sentence \"$sentence\" is not the $count words marked drawn"
  diff <(sqlite3 "$folder/BD.mdb" 'SELECT ID, Mot, IDType FROM tblMots ORDER BY ID;') \
    <(cut -d'|' -f1-3 "$fixtures/rows/$rows.rows") >/dev/null ||
    fail "$case: the words converted are not those of Linux"
  cmp "$fixtures/$fixture.mdb" "$folder/BD (Access).mdb" || fail "$case: the kept Access file changed"
  echo "$case: converted as on Linux, the Access file kept byte for byte; Générer drew: $sentence"
}

for fixture in access97_words access2000_words; do
  fresh "$fixture"
  cp "$fixtures/$fixture.mdb" "$folder/BD.mdb"
  start_program
  question "$fixture"
  converted "$fixture" "$fixture" "$fixture"
done

# A database password: the box asks for it; the characters typed show as
# dots. A wrong one is refused, the file as it was; the right one converts.
fresh password
cp "$fixtures/access2000_password.mdb" "$folder/BD.mdb"
for attempt in wrong right; do
  start_program
  question "password, $attempt"
  asked="$(wait_for_window "Mot de passe requis" 60)" || fail "password, $attempt: no box asked for the password"
  xdotool windowfocus --sync "$asked" 2>/dev/null || true
  sleep 0.3
  if [[ $attempt == wrong ]]; then
    xdotool type --delay 50 "Secret"
    [[ -n "$shots" ]] && screenshot "$shots/password.png" "$asked"
    xdotool key --clearmodifiers Return
    refused="$(wait_for_window Tamberlune 60)" || fail "password, wrong: no box said it was refused"
    says "password, wrong" "$(box_text "$refused")" \
      "Le mot de passe donné n'est pas celui du fichier Access BD.mdb" "Le fichier Access n'a pas été modifié."
    keys_to "$refused" Return
    wait_for_exit "$app_pid" 20 || fail "password, wrong: the program did not end after its box"
    reap
    [[ $status -ne 0 ]] || fail "password, wrong: the program ended with status 0"
    cmp "$fixtures/access2000_password.mdb" "$folder/BD.mdb" || fail "password, wrong: BD.mdb changed"
    [[ "$(cd "$folder" && ls -A | grep -c 'BD')" -eq 1 ]] || fail "password, wrong: files were left beside BD.mdb"
    echo "password, wrong: refused, BD.mdb as it was"
  else
    xdotool type --delay 50 "secret"
    xdotool key --clearmodifiers Return
    # The same list as access2000_words, with a password.
    converted "password, right" access2000_password access2000_words
  fi
done

# The tool on both lists: the rows of Linux, the Access file only read.
for fixture in access97_words access2000_words; do
  fresh "tool-$fixture"
  cp "$fixtures/$fixture.mdb" "$work/$fixture.mdb"
  convert_with_tool "$folder" "$work/$fixture.mdb"
  [[ $status -eq 0 ]] || fail "tool, $fixture: convertir failed (status $status): $said"
  grep -qF "Les mots de la liste Access ont été copiés" <<<"$said" || fail "tool, $fixture: $said"
  cmp "$fixtures/$fixture.mdb" "$work/$fixture.mdb" || fail "tool, $fixture: the Access file changed"
  diff <(sqlite3 "$folder/BD.mdb" 'SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID;') \
    "$fixtures/rows/$fixture.rows" || fail "tool, $fixture: the rows converted differ from those of Linux"
  echo "tool, $fixture: $(wc -l <"$fixtures/rows/$fixture.rows") rows, as on Linux"
done

# The protected list at a console: the password asked for, what is typed
# never shown; a wrong one refused, the word file as it was; the right one
# converts.
fresh tool-password
cp "$fixtures/access2000_password.mdb" "$work/password.mdb"
cp "$folder/BD.mdb" "$work/before.mdb"
for attempt in Secret secret; do
  set +e
  said="$(cd "$work" && python3 "$here/../at_terminal.py" "$attempt" wine "$folder/tamberlune-mots.exe" convertir password.mdb |
    tr -d '\r')"
  status=$?
  set -e
  grep -qF "Mot de passe de la liste Access password.mdb" <<<"$said" || fail "tool, $attempt: no password asked: $said"
  grep -qF "$attempt" <<<"$said" && fail "tool, $attempt: the password typed was shown: $said"
  cmp "$fixtures/access2000_password.mdb" "$work/password.mdb" || fail "tool, $attempt: the Access file changed"
  if [[ $attempt == Secret ]]; then
    [[ $status -eq 7 ]] || fail "tool, wrong password: status $status: $said"
    grep -qF "n'est pas celui du fichier Access" <<<"$said" || fail "tool, wrong password: $said"
    cmp "$work/before.mdb" "$folder/BD.mdb" || fail "tool, wrong password: the word file changed"
    echo "tool, wrong password at a console: not shown, refused (status 7), the word file as it was"
  else
    [[ $status -eq 0 ]] || fail "tool, right password: status $status: $said"
    diff <(sqlite3 "$folder/BD.mdb" 'SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID;') \
      "$fixtures/rows/access2000_words.rows" || fail "tool, right password: the rows differ from those of Linux"
    echo "tool, right password at a console: not shown, the rows of Linux"
  fi
done

# The protected list, with no console to ask from: refused, and told where.
fresh tool-no-console
cp "$folder/BD.mdb" "$work/before.mdb"
convert_with_tool "$folder" "$work/password.mdb"
[[ $status -eq 7 ]] || fail "tool, password without a console: status $status: $said"
grep -qF "lancé dans un terminal" <<<"$said" || fail "tool, password without a console: $said"
cmp "$work/before.mdb" "$folder/BD.mdb" || fail "tool, password without a console: the word file changed"
echo "tool, password without a console: refused (status 7), the word file as it was"
echo "PASS"
