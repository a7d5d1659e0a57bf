#!/usr/bin/env bash
# The real program where no graphical display can be had: one French line
# on the error output and the status 1, never the toolkit's abort.
#   no_display.sh <tamberlune>
set -euo pipefail
program="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
expected="$(printf 'tamberlune\u00a0: aucun affichage graphique n%sest disponible (DISPLAY ou WAYLAND_DISPLAY).' "'")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# case name, then the environment of the run
cases=(
  "no display named|"
  "empty display names|DISPLAY= WAYLAND_DISPLAY="
  "the X platform asked for|QT_QPA_PLATFORM=xcb"
  "a display out of reach|DISPLAY=:97"
)
for entry in "${cases[@]}"; do
  name="${entry%%|*}"
  settings="${entry#*|}"
  set +e
  # shellcheck disable=SC2086
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $settings timeout 20 "$program") \
    >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [[ $status -eq 1 ]] || fail "$name: status $status, not 1 ($(cat "$work/err"))"
  [[ "$(cat "$work/err")" == "$expected" ]] || fail "$name: the error output is: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$name: something was written on the standard output"
  [[ ! -e "$work/BD.mdb" ]] || fail "$name: a word file was made"
  echo "$name: the line and the status 1"
done
echo "PASS"
