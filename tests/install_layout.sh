#!/usr/bin/env bash
# An installation to a prefix of any name (cmake --install --prefix):
# nothing but the programs in its binaries folder, the starter list in the
# data folder and in the install manifest, a desktop entry whose Exec names
# this prefix and that desktop-file-validate accepts, every icon size, a
# metainfo file that appstreamcli validate accepts; the installed tool keeps
# the words in the user's data folder, never in bin/ (even a writable one),
# and moves there once a word file an older version left in bin/; and an
# uninstall by the manifest leaves no file behind.
#   install_layout.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The user's data folder, for every run of an installed program here.
export XDG_DATA_HOME="$work/données"
user_file="$XDG_DATA_HOME/tamberlune/BD.mdb"

prefix="$work/mon préfixe \$HOME"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }
manifest="$build/install_manifest.txt"

[[ "$(ls "$prefix/bin" | tr '\n' ' ')" == "tamberlune tamberlune-mots " ]] || fail "bin holds: $(ls "$prefix/bin")"
grep -qxF "$prefix/share/tamberlune/depart/BD.mdb" "$manifest" || fail "the starter list is not in the manifest"
[[ "$(head -c 15 "$prefix/share/tamberlune/depart/BD.mdb")" == "SQLite format 3" ]] || fail "the starter list is no word file"

entry="$prefix/share/applications/tamberlune.desktop"
grep -qxF "$entry" "$manifest" || fail "the desktop entry is not in the manifest"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
exec_line="$(grep '^Exec=' "$entry")"
expected="Exec=\"${prefix//\$/\\\\\$}/bin/tamberlune\""
[[ "$exec_line" == "$expected" ]] || fail "$exec_line, expected $expected"
grep -qx 'Categories=Education;Languages;' "$entry" || fail "categories"
grep -q '^Keywords=.*mots' "$entry" || fail "no French keywords"

for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tamberlune.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$icon")"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/tamberlune.svg" || fail "no scalable icon"
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml || fail "appstreamcli refused the metainfo"
for page in tamberlune tamberlune-mots; do
  grep -q '^\.SH NOM' <<<"$(zcat "$prefix/share/man/man1/$page.1.gz")" || fail "no manual page for $page"
done
[[ "$(cd "$prefix/share/man" && find . -type f | wc -l)" == 2 ]] || fail "the manual pages are: $(cd "$prefix/share/man" && find . -type f)"

# Moved to a folder whose name is not UTF-8, the installation still finds
# its own folder, and from it the starter list. The binaries folder is
# writable here, and still the word file is the user's own.
odd="$work/$(printf 'pr\xe9fixe\xff')"
cp -a "$prefix" "$odd"
"$odd/bin/tamberlune-mots" exporter - >"$work/odd.txt" || fail "the tool failed in a folder named in bytes"
(( $(grep -c $'^[123]\t' "$work/odd.txt") > 400 )) || fail "the starter list was not found from that folder"
cmp -s "$user_file" "$odd/share/tamberlune/depart/BD.mdb" || fail "no word file made in the user's data folder"
[[ "$("$odd/bin/tamberlune-mots" chemin)" == "$user_file" ]] || fail "the tool names another file"
[[ -z "$(find "$odd/bin" -name 'BD.mdb*')" ]] || fail "a word file in the binaries folder: $(ls "$odd/bin")"

# A word file an older version left in bin/ is moved to the user's data
# folder once, with a word of it, when that folder has none yet.
rm -f "$user_file"
printf '1\tAncien\n' | "$odd/bin/tamberlune-mots" remplacer - >/dev/null 2>&1 || fail "no list made for the move"
mv "$user_file" "$odd/bin/BD.mdb"
former_sum="$(sha1sum <"$odd/bin/BD.mdb")"
"$odd/bin/tamberlune-mots" lister >"$work/moved.txt" 2>"$work/moved.err" || fail "the tool failed to move the file"
grep -q "maintenant dans votre dossier de données" "$work/moved.err" || fail "no word of the move: $(cat "$work/moved.err")"
[[ "$(cat "$work/moved.txt")" == $'1\tAncien' ]] || fail "the moved list is not the old one: $(cat "$work/moved.txt")"
[[ ! -e "$odd/bin/BD.mdb" && "$(sha1sum <"$user_file")" == "$former_sum" ]] || fail "the file was not moved whole"
"$odd/bin/tamberlune-mots" lister >/dev/null 2>"$work/again.err" || fail "the tool failed after the move"
[[ ! -s "$work/again.err" ]] || fail "the move was told twice: $(cat "$work/again.err")"

# A file name that is not UTF-8 is refused, not turned into another name.
set +e
"$odd/bin/tamberlune-mots" exporter "$work/$(printf 'sortie-\xe9.txt')" 2>"$work/odd-name.err"
code=$?
set -e
[[ $code -eq 1 ]] || fail "a name that is not UTF-8 gave exit code $code"
grep -q "pas écrit en UTF-8" "$work/odd-name.err" || fail "no word of the name that is not UTF-8: $(cat "$work/odd-name.err")"
[[ -z "$(find "$work" -maxdepth 1 -name 'sortie-*')" ]] || fail "a file was written under another name"

# A prefix whose name needs no quoting has Exec written plainly.
plain="$work/plain"
cmake --install "$build" --prefix "$plain" >/dev/null
grep -qx "Exec=$plain/bin/tamberlune" "$plain/share/applications/tamberlune.desktop" || fail "plain Exec"

# Uninstalling by the manifest removes every file.
while IFS= read -r installed || [[ -n "$installed" ]]; do rm -f -- "$installed"; done <"$manifest"
[[ -z "$(find "$plain" -type f)" ]] || fail "left after uninstall: $(find "$plain" -type f)"
echo "PASS"
