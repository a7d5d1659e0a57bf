#!/usr/bin/env bash
# The Windows program from its portable .zip, under Wine, on the display
# of windows.sh, as a user would have it:
#  - unpacked into a folder whose name holds a space and an accent, it
#    starts beside its BD.mdb, which is the starter list byte for byte;
#  - a session (session.sh): Générer, a word added, Fermer, and the file
#    checked afterwards;
#  - nothing is left in the program's folder;
#  - tamberlune-mots restaurer puts the starter list back (replacing the
#    file, which Windows allows only once no handle holds it) and keeps the
#    old list byte for byte.
#   e2e_wine.sh <portable .zip> <starter BD.mdb> [screenshot folder]
set -euo pipefail
zip=$1
starter=$2
shots=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.sh"
source "$here/session.sh"
home="$work/Mes mots à moi"
mkdir -p "$home"
unzip -q "$zip" -d "$home"
folder="$home/Tamberlune-1.00"
cmp "$starter" "$folder/BD.mdb" || fail "the portable BD.mdb is not the starter list byte for byte"
cp "$folder/BD.mdb" "$work/before.mdb"
listing_before="$(cd "$folder" && find . | sort)"

session "$folder/tamberlune.exe" "$folder/BD.mdb" "$work/before.mdb" "$shots"
listing_after="$(cd "$folder" && find . | sort)"
[[ "$listing_before" == "$listing_after" ]] || fail "files were left in the program's folder: $(diff <(echo "$listing_before") <(echo "$listing_after"))"
echo "nothing was left in the program's folder"

# tamberlune-mots restaurer puts the starter list back, and keeps the old
# list beside it, byte for byte.
cp "$folder/BD.mdb" "$work/kept.mdb"
said="$(cd "$work" && wine "$folder/tamberlune-mots.exe" restaurer 2>&1 | tr -d '\r')" ||
  fail "tamberlune-mots restaurer failed: $said"
echo "$said"
kept="$(sed -n 's/^Ancienne liste gardée dans //p' <<<"$said")"
[[ -n "$kept" ]] || fail "tamberlune-mots restaurer kept no old list"
kept="$(winepath -u "$kept" 2>/dev/null)"
cmp "$work/kept.mdb" "$kept" || fail "the old list kept differs from the list it was"
rows() { sqlite3 "$1" 'SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID;'; }
diff <(rows "$starter") <(rows "$folder/BD.mdb") >/dev/null || fail "restaurer did not put the starter list back"
echo "the old list is kept byte for byte, and the starter list is back"
echo "PASS"
