#!/usr/bin/env bash
# Runs one Qt Test program of the Windows build under Wine, and shows its
# report. Under Wine a test program writes nothing into a pipe, so the
# report goes to a file (-o file,txt). A run that leaves no totals, or
# passes nothing, fails: no test passes without having run.
#   wine_test.sh <test.exe> [test arguments...]
set -uo pipefail
program=$1
shift
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
# Wine keeps the Unix QT_ variables from Windows programs, which would get
# the host's Qt settings; it hands them WINEQT_ ones as QT_ ones instead.
while IFS='=' read -r name _; do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
# Wine's drive Z: is the root of the Unix tree.
report="Z:${folder//\//\\}\\report.txt"
wine "$program" "$@" -o "$report,txt" </dev/null
status=$?
cat "$folder/report.txt" 2>/dev/null
totals="$(grep -a '^Totals: ' "$folder/report.txt" 2>/dev/null)"
if [[ -z "$totals" ]]; then
  echo "FAIL! the test program ended (status $status) without its totals"
  exit 1
fi
# Counted whole: `grep -q` would stop at the first, and with pipefail the
# first grep, cut off while it still writes, would fail the check by chance.
passed="$(grep -a '^PASS   : ' "$folder/report.txt" | grep -cv '::\(initTestCase\|cleanupTestCase\)()')"
if [[ "${passed:-0}" -eq 0 ]]; then
  echo "FAIL! no test function passed"
  exit 1
fi
exit "$status"
