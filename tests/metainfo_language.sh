#!/usr/bin/env bash
# The metainfo says which of its texts are French: every summary, paragraph,
# caption, keyword and name written in French carries xml:lang="fr", and
# the texts without it (those software centres show by default) are
# English. A button's caption quoted in English text (“Générer”) stays as
# the window shows it.
#   metainfo_language.sh <metainfo file>
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
awk '
  match($0, /<(summary|p|caption|keyword|developer_name)( [^>]*)?>/) {
    tag = substr($0, RSTART, RLENGTH)
    french = index(tag, "xml:lang=\"fr\"") > 0
    if (french) { split(substr(tag, 2), name, /[ >]/); fr[name[1]] = 1 }
    inside = 1
  }
  inside {
    text = $0
    gsub(/<[^>]*>/, " ", text)
    gsub(/“[^”]*”/, " ", text)
    if (!french && text ~ /(^| )(le|la|les|des|une|un|et|de|du|au|mots|phrase|hasard|vocabulaire|français)( |,|\.|$)|[«»éèàçêô]/) {
      print FILENAME ":" NR ": French text without xml:lang=\"fr\": " $0
      bad = 1
    }
  }
  /<\/(summary|p|caption|keyword|developer_name)>/ { inside = 0 }
  END {
    if (!("summary" in fr) || !("p" in fr)) { print "no French summary or description"; bad = 1 }
    exit bad
  }
' "$1" || fail "the metainfo does not mark its French texts"
echo "PASS"
