#!/usr/bin/env bash
# tamberlune-mots convertir on each Access word list gives exactly the rows
# of its .rows file (ID|Mot|IDType|Disponible, by ID), the Access file only
# read. The Windows check (tests/windows/access_wine.sh) holds the Windows
# tool to the same files, so both systems convert alike.
#   access_rows.sh <tamberlune-mots> <rows folder> <Access file>...
set -euo pipefail
tool=$1
rows=$2
shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for access in "$@"; do
  name="$(basename "$access" .mdb)"
  folder="$work/$name"
  mkdir "$folder"
  cp "$tool" "$folder/tamberlune-mots"
  cp "$access" "$work/$name.mdb"
  "$folder/tamberlune-mots" restaurer </dev/null >/dev/null
  "$folder/tamberlune-mots" convertir "$work/$name.mdb" </dev/null >"$work/$name.out" ||
    fail "$name: convertir failed: $(cat "$work/$name.out")"
  cmp -s "$access" "$work/$name.mdb" || fail "$name: the Access file changed"
  diff <(sqlite3 "$folder/BD.mdb" 'SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID;') "$rows/$name.rows" ||
    fail "$name: the rows converted differ from $name.rows"
  echo "$name: $(wc -l <"$rows/$name.rows") rows, as expected"
done
echo "PASS"
