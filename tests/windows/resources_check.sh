#!/usr/bin/env bash
# The resources of the Windows program, read back from the built file with
# icoutils' wrestool: its icon holds every size from 16 to 256 pixels, and
# its version block, in French, gives file and product version "1.00" and
# product and internal name "Tamberlune".
#   resources_check.sh <tamberlune.exe>
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

listing="$(wrestool -l "$program")"
echo "$listing"
grep -q -- '--type=14 .*--language=1036' <<<"$listing" || fail "no French icon group"
grep -q -- '--type=16 --name=1 --language=1036' <<<"$listing" || fail "no French version block"

wrestool -x -t 14 "$program" >"$work/icon.ico"
sizes="$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')"
[[ "$sizes" == "16 24 32 48 64 128 256 " ]] || fail "the icon's sizes are $sizes"
echo "icon sizes: $sizes"

# The version block's texts are UTF-16: each key, then its value.
wrestool -x --raw -t 16 "$program" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' >"$work/version.txt"
# Each key follows its record's binary length fields on its line.
value() { awk -v key="$1" 'found && length($0) { print; exit } index($0, key) && substr($0, length($0) - length(key) + 1) == key { found = 1 }' "$work/version.txt"; }
for entry in "FileVersion=1.00" "ProductVersion=1.00" "ProductName=Tamberlune" "InternalName=Tamberlune"; do
  key=${entry%%=*}
  want=${entry#*=}
  got="$(value "$key")"
  [[ "$got" == "$want" ]] || fail "$key is \"$got\", not \"$want\""
  echo "$key: $got"
done
grep -a -q "040C04B0$" "$work/version.txt" || fail "the version texts are not marked French (040C, Unicode)"
echo "PASS"
