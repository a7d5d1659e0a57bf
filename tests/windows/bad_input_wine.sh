#!/usr/bin/env bash
# The Windows program from its portable folder, under Wine, beside a word
# file it cannot use: each time one box, read back through the clipboard
# (Ctrl+C copies a box's text on Windows), then the end of the program with
# a failure status, and the file as it was.
#  - no BD.mdb, and no starter list to make one from;
#  - a BD.mdb that is no database;
#  - a damaged Access BD.mdb (bytes changed, or cut after its first pages),
#    after Oui to the question: the box says it is damaged; and
#    tamberlune-mots.exe convertir refuses it (status 7) with the same
#    words, the word file as it was.
#   bad_input_wine.sh <portable .zip> <damaged Access file> <sound Access file>
set -euo pipefail
zip=$1
damaged="$(realpath "$2")"
sound="$(realpath "$3")"
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.sh"

# one_box CASE TITLE EXPECTED...: starts the program of $folder, waits for
# its box TITLE, copies its text, closes it, and expects the program's end
# with a failure status and every EXPECTED text in the box. With $answer_oui
# set, the box comes after Oui to the question of an Access file.
answer_oui=""
one_box() {
  local case=$1 title=$2 box text
  shift 2
  (cd "$work" && exec wine "$folder/tamberlune.exe") &
  app_pid=$!
  if [[ -n "$answer_oui" ]]; then
    box="$(wait_for_window Tamberlune 60)" || fail "$case: no question box"
    keys_to "$box" alt+o
    for _ in $(seq 50); do [[ "$(visible Tamberlune)" != "$box" ]] && break; sleep 0.1; done
  fi
  box="$(wait_for_window "$title" 60)" || fail "$case: no box \"$title\""
  [[ -z "$(visible "Tamberlune generator")" ]] || fail "$case: the main window was shown"
  keys_to "$box" ctrl+c
  sleep 0.5
  text="$(clipboard_text | tr -d '\r')"
  keys_to "$box" Return
  wait_for_exit "$app_pid" 20 || fail "$case: the program did not end after its box"
  reap
  [[ $status -ne 0 ]] || fail "$case: the program ended with status 0"
  for expected in "$@"; do
    grep -qF -- "$expected" <<<"$text" || fail "$case: the box does not say \"$expected\": $text"
  done
  echo "$case: one box \"$title\", then the end (status $status)"
}

unzip -q "$zip" -d "$work"
folder="$work/Tamberlune-1.00"
db="$folder/BD.mdb"
native="$(winepath -w "$db" 2>/dev/null)"

rm "$db"
one_box "no word file" Erreur "Impossible d'ouvrir la base de données: $native"
[[ ! -e "$db" ]] || fail "no word file: a BD.mdb was made"

head -c 8192 /dev/urandom >"$db"
cp "$db" "$work/damaged"
one_box "damaged word file" Erreur "Impossible d'ouvrir la base de données: $native"
cmp "$db" "$work/damaged" || fail "damaged word file: the file changed"

# A damaged Access file, and one cut after its first pages.
answer_oui=1
head -c 12288 "$sound" >"$work/cut.mdb"
for access in "$damaged" "$work/cut.mdb"; do
  case="damaged Access file $(basename "$access")"
  cp "$access" "$db"
  one_box "$case" Tamberlune "Le fichier Access BD.mdb est abîmé" "Le fichier Access n'a pas été modifié."
  cmp "$db" "$access" || fail "$case: the file changed"
  [[ "$(cd "$folder" && ls -A | grep -c 'BD')" -eq 1 ]] || fail "$case: files were left beside BD.mdb"
  # The tool refuses it with the same words, its own word file untouched.
  rm "$db"
  (cd "$work" && wine "$folder/tamberlune-mots.exe" restaurer </dev/null >/dev/null 2>&1)
  cp "$db" "$work/words.mdb"
  convert_with_tool "$folder" "$access"
  [[ $status -eq 7 ]] || fail "$case: tamberlune-mots convertir ended with status $status: $said"
  grep -qF "est abîmé" <<<"$said" || fail "$case: tamberlune-mots does not say it is damaged: $said"
  cmp "$db" "$work/words.mdb" || fail "$case: tamberlune-mots changed the word file"
  echo "$case: tamberlune-mots convertir refused it (status 7), the word file as it was"
done
echo "PASS"
