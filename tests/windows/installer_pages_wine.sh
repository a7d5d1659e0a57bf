#!/usr/bin/env bash
# The Windows installer as a user goes through it, under Wine, in a Wine
# prefix of its own, each page kept as a picture in the folder given:
#  1. a first installation: welcome, licence, folder, files, the end; every
#     page's title is the setup's caption, « Installation de Tamberlune
#     1.00 », with nothing after it; « Lancer Tamberlune », left ticked,
#     starts the installed program, through the shell rather than as the
#     installer's own child (which has the installer's rights);
#  2. installing again while that program runs: the welcome page tells of
#     the earlier copy; once the folder is chosen, a box asks for the
#     program to be closed, and the installation goes on once it is;
#  3. the uninstaller's pages.
# The pictures are 01-bienvenue.png ... 14-desinstallation-fichiers.png.
#   installer_pages_wine.sh <setup.exe> <picture folder>
set -euo pipefail
setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
mkdir -p "$2"
shots="$(cd "$2" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../xvfb_display.sh"
source "$here/wine_steps.sh"

begin_work
# Wine's processes end before the prefix they run in goes.
trap 'WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true; end_work' EXIT
cp -a "$WINEPREFIX" "$work/wine"
export WINEPREFIX="$work/wine"
# A display of its own: no window left by another check is found by name.
start_display "$work"
installed="$WINEPREFIX/drive_c/Program Files/Tamberlune"
caption="Installation de Tamberlune 1.00"
uncaption="Désinstallation de Tamberlune 1.00"
rm -f "$shots"/*.png

# picture WINDOW: the window as it is drawn now.
picture() { xwd -id "$1" -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng 2>/dev/null || true; }

# page WINDOW NAME: waits for the window to show a page other than the last
# one kept, drawn to its end (alike in two pictures a second apart), checks
# its title and keeps it as NAME.png.
last=""
page() {
  local window=$1 name=$2 title=$3 now before=""
  for _ in $(seq 60); do
    now="$(picture "$window" | sha256sum)"
    if [[ "$now" == "$before" && "$now" != "$last" ]]; then
      last=$now
      picture "$window" >"$shots/$name.png"
      [[ "$(xdotool getwindowname "$window")" == "$title" ]] ||
        fail "the page $name is titled « $(xdotool getwindowname "$window") », not « $title »"
      echo "page $name: « $title »"
      return 0
    fi
    before=$now
    sleep 1
  done
  fail "the page $name did not show"
}

# installed_entry: waits for the installation's entry in the system's list
# of programs to be whole.
# With a file given, the uninstaller the entry names is to be newer than it.
installed_entry() {
  for _ in $(seq 120); do
    if [[ -n "${1:-}" && ! "$installed/desinstaller.exe" -nt "$1" ]]; then
      sleep 0.5
      continue
    fi
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlune' /v EstimatedSize \
      >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  return 1
}

# process_id NAME: the Windows process id of the program NAME (.exe) that
# runs; parent_id NAME: the id of the process that started it.
processes() {
  wine wmic process get Name,ParentProcessId,ProcessId 2>/dev/null | iconv -f UTF-16 -t UTF-8 | tr -d '\r'
}
process_id() { processes | awk -v name="$1" 'tolower($1) == tolower(name) { print $3; exit }'; }
parent_id() { processes | awk -v name="$1" 'tolower($1) == tolower(name) { print $2; exit }'; }

# next_button WINDOW: a click on the button at the pages' lower right but
# one (Suivant, Installer, Fermer, Désinstaller), where every page has it.
# (A click reaches it whatever has the keyboard's focus.)
next_button() { xdotool mousemove --window "$1" 360 311 click 1; }

# 1. The first installation, page by page.
(cd "$work" && exec wine "$setup") &
installer_pid=$!
window="$(wait_for_window "$caption" 60)" || fail "the installer did not show"
page "$window" 01-bienvenue "$caption"
next_button "$window"
page "$window" 02-licence "$caption"
next_button "$window"
page "$window" 03-dossier "$caption"
next_button "$window"
# The files page stays, once the files are in, until Suivant; the size in
# the uninstall entry is the last thing written.
installed_entry || fail "the installation did not end"
page "$window" 04-fichiers "$caption"
[[ -f "$installed/bin/tamberlune.exe" ]] || fail "the files were not installed"
next_button "$window"
page "$window" 05-fin "$caption"
setup_id="$(process_id "$(basename "$setup")")"
[[ -n "$setup_id" ]] || fail "the installer's process is not in the list: $(processes)"
next_button "$window"
main="$(wait_for_window "Tamberlune generator" 60)" || fail "« Lancer Tamberlune » did not start the program"
# The shell starts it, with the user's rights, not the installer with its
# own.
started_by="$(parent_id tamberlune.exe)"
[[ -n "$started_by" && "$started_by" != "$setup_id" ]] ||
  fail "the installer (process $setup_id) started the program itself (its parent: « $started_by »)"
wait_for_exit "$installer_pid" 20 || fail "the installer did not end"
echo "« Lancer Tamberlune » started the installed program, through the shell"

# 2. Again, over the copy whose program runs.
(cd "$work" && exec wine "$setup") &
installer_pid=$!
last=""
for _ in $(seq 600); do
  window="$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "the second installer did not show"
page "$window" 06-bienvenue-remplacement "$caption"
next_button "$window"
page "$window" 07-licence-remplacement "$caption"
next_button "$window"
page "$window" 08-dossier-remplacement "$caption"
next_button "$window"
box=""
for _ in $(seq 200); do
  box="$(xdotool search --onlyvisible --name "^Installation de Tamberlune" 2>/dev/null | grep -vx "$window" | head -n1 || true)"
  [[ -n "$box" ]] && break
  sleep 0.1
done
[[ -n "$box" ]] || fail "no box asked for the running program to be closed"
last=""
# A box has the installer's caption without the version.
page "$box" 09-programme-ouvert "Installation de Tamberlune"
[[ -f "$installed/bin/tamberlune.exe" ]] || fail "the earlier copy went while its program ran"
# The program closes as asked (WM_CLOSE, as from its window's close box).
wine taskkill /IM tamberlune.exe >/dev/null 2>&1 || true
for _ in $(seq 100); do [[ -z "$(visible "Tamberlune generator")" ]] && break; sleep 0.2; done
[[ -z "$(visible "Tamberlune generator")" ]] || fail "the program did not close"
touch "$work/before-retry"
sleep 1
# Réessayer (Retry), the box's first button.
xdotool mousemove --window "$box" 95 98 click 1
last=""
installed_entry "$work/before-retry" || fail "the installation over the earlier copy did not end"
page "$window" 10-fichiers-remplacement "$caption"
next_button "$window"
page "$window" 11-fin-remplacement "$caption"
# The end without starting the program: « Lancer Tamberlune » unticked
# (clicked where the page shows it).
xdotool mousemove --window "$window" 190 143 click 1
page "$window" 12-fin-sans-lancer "$caption"
next_button "$window"
wait_for_exit "$installer_pid" 20 || fail "the second installer did not end"
[[ -z "$(visible "Tamberlune generator")" ]] || fail "the program started though « Lancer Tamberlune » was unticked"
echo "installed over the running copy once it was closed"

# 3. The uninstaller's pages.
(cd "$work" && exec wine "$installed/desinstaller.exe") &
window="$(wait_for_window "$uncaption" 60)" || fail "the uninstaller did not show"
last=""
page "$window" 13-desinstallation "$uncaption"
next_button "$window"
page "$window" 14-desinstallation-fichiers "$uncaption"
[[ ! -e "$installed/bin/tamberlune.exe" ]] || fail "the uninstaller left the program"
next_button "$window"
echo "pictures of every page in $shots"
echo "PASS"
