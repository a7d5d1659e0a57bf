#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own:
#  - installed silently (/S) into Program Files, with its Start menu entry
#    and its uninstaller;
#  - the installed program makes the user's word file,
#    %LOCALAPPDATA%\Tamberlune\BD.mdb, from the installed starter list,
#    byte for byte, and a session runs on it as in e2e_wine.sh;
#  - the uninstall entry tells the installation's size, the Start menu entry
#    starts the program in its own folder;
#  - installed again over the copy while its program runs, it ends with
#    status 2 and changes nothing; once the program is closed, it replaces
#    the copy in place, leaving the user's word file as it was;
#  - uninstalled silently, it takes every file it installed, and leaves the
#    user's word file as it was.
#   installer_wine.sh <setup.exe> <starter BD.mdb>
set -euo pipefail
setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
starter=$2
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.sh"
source "$here/session.sh"
# Wine's processes end before the prefix they run in goes.
trap 'WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true; end_wine_check' EXIT
# A copy of the prefix: what the installer writes goes with the work folder.
cp -a "$WINEPREFIX" "$work/wine"
export WINEPREFIX="$work/wine"
drive="$WINEPREFIX/drive_c"
installed="$drive/Program Files/Tamberlune"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tamberlune.lnk"

wine "$setup" /S
wineserver --wait
[[ -f "$installed/bin/tamberlune.exe" ]] || fail "tamberlune.exe is not in Program Files\\Tamberlune\\bin"
[[ -f "$installed/bin/tamberlune-mots.exe" ]] || fail "tamberlune-mots.exe is not installed"
cmp "$starter" "$installed/share/tamberlune/depart/BD.mdb" || fail "the installed starter list is not the starter"
[[ -f "$installed/desinstaller.exe" ]] || fail "no uninstaller"
[[ -f "$shortcut" ]] || fail "no Start menu entry"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlune' /v DisplayVersion 2>/dev/null |
  grep -q "1.00" || fail "the installation is not listed with its version"
installed_files="$(cd "$installed" && find . -type f | sort)"
echo "installed into Program Files\\Tamberlune"

# An installed program keeps each user's words in the user's own folder,
# %LOCALAPPDATA%\Tamberlune\BD.mdb, made from the installed starter list.
users_file="$drive/users/$(whoami)/AppData/Local/Tamberlune/BD.mdb"
[[ ! -e "$users_file" ]] || fail "a word file is in the user's folder before the first start"
(cd "$work" && exec wine "$installed/bin/tamberlune.exe") &
app_pid=$!
main="$(wait_for_window "Tamberlune generator" 60)" || fail "the installed program did not start"
[[ -f "$users_file" ]] || fail "the installed program made no word file in %LOCALAPPDATA%\Tamberlune"
fermer_ends "$main" "$app_pid" "Fichiers > Fermer did not end the installed program"
cmp "$starter" "$users_file" || fail "the word file made from the starter list differs from it"
[[ ! -e "$installed/bin/BD.mdb" ]] || fail "the installed program made a word file beside itself"
echo "the installed program made %LOCALAPPDATA%\Tamberlune\BD.mdb from the starter list, byte for byte"

cp "$users_file" "$work/before.mdb"
session "$installed/bin/tamberlune.exe" "$users_file" "$work/before.mdb"
cp "$users_file" "$work/words.mdb"

# The uninstall entry tells the size the installation takes, in KiB.
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlune'
size="$(wine reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '$1 == "EstimatedSize" { print $3 }')"
[[ -n "$size" ]] || fail "the uninstall entry has no EstimatedSize"
size=$((size))
on_disk="$(du -sk --apparent-size "$installed" | cut -f1)"
((size > on_disk * 9 / 10 && size < on_disk * 11 / 10)) || fail "EstimatedSize is $size KiB, the installation $on_disk KiB"
echo "EstimatedSize: $size KiB (the folder holds $on_disk KiB)"
# The Start menu entry starts the program in its own folder.
targets="$(strings -el "$shortcut")"
grep -q 'C:\\Program Files\\Tamberlune\\bin$' <<<"$targets" ||
  fail "the Start menu entry does not start in Program Files\Tamberlune\bin: $targets"
! grep -q depart <<<"$targets" || fail "the Start menu entry starts in the starter's folder"
echo "the Start menu entry starts in Program Files\Tamberlune\bin"

# Installing over the installed copy while its program runs ends, with
# status 2, and changes nothing; once the program is closed, it replaces
# the copy in place, and the user's words stay as they are.
(cd "$work" && exec wine "$installed/bin/tamberlune.exe") &
app_pid=$!
main="$(wait_for_window "Tamberlune generator" 60)" || fail "the installed program did not start again"
set +e
wine "$setup" /S
status=$?
set -e
[[ $status -eq 2 ]] || fail "installing over the running program ended with status $status, not 2"
[[ "$(cd "$installed" && find . -type f | sort)" == "$installed_files" ]] || fail "the refused installation changed the files"
fermer_ends "$main" "$app_pid" "Fichiers > Fermer did not end the installed program"
app_pid=""
echo "installing over the running program was refused, and changed nothing"
# A starter list changed since shows the copy's files replaced.
printf 'changed' >>"$installed/share/tamberlune/depart/BD.mdb"
touch "$work/before-second"
sleep 1
wine "$setup" /S
wineserver --wait
[[ "$installed/desinstaller.exe" -nt "$work/before-second" ]] || fail "the second installation wrote no uninstaller"
cmp "$starter" "$installed/share/tamberlune/depart/BD.mdb" || fail "the second installation did not replace the copy's files"
[[ "$(cd "$installed" && find . -type f | sort)" == "$installed_files" ]] ||
  fail "installed over itself, the copy's files differ: $(diff <(echo "$installed_files") <(cd "$installed" && find . -type f | sort))"
cmp "$work/words.mdb" "$users_file" || fail "installing over the copy changed the user's word file"
[[ -f "$shortcut" ]] || fail "no Start menu entry after installing over the copy"
wine reg query "$key" /v EstimatedSize >/dev/null 2>&1 || fail "the uninstall entry went with the earlier copy"
echo "installed over the earlier copy in place; the user's word file is as it was"

wine "$installed/desinstaller.exe" /S
wineserver --wait
for _ in $(seq 50); do [[ ! -e "$installed/desinstaller.exe" ]] && break; sleep 0.2; done
[[ ! -e "$shortcut" ]] || fail "the Start menu entry is still there"
[[ ! -e "$installed" ]] || fail "the uninstaller left files: $(cd "$installed" && find . | sort)"
cmp "$work/words.mdb" "$users_file" || fail "the uninstaller changed the user's own word file"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlune' >/dev/null 2>&1; then
  fail "the installation is still listed"
fi
echo "uninstalled: every installed file went ($(wc -l <<<"$installed_files") files), the user's word file stayed as it was"
echo "PASS"
