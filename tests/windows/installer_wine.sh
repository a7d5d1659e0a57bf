#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own:
#  - installed silently (/S) into Program Files, with its Start menu entry
#    and its uninstaller;
#  - the installed program makes the user's word file,
#    %LOCALAPPDATA%\Tamberlune\BD.mdb, from the installed starter list,
#    byte for byte, and a session runs on it as in e2e_wine.sh;
#  - uninstalled silently, it takes every file it installed, and leaves the
#    user's word file as it was.
#   installer_wine.sh <setup.exe> <starter BD.mdb>
set -euo pipefail
setup=$1
starter=$2
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.sh"
source "$here/session.sh"
trap 'end_wine_check; WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true' EXIT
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
keys_to "$main" alt+f
sleep 0.5
xdotool key --clearmodifiers Return
wait_for_exit "$app_pid" 20 || fail "Fichiers > Fermer did not end the installed program"
reap
cmp "$starter" "$users_file" || fail "the word file made from the starter list differs from it"
[[ ! -e "$installed/bin/BD.mdb" ]] || fail "the installed program made a word file beside itself"
echo "the installed program made %LOCALAPPDATA%\Tamberlune\BD.mdb from the starter list, byte for byte"

cp "$users_file" "$work/before.mdb"
session "$installed/bin/tamberlune.exe" "$users_file" "$work/before.mdb"
cp "$users_file" "$work/words.mdb"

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
