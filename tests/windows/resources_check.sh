#!/usr/bin/env bash
# The resources of the Windows programs, read back from the built files
# with icoutils' wrestool. Each program has:
#  - its icon, holding every size from 16 to 256 pixels;
#  - its version block, in French, with file and product version "1.00",
#    product name "Tamberlune", its own internal and original file names;
#  - its manifest, in no language (where the system looks for it): made
#    for Windows 10 and 11, per-monitor DPI aware (version 2, as Qt sets it),
#    the UTF-8 code page, long paths, run as the user who starts it.
#   resources_check.sh <tamberlune.exe> <tamberlune-mots.exe>
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# check PROGRAM INTERNAL_NAME
check() {
  local program=$1 internal=$2 listing sizes
  echo "== $(basename "$program")"
  listing="$(wrestool -l "$program")"
  echo "$listing"
  grep -q -- '--type=14 .*--language=1036' <<<"$listing" || fail "$program: no French icon group"
  grep -q -- '--type=16 --name=1 --language=1036' <<<"$listing" || fail "$program: no French version block"
  grep -q -- '--type=24 --name=1 --language=0 ' <<<"$listing" || fail "$program: no manifest (resource 1, no language)"

  wrestool -x -t 14 "$program" >"$work/icon.ico"
  sizes="$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')"
  [[ "$sizes" == "16 24 32 48 64 128 256 " ]] || fail "$program: the icon's sizes are $sizes"
  echo "icon sizes: $sizes"

  # The version block's texts are UTF-16: each key, then its value.
  wrestool -x --raw -t 16 "$program" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' >"$work/version.txt"
  # Each key follows its record's binary length fields on its line.
  value() { awk -v key="$1" 'found && length($0) { print; exit } index($0, key) && substr($0, length($0) - length(key) + 1) == key { found = 1 }' "$work/version.txt"; }
  local entry key want got
  for entry in "FileVersion=1.00" "ProductVersion=1.00" "ProductName=Tamberlune" "InternalName=$internal" \
    "OriginalFilename=$(basename "$program")"; do
    key=${entry%%=*}
    want=${entry#*=}
    got="$(value "$key")"
    [[ "$got" == "$want" ]] || fail "$program: $key is \"$got\", not \"$want\""
    echo "$key: $got"
  done
  grep -a -q "040C04B0$" "$work/version.txt" || fail "$program: the version texts are not marked French (040C, Unicode)"

  # The manifest, one setting a line once its blanks are gone.
  wrestool -x --raw -t 24 -n 1 "$program" | tr -d '\r' | sed 's/^ *//' >"$work/manifest.xml"
  # Windows refuses to start a program whose manifest is not well-formed XML
  # (Wine starts it all the same).
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/manifest.xml" ||
    fail "$program: the manifest is not well-formed XML"
  local setting
  for setting in \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
    grep -q -x -F -- "$setting" "$work/manifest.xml" || fail "$program: the manifest lacks $setting"
  done
  echo "manifest: Windows 10 and 11, per-monitor DPI v2, UTF-8 code page, long paths, as the user"
}

check "$1" Tamberlune
check "$2" tamberlune-mots
echo "PASS"
