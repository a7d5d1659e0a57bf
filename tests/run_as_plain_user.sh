#!/usr/bin/env bash
# Runs a test program as an ordinary user, so that file permissions bind:
# as the superuser, a copy of it runs as "nobody"; otherwise it runs as is.
#   run_as_plain_user.sh <test program> [--with <helper or folder>]... [test functions...]
# The copy runs in a folder of its own that "nobody" can enter, with copies
# of the helpers and fixture folders given with --with, which the test finds
# there through TAMBERLUNE_TEST_PLACE: the checkout and the build may lie
# below a folder that other users cannot enter (a clone in /root, or in a
# folder made by mktemp -d).
# Exits with 77 when it cannot run as an ordinary user (no setpriv, no user
# "nobody"): CTest then shows the test as skipped, not as passed.
set -euo pipefail
program="$1"
shift
assets=()
while [[ $# -ge 2 && "$1" == "--with" ]]; do
  assets+=("$2")
  shift 2
done
if [[ $(id -u) -ne 0 ]]; then
  exec "$program" "$@"
fi
if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
  echo "SKIP: no setpriv or no user nobody" >&2
  exit 77
fi
place="$(mktemp -d)"
trap 'rm -rf "$place"' EXIT
cp "$program" "$place/"
for asset in "${assets[@]}"; do
  cp -R "$asset" "$place/"
done
chmod -R a+rX "$place"
chmod 755 "$place"
group="$(id -gn nobody)"
cd "$place"
setpriv --reuid=nobody --regid="$group" --clear-groups \
  env HOME="$place" TMPDIR=/tmp XDG_RUNTIME_DIR="$place" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  TAMBERLUNE_TEST_PLACE="$place" "./$(basename "$program")" "$@"
