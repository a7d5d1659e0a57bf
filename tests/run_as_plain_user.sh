#!/usr/bin/env bash
# Runs a test program as an ordinary user, so that file permissions bind:
# as the superuser, a copy of it runs as "nobody"; otherwise it runs as is.
#   run_as_plain_user.sh <test program> [test functions...]
# Exits with 77 when it cannot run as an ordinary user (no setpriv, no user
# "nobody"): CTest then shows the test as skipped, not as passed.
set -euo pipefail
program="$1"
shift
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
chmod 755 "$place" "$place/$(basename "$program")"
group="$(id -gn nobody)"
cd "$place"
setpriv --reuid=nobody --regid="$group" --clear-groups \
  env HOME="$place" TMPDIR=/tmp XDG_RUNTIME_DIR="$place" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  "./$(basename "$program")" "$@"
