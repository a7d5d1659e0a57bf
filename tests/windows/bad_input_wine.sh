#!/usr/bin/env bash
# The Windows program from its portable folder, under Wine, beside a word
# file it cannot use: each time one box, read back through the clipboard
# (Ctrl+C copies a box's text on Windows), then the end of the program with
# a failure status, and the file as it was.
#  - no BD.mdb, and no starter list to make one from;
#  - a BD.mdb that is no database;
#  - an Access BD.mdb, which this build cannot read: the box tells how to
#    bring its words over.
#   bad_input_wine.sh <portable .zip> <Access fixture>
set -euo pipefail
zip=$1
access=$2
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.sh"

# one_box CASE TITLE EXPECTED...: starts the program of $folder, waits for
# its box TITLE, copies its text, closes it, and expects the program's end
# with a failure status and every EXPECTED text in the box.
one_box() {
  local case=$1 title=$2 box text
  shift 2
  (cd "$work" && exec wine "$folder/tamberlune.exe") &
  app_pid=$!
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

cp "$access" "$db"
one_box "Access word file" Tamberlune "est une liste de mots Access" "ne sait pas encore lire" \
  "tamberlune-mots convertir BD.mdb" "Le fichier Access n'a pas été modifié."
cmp "$db" "$access" || fail "Access word file: the file changed"
echo "PASS"
