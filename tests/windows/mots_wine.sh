#!/usr/bin/env bash
# tamberlune-mots.exe under Wine, with accented words and paths, from a
# portable folder whose path holds accents and spaces, as a French user of
# Windows has them (C:\Users\Hélène, « liste été.txt »):
#  - supprimer 1 Cœur takes the word out, and only it;
#  - exporter writes the list into « liste été.txt », in UTF-8, and into a
#    second file named by its full Windows path;
#  - ajouter reads « mots à ajouter.txt » and adds its accented words;
#  - output into a pipe is UTF-8, and output to a console (a terminal, through
#    Wine's console) shows the accents, not the bytes of another code page;
#  - convertir reads the Access file « ancienne liste été.mdb » into the list;
#  - words typed at a console for « ajouter - » are added as typed (wide
#    console reads), not refused as bytes of the console's code page.
#   mots_wine.sh <portable .zip> <Access file> <console_keys.exe>
set -euo pipefail
zip=$1
access=$2
console_keys="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../xvfb_display.sh"

begin_work
home="$work/Mes mots à moi"
mkdir -p "$home"
unzip -q "$zip" -d "$home"
folder="$home/Tamberlune-1.00"
db="$folder/BD.mdb"
tool() { (cd "$home" && wine "$folder/tamberlune-mots.exe" "$@" 2>&1 | tr -d '\r'); }
words() { sqlite3 "$db" "SELECT IDType || '|' || Mot FROM tblMots ORDER BY ID;"; }
[[ "$(sqlite3 "$db" "SELECT COUNT(*) FROM tblMots WHERE Mot = 'Cœur' AND IDType = 1;")" == 1 ]] ||
  fail "the starter list holds no noun « Cœur »"
words >"$work/before.txt"

said="$(tool supprimer 1 Cœur)" || fail "supprimer 1 Cœur failed: $said"
echo "$said"
diff <(grep -vx '1|Cœur' "$work/before.txt") <(words) >/dev/null || fail "supprimer 1 Cœur did not take out « Cœur » alone"
echo "supprimer 1 Cœur took the word out"

said="$(tool exporter "liste été.txt")" || fail "exporter « liste été.txt » failed: $said"
echo "$said"
[[ -f "$home/liste été.txt" ]] || fail "exporter wrote no « liste été.txt »: $(ls "$home")"
iconv -f UTF-8 -t UTF-8 "$home/liste été.txt" >/dev/null || fail "« liste été.txt » is not UTF-8"
grep -q $'^1\tÉléphant$' "$home/liste été.txt" || fail "« liste été.txt » lacks « Éléphant »"
! grep -q $'\tCœur$' "$home/liste été.txt" || fail "« liste été.txt » still holds « Cœur »"
full="$(winepath -w "$home")\\Hélène été.txt"
said="$(tool exporter "$full")" || fail "exporter to $full failed: $said"
cmp "$home/liste été.txt" "$home/Hélène été.txt" || fail "the two exports differ"
echo "exporter wrote « liste été.txt » and « Hélène été.txt »"

printf '1\tŒillet\n2\tÉcru\n3\tÔter\n' >"$home/mots à ajouter.txt"
said="$(tool ajouter "mots à ajouter.txt")" || fail "ajouter failed: $said"
echo "$said"
for word in "1|Œillet" "2|Écru" "3|Ôter"; do
  grep -qx "$word" <<<"$(words)" || fail "ajouter did not add $word"
done
echo "ajouter added Œillet, Écru and Ôter"

# A pipe gets UTF-8; a console gets the same text, shown as Unicode.
tool lister nom >"$work/pipe.txt"
grep -qx $'1\tÉléphant' "$work/pipe.txt" || fail "lister into a pipe is not UTF-8: $(grep phant "$work/pipe.txt")"
(cd "$home" && script -qec "wine '$folder/tamberlune-mots.exe' lister nom" "$work/console.txt" </dev/null >/dev/null 2>&1) ||
  fail "lister on a console failed"
# (The console lays a tab out as spaces.)
grep -aEq $'^1[ \t]+Éléphant\r*$' "$work/console.txt" || fail "the console shows: $(grep -a phant "$work/console.txt" | cat -A)"
(cd "$home" && script -qec "wine '$folder/tamberlune-mots.exe' été" "$work/console-error.txt" </dev/null >/dev/null 2>&1) || true
grep -aq "commande inconnue" "$work/console-error.txt" || fail "the error on a console shows: $(head -n2 "$work/console-error.txt" | cat -A)"
grep -aq "inconnue.*été\." "$work/console-error.txt" && grep -aq "Aide.*tamberlune-mots --aide" "$work/console-error.txt" ||
  fail "the error output on a console lost its accents: $(cat -A "$work/console-error.txt" | head -n3)"
echo "a pipe gets UTF-8, and a console shows the accents"

cp "$access" "$home/ancienne liste été.mdb"
said="$(tool convertir "ancienne liste été.mdb")" || fail "convertir « ancienne liste été.mdb » failed: $said"
echo "$said"
[[ -f "$db.sauvegarde-3" ]] || fail "convertir kept no old list"
[[ "$(sqlite3 "$db" "SELECT COUNT(*) FROM tblMots WHERE Mot = 'Œillet';")" == 0 ]] || fail "convertir left the former list"
echo "convertir took the words of « ancienne liste été.mdb »"

# Words typed at the console, then Ctrl+Z and Entrée, which end them.
keys="$(printf '1\tÉtoile de mer\r2\tÂpre\r\x1a\r')"
command="\"$(winepath -w "$folder/tamberlune-mots.exe")\" ajouter -"
(cd "$home" && script -qec "wine '$console_keys' '$keys' '$command'" "$work/console-input.txt" </dev/null >/dev/null 2>&1) ||
  fail "ajouter - at a console failed: $(tr -d '\r' <"$work/console-input.txt" | tail -n4)"
for word in "1|Étoile de mer" "2|Âpre"; do
  grep -qx "$word" <<<"$(words)" || fail "the words typed at a console lack $word: $(tr -d '\r' <"$work/console-input.txt" | tail -n4)"
done
echo "ajouter - took the words typed at a console, Étoile de mer and Âpre"
echo "PASS"
