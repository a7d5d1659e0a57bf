#!/usr/bin/env bash
# The starter tool on an Access file it cannot copy: it refuses, makes
# nothing, and says why on the terminal with the file's name as typed.
#   starter_tool_refusal.sh <make_starter_db> <Access file without tblMots>
set -euo pipefail
tool="$1"
access="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$access" "$work/Ma liste.mdb"
if "$tool" "$work/Ma liste.mdb" "$work/BD.mdb" 2>"$work/said"; then
  fail "an Access file without tblMots was taken"
fi
[[ ! -e "$work/BD.mdb" ]] || fail "a word file was made"
grep -qF "$work/Ma liste.mdb ne contient pas de table" "$work/said" || fail "it said: $(cat "$work/said")"
echo "PASS"
