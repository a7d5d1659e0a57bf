#!/usr/bin/env bash
# The manual pages as a reader meets them, at every terminal width from 40
# to 120 columns:
#  - no name or path (a program, a command, a file, a folder, a table) is
#    cut at the end of a line, by hyphenation or at its own hyphen;
#  - the SYNOPSIS of tamberlune-mots names every command and option that
#    the tool's help lists, and each option works;
#  - menu paths are written with one arrow, « › », in the pages and the
#    README.
#   man_pages.sh <source folder> <tamberlune-mots>
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
tool="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v groff >/dev/null || { echo "skipped: no groff" >&2; exit 77; }
hyphen=$'\u2010'

render() {  # page, width
  groff -k -man -Tutf8 -rLL="$2n" -P-cbou "$1" 2>/dev/null
}

# The names: every word set in bold or italics by the page's macros (but
# those tied to others by unbreakable spaces, which no line can cut).
names() {  # page
  grep -E '^\.(B|I|BR|IR|RB|RI|BI|IB) ' "$1" | sed -E 's/^\.[A-Z]+ //; s/\\%//g; s/\\-/-/g; s/"//g' \
    | tr ' ' '\n' | grep -v '\\~' | sed -E 's/^[«({<]+//; s/[»)},;.:]+$//' | awk 'length($0) >= 4' | sort -u
}

for page in "$source_dir"/man/*.1; do
  mapfile -t page_names < <(names "$page")
  ((${#page_names[@]} >= 5)) || fail "$(basename "$page"): too few names found"
  for width in $(seq 40 120); do
    mapfile -t lines < <(render "$page" "$width")
    for ((i = 0; i + 1 < ${#lines[@]}; i++)); do
      line="${lines[i]}"
      [[ "$line" == *[!\ ]"$hyphen" || "$line" == *[!\ ]- ]] || continue
      tail="${line##* }"
      tail="${tail%"$hyphen"}"
      tail="${tail%-}"
      tail="${tail##*[«(<]}"
      next="${lines[i + 1]#"${lines[i + 1]%%[! ]*}"}"
      head="${next%% *}"
      for name in "${page_names[@]}"; do
        if ((${#tail} < ${#name})) && [[ "$tail$head" == "$name"* || "$tail-$head" == "$name"* ]] && [[ "$name" == "$tail"* ]]; then
          fail "$(basename "$page") at $width columns cuts « $name »: « $line » / « $next »"
        fi
      done
    done
  done
done
echo "no name or path cut in the pages"

# The SYNOPSIS against the tool's own help.
help="$("$tool" --aide)"
synopsis="$(render "$source_dir/man/tamberlune-mots.1" 200 | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p')"
mapfile -t commands < <(sed -n '/^Commandes/,/^$/p' <<<"$help" | grep -E '^  [a-z]' | awk '{print $1}')
mapfile -t options < <(grep -oE '(^|[ ,])--?[a-z]+' <<<"$help" | tr -d ' ,' | sort -u)
((${#commands[@]} >= 5)) || fail "the help lists ${#commands[@]} commands"
((${#options[@]} >= 4)) || fail "the help lists ${#options[@]} options: ${options[*]}"
for word in "${commands[@]}" "${options[@]}"; do
  grep -qE "(^|[ {|])$word([ }|]|\$)" <<<"$synopsis" || fail "the SYNOPSIS lacks « $word »"
done
for option in "${options[@]}"; do
  "$tool" "$option" >/dev/null || fail "tamberlune-mots $option failed"
done
echo "the SYNOPSIS names ${commands[*]} ${options[*]}"

# One arrow for menu paths.
for file in "$source_dir"/README.md "$source_dir"/man/*.1; do
  if grep -nE '→|\\\[->\]|\\\[rA\]|\\\[ra\]' "$file"; then
    fail "$(basename "$file") writes a menu path with another arrow than ›"
  fi
done
echo "PASS"
