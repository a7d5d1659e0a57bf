#!/usr/bin/env bash
# The Debian package as a user meets it:
#  - dpkg-buildpackage -us -uc -b, on a fresh copy of the source tree, makes
#    tamberlune_1.00-1_amd64.deb and its debug symbols package, and lintian
#    finds nothing in the .changes, not even at its pedantic and
#    informational levels; both programs are built with Debian's hardening
#    (fortified functions, stack protector, relro, bindnow), given by
#    debhelper alone, and carry no compiler notes (.comment); one manual
#    page per program;
#  - unpacked into a staging root, nothing of it is writable by a user;
#  - run there by an ordinary user in a real X server (Xvfb), Générer works
#    and an added word lands in that user's own file ($XDG_DATA_HOME); the
#    word-list tool refuses while the program has the file open, and then
#    writes the list out;
#  - a second user gets a file of their own, without the first one's words,
#    and converts an Access word list into it with the installed tool.
#  (The word-list tool's lister reads the file while the program is open.)
#   deb_package.sh <source folder>
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: run as the superuser, to run the package as two other users" >&2
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "skipped: no setpriv, to run the package as two other users" >&2
  exit 77
fi

begin_work
chmod 755 "$work"

# 1. The package, from a fresh copy of the source tree (the files git
# tracks, as they are now), as a Debian builder makes it.
source_copy="$work/source/tamberlune-1.00"
mkdir -p "$source_copy"
git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp --parents -t "$source_copy")
jobs=$(($(nproc) < 4 ? $(nproc) : 4))
(cd "$source_copy" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb="$work/source/tamberlune_1.00-1_amd64.deb"
changes="$work/source/tamberlune_1.00-1_amd64.changes"
for file in "$deb" "$work/source/tamberlune-dbgsym_1.00-1_amd64.deb" "$changes"; do
  [[ -f "$file" ]] || fail "dpkg-buildpackage made no $(basename "$file"): $(ls "$work/source")"
done
# The flags are debhelper's alone: the build added no hardening of its own.
! grep -q '^-- Hardening:' "$work/build.log" || fail "the package build added its own hardening flags"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 qt6-translations-l10n libsqlite3-0; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done
# Access files are read by the program's own reader: libmdb is for the tests.
[[ "$depends" != *libmdb* ]] || fail "Depends names libmdb"
levels=(-I --pedantic --fail-on error,warning,info,pedantic)
if ! lintian "${levels[@]}" "$changes" >"$work/lintian.log" 2>"$work/lintian.err" || [[ -s "$work/lintian.log" ]]; then
  cat "$work/lintian.log" "$work/lintian.err" >&2
  fail "lintian ${levels[*]} has something to say about the .changes, or could not check it"
fi
echo "lintian ${levels[*]} on the .changes: clean"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for program in tamberlune tamberlune-mots; do
  # (Read whole first: grep -q would end the pipe before readelf.)
  elf="$(readelf -d -lW -SW --dyn-syms "$root/usr/bin/$program")"
  [[ "$elf" != *libmdb* ]] || fail "$program links libmdb"
  grep -q 'FLAGS.*BIND_NOW' <<<"$elf" || fail "$program is not bound at start (bindnow)"
  grep -q 'GNU_RELRO' <<<"$elf" || fail "$program has no read-only relocations (relro)"
  grep -q ' __stack_chk_fail@' <<<"$elf" || fail "$program has no stack protector"
  grep -Eq ' __[a-z]+_chk@' <<<"$elf" || fail "$program uses no fortified function"
  ! grep -q ' \.comment ' <<<"$elf" || fail "$program keeps its .comment section"
done
echo "hardened, and without .comment"
# One manual page per program, where every reader's man finds it.
[[ "$(cd "$root/usr/share/man" && find . -type f | sort | tr '\n' ' ')" == "./man1/tamberlune-mots.1.gz ./man1/tamberlune.1.gz " ]] ||
  fail "the manual pages are: $(cd "$root/usr/share/man" && find . -type f)"

[[ -x "$root/usr/bin/tamberlune" && -x "$root/usr/bin/tamberlune-mots" ]] || fail "programs missing"
[[ -f "$root/usr/share/tamberlune/depart/BD.mdb" ]] || fail "starter list missing"
[[ -z "$(find "$root/usr/bin" -name 'BD.mdb*')" ]] || fail "a word file in the binaries folder"
desktop-file-validate "$root/usr/share/applications/tamberlune.desktop" || fail "desktop entry invalid"
grep -qx "Exec=/usr/bin/tamberlune" "$root/usr/share/applications/tamberlune.desktop" || fail "Exec is not /usr/bin/tamberlune"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null || fail "metainfo invalid"
starter_sum="$(sha1sum <"$root/usr/share/tamberlune/depart/BD.mdb")"

# 2. A display of our own.
start_display "$work"
display="$DISPLAY"

# The command line that runs a program as user <uid> with home <home>, in
# the array user_command.
as_user_command() {
  user_command=(setpriv --reuid="$1" --regid="$1" --clear-groups
    env -i PATH=/usr/bin:/bin HOME="$2" XDG_DATA_HOME="$2/.local/share" XDG_RUNTIME_DIR="$2/run"
    DISPLAY="$display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8)
}
as_user() {  # uid, home, command...
  as_user_command "$1" "$2"
  shift 2
  "${user_command[@]}" "$@"
}

new_home() {  # uid, folder
  mkdir -p "$2/run"
  chmod 700 "$2/run"
  chown -R "$1:$1" "$2"
}

# What a word file holds, read from a copy (the engine would otherwise
# make files of the superuser beside the user's).
query() {  # file, sql
  local copy="$work/copy.mdb"
  rm -f "$copy" "$copy-wal" "$copy-shm"
  cp "$1" "$copy"
  [[ -f "$1-wal" ]] && cp "$1-wal" "$copy-wal"
  sqlite3 "$copy" "$2"
}

user_a=65534
user_b=65533
home_a="$work/alice"
home_b="$work/bruno"
new_home "$user_a" "$home_a"
new_home "$user_b" "$home_b"
file_a="$home_a/.local/share/tamberlune/BD.mdb"
file_b="$home_b/.local/share/tamberlune/BD.mdb"

# 3. The first user: Générer, then a new word.
as_user_command "$user_a" "$home_a"
(cd / && exec "${user_command[@]}" "$root/usr/bin/tamberlune") &
app_pid=$!
main_window="$(wait_for_window "Tamberlune generator" 20)" || fail "the main window did not appear for the first user"
[[ -f "$file_a" ]] || fail "no word file of the first user"
[[ "$(stat -c %u "$file_a")" == "$user_a" ]] || fail "the word file is not the user's"
xdotool windowfocus --sync "$main_window" || true
sleep 0.3
xdotool key --clearmodifiers Return
sleep 1
[[ -n "$(visible "Tamberlune generator")" ]] || fail "the main window went away after Générer"
[[ -z "$(visible "Erreur")" ]] || fail "an error box after Générer"
used="$(query "$file_a" "SELECT COUNT(*) FROM tblMots WHERE Disponible = 0")"
[[ "$used" == 10 ]] || fail "Générer marked $used words used instead of 10"
echo "Générer drew 10 words"

# The tool refuses while the program has the file open.
set +e
as_user "$user_a" "$home_a" "$root/usr/bin/tamberlune-mots" restaurer >"$work/tool.out" 2>"$work/tool.err"
status=$?
set -e
cat "$work/tool.err"
[[ $status -eq 2 ]] || fail "the tool ended with $status while the program had the file open"
grep -q "ouvert par Tamberlune" "$work/tool.err" || fail "the tool did not say why"
# Reading it goes on meanwhile.
as_user "$user_a" "$home_a" "$root/usr/bin/tamberlune-mots" lister nom >"$work/nouns.txt" \
  || fail "lister failed while the program had the file open"
(( $(grep -c $'^1\t' "$work/nouns.txt") > 400 )) || fail "lister gave $(wc -l <"$work/nouns.txt") nouns"

# A second copy of the program shares the file with the first.
(cd / && exec "${user_command[@]}" "$root/usr/bin/tamberlune") &
second_pid=$!
for _ in $(seq 200); do
  (( $(xdotool search --onlyvisible --name '^Tamberlune generator$' 2>/dev/null | wc -l) >= 2 )) && break
  kill -0 "$second_pid" 2>/dev/null || fail "the second copy ended"
  sleep 0.1
done
(( $(xdotool search --onlyvisible --name '^Tamberlune generator$' | wc -l) == 2 )) || fail "no second window"
[[ -z "$(visible "Erreur")" ]] || fail "an error box for the second copy"
kill "$second_pid"
wait "$second_pid" 2>/dev/null || true
echo "a second copy opened the same file"

xdotool windowfocus --sync "$main_window" || true
sleep 0.3
xdotool key --clearmodifiers alt+o
sleep 0.5
xdotool key --clearmodifiers Return
manager="$(wait_for_window "Gestion des mots de la base de données" 10)" || fail "the word management window did not appear"
xdotool windowfocus --sync "$manager" || true
sleep 0.3
xdotool type --delay 30 "xylophone"
xdotool key --clearmodifiers Return
sleep 1
# Fermer, at (5280, 4440) twips, 1455 by 375, in a client area of 6795 by
# 5115 twips: its middle, in the window's own scale (it follows the font).
eval "$(xdotool getwindowgeometry --shell "$manager")"
xdotool mousemove --window "$manager" $((WIDTH * 6007 / 6795)) $((HEIGHT * 4627 / 5115)) click 1
sleep 0.5
[[ -z "$(visible "Gestion des mots de la base de données")" ]] || fail "the word management window stayed open"
[[ "$(query "$file_a" "SELECT COUNT(*) FROM tblMots WHERE Mot = 'Xylophone' AND IDType = 1")" == 1 ]] \
  || fail "the added word is not in the first user's file"
echo "the added word is in $file_a"
xdotool windowfocus --sync "$main_window" || true
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers Return
wait_for_exit "$app_pid" 10 || fail "Fichiers > Fermer did not end the program"
app_pid=""

# Once the program is closed, the tool works on the same file.
as_user "$user_a" "$home_a" "$root/usr/bin/tamberlune-mots" exporter - >"$work/export.txt" || fail "export failed"
grep -qx "1	Xylophone" "$work/export.txt" || fail "the export lacks the added word"
[[ "$(as_user "$user_a" "$home_a" "$root/usr/bin/tamberlune-mots" chemin)" == "$file_a" ]] || fail "the tool names another file"

# 4. The second user has a file of their own.
as_user_command "$user_b" "$home_b"
(cd / && exec "${user_command[@]}" "$root/usr/bin/tamberlune") &
app_pid=$!
main_window="$(wait_for_window "Tamberlune generator" 20)" || fail "the main window did not appear for the second user"
[[ -f "$file_b" ]] || fail "no word file of the second user"
[[ "$(query "$file_b" "SELECT COUNT(*) FROM tblMots WHERE Mot = 'Xylophone'")" == 0 ]] \
  || fail "the second user sees the first user's word"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "the second user's file $file_b has not the first user's word"

# 5. The second user takes the words of an Access list, with the tool.
cp "$(dirname "${BASH_SOURCE[0]}")/fixtures/access/access2000_words.mdb" "$home_b/ancien.mdb"
chown "$user_b:$user_b" "$home_b/ancien.mdb"
as_user "$user_b" "$home_b" "$root/usr/bin/tamberlune-mots" convertir "$home_b/ancien.mdb" >"$work/convert.out" \
  || fail "the tool did not convert the Access list"
cat "$work/convert.out"
[[ "$(query "$file_b" "SELECT Mot FROM tblMots WHERE ID = 2")" == "Éléphant" ]] || fail "the Access words are not in the file"
[[ -f "$file_b.sauvegarde-1" ]] || fail "the previous list was not kept"

[[ "$(sha1sum <"$root/usr/share/tamberlune/depart/BD.mdb")" == "$starter_sum" ]] || fail "the starter list changed"
[[ -z "$(find "$root" -newer "$deb" -not -type d)" ]] || fail "files changed in the installed tree"
echo "PASS"
