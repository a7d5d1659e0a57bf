#!/usr/bin/env bash
# The Windows program from its portable .zip, under Wine, on the display
# of windows.sh, as a user would have it:
#  - unpacked into a folder whose name holds a space and an accent, it
#    starts beside its BD.mdb, which is the starter list byte for byte;
#  - a session (session.sh): Générer, a word added, Fermer, and the file
#    checked afterwards;
#  - nothing is left in the program's folder.
#   e2e_wine.sh <portable .zip> <starter BD.mdb> [screenshot folder]
set -euo pipefail
zip=$1
starter=$2
shots=${3:-}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../xvfb_display.sh"
source "$here/wine_steps.sh"
source "$here/session.sh"

begin_work
trap 'end_clipboard; end_work' EXIT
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
echo "the word file is whole, holds Éléphanteau, and only the drawn words' flags changed"
echo "PASS"
