#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own:
#  - installed silently (/S) into Program Files, with its Start menu entry
#    and its uninstaller;
#  - the installed program makes its word file from the installed starter
#    list, byte for byte, and a session runs as in e2e_wine.sh;
#  - uninstalled silently, it leaves the user's word file as it was, and
#    nothing else of its own.
#   installer_wine.sh <setup.exe> <starter BD.mdb>
set -euo pipefail
setup=$1
starter=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../xvfb_display.sh"
source "$here/wine_steps.sh"
source "$here/session.sh"

begin_work
trap 'end_clipboard; end_work; WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true' EXIT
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

# Under Wine the program's folder can be written (root runs it), so the
# program keeps its word file beside itself, made from the starter list.
[[ ! -e "$installed/bin/BD.mdb" ]] || fail "a BD.mdb was installed beside the program"
wine "$installed/bin/tamberlune-mots.exe" chemin >"$work/chemin.txt" 2>&1 || true
wait_for_word_file() { for _ in $(seq 100); do [[ -f "$1" ]] && return 0; sleep 0.2; done; return 1; }
(cd "$work" && exec wine "$installed/bin/tamberlune.exe") &
app_pid=$!
main="$(wait_for_window "Tamberlune generator" 60)" || fail "the installed program did not start"
wait_for_word_file "$installed/bin/BD.mdb" || fail "the installed program made no word file"
keys_to "$main" alt+f
sleep 0.5
xdotool key --clearmodifiers Return
wait_for_exit "$app_pid" 20 || fail "Fichiers > Fermer did not end the installed program"
reap
cmp "$starter" "$installed/bin/BD.mdb" || fail "the word file made from the starter list differs from it"
echo "the installed program made its word file from the starter list, byte for byte"

cp "$installed/bin/BD.mdb" "$work/before.mdb"
session "$installed/bin/tamberlune.exe" "$installed/bin/BD.mdb" "$work/before.mdb"
cp "$installed/bin/BD.mdb" "$work/words.mdb"

# Each user's own file, when the program's folder cannot be written, is
# left alone as well; one is made as the program would.
users_file="$drive/users/$(whoami)/AppData/Local/Tamberlune/BD.mdb"
mkdir -p "$(dirname "$users_file")"
cp "$work/words.mdb" "$users_file"

wine "$installed/desinstaller.exe" /S
wineserver --wait
for _ in $(seq 50); do [[ ! -e "$installed/desinstaller.exe" ]] && break; sleep 0.2; done
[[ ! -e "$shortcut" ]] || fail "the Start menu entry is still there"
left="$(cd "$installed" && find . -type f | sort)"
[[ "$left" == "./bin/BD.mdb" ]] || fail "the uninstaller left or took other files: $left"
cmp "$work/words.mdb" "$installed/bin/BD.mdb" || fail "the uninstaller changed the word file beside the program"
cmp "$work/words.mdb" "$users_file" || fail "the uninstaller changed the user's own word file"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlune' >/dev/null 2>&1; then
  fail "the installation is still listed"
fi
echo "uninstalled: every installed file went ($(wc -l <<<"$installed_files") files), the word files stayed as they were"
echo "PASS"
