#!/usr/bin/env bash
# The Windows program and tool under Wine, before a journal left beside the
# word file and from a portable folder that cannot be written:
#  - a stale journal (its header zeroed, as a kill in the middle of a batch
#    leaves it) goes at the program's start, the list as it was;
#  - a hot journal of another list is never played into the word file: the
#    tool sets it aside under BD.mdb-journal.autre-liste-<date>, says so,
#    and the words stay as they were;
#  - a portable folder mounted read-only, with the user's own list there
#    already: the tool works on the user's list and says once which list it
#    uses and why, naming the one beside the program.
#   journal_wine.sh <portable .zip>
set -euo pipefail
zip=$1
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.sh"
# A Wine prefix of its own: the user's own list made here, and the note of
# the notice given, stay in it, away from the checks that come after.
cp -a "$WINEPREFIX" "$work/wine"
export WINEPREFIX="$work/wine"
trap 'wineserver -k 2>/dev/null || true; end_wine_check' EXIT
unzip -q "$zip" -d "$work"
folder="$work/Tamberlune-1.00"
db="$folder/BD.mdb"
rows() { sqlite3 "$1" 'SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID;'; }
tool() { (cd "$work" && wine "$folder/tamberlune-mots.exe" "$@" 2>&1 | tr -d '\r'); }
rows "$db" >"$work/before.txt"

# A stale journal: the program's start takes it away.
head -c 3000000 /dev/zero >"$db-journal"
(cd "$work" && exec wine "$folder/tamberlune.exe") &
app_pid=$!
main="$(wait_for_window "Tamberlune generator" 60)" || fail "the main window did not appear"
fermer_ends "$main" "$app_pid" "Fichiers > Fermer did not end the program"
app_pid=""
[[ ! -e "$db-journal" ]] || fail "the stale journal is still there after a start"
diff "$work/before.txt" <(rows "$db") >/dev/null || fail "the words changed"
echo "the stale journal went at the start, the words as they were"

# A hot journal of another list: one page, its first, with its checksum.
sqlite3 "$work/autre.mdb" "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY AUTOINCREMENT, Mot TEXT, IDType SMALLINT,
  Disponible BOOLEAN DEFAULT 1); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
  INSERT INTO tblMots (Mot, IDType) SELECT 'Autre' || i, 1 + i % 3 FROM n;"
python3 - "$work/autre.mdb" "$db-journal" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
page_size = struct.unpack(">H", data[16:18])[0]
page = data[:page_size]
start = 1234
checksum = start
i = page_size - 200
while i > 0:
    checksum = (checksum + page[i]) & 0xFFFFFFFF
    i -= 200
header = bytes.fromhex("d9d505f920a163d7") + struct.pack(">IIIII", 1, start, len(data) // page_size, 512, page_size)
journal = header.ljust(512, b"\0") + struct.pack(">I", 1) + page + struct.pack(">I", checksum)
open(sys.argv[2], "wb").write(journal)
PYTHON
cp "$db-journal" "$work/journal.bin"
said="$(tool lister nom)" || fail "lister failed: $said"
grep -q "n'appartient pas à cette liste" <<<"$said" || fail "the tool did not tell of the journal: $(head -n3 <<<"$said")"
[[ ! -e "$db-journal" ]] || fail "the other list's journal is still beside the word file"
aside=("$db"-journal.autre-liste-*)
[[ -f "${aside[0]}" ]] || fail "the other list's journal was not set aside: $(ls "$folder")"
cmp "$work/journal.bin" "${aside[0]}" || fail "the journal set aside is not the one found"
diff "$work/before.txt" <(rows "$db") >/dev/null || fail "the other list's journal was played into the word file"
echo "the other list's journal was set aside as $(basename "${aside[0]}"), the words as they were"
rm -f "$db"-journal.autre-liste-*

# A portable folder that cannot be written, and a list of the user's own.
if ! { mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder"; } 2>/dev/null; then
  echo "skipped: no read-only mount here"
  echo "PASS"
  exit 0
fi
trap 'wineserver -k 2>/dev/null || true; umount "$folder" 2>/dev/null || true; end_wine_check' EXIT
shown="$(tool chemin)"
own="$(winepath -u "$shown" 2>/dev/null)"
[[ "$own" != "$db" ]] || fail "a read-only portable folder still names its own BD.mdb"
mkdir -p "$(dirname "$own")"
sqlite3 "$own" "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY AUTOINCREMENT, Mot TEXT, IDType SMALLINT,
  Disponible BOOLEAN DEFAULT 1); INSERT INTO tblMots (Mot, IDType) VALUES ('Mien', 1), ('Sien', 1);"
said="$(tool lister nom)" || fail "lister failed: $said"
grep -q "la liste de mots ouverte est la vôtre" <<<"$said" || fail "nothing said of the list used: $said"
grep -qF "$(winepath -w "$db" 2>/dev/null)" <<<"$said" || fail "the list beside the program is not named: $said"
grep -qx $'1\tMien' <<<"$said" || fail "lister did not show the user's own list: $said"
said="$(tool lister nom)" || fail "lister failed: $said"
! grep -q "la liste de mots ouverte" <<<"$said" || fail "the notice came twice"
echo "a read-only portable copy uses the user's list, and said so once"
echo "PASS"
