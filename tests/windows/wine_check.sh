# Sourced first by each check of the Windows program under Wine that shows
# its windows: $here (this folder), the display's and the
# clipboard's helpers (../xvfb_display.sh, wine_steps.sh), and a work
# folder in $work that goes at the end of the script, with the clipboard,
# the display and the program started. A script with more to end sets its
# own trap on EXIT and calls end_wine_check from it.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../xvfb_display.sh"
source "$here/wine_steps.sh"

end_wine_check() {
  end_clipboard
  end_work
}

begin_work
trap end_wine_check EXIT
