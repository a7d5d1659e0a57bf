#!/usr/bin/env bash
# The operating system is reached through platform/ alone: no other file of
# the program or its tools includes a system header, so that another system
# needs only its own files in platform/. The fuzz targets keep the rule too.
# Left out: tests/, which use POSIX to set up the hostile cases (a lock held
# by another process, a kill, a read-only folder, a pipe), and bench/, whose
# start measurement drives the program from outside through X11, fork and
# signals, as a test would.
# Fails, naming each include, when a file breaks the rule.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
pattern+='((unistd|fcntl|signal|pwd|grp|poll|dirent|ftw|dlfcn|spawn|termios|pthread|windows|winbase|shlobj|shellapi|io|direct|iconv)\.h|sys/|csignal>)'
found="$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' ':!platform/' ':!tests/' ':!bench/' | xargs -r grep -EinH "$pattern" || true)"
if [[ -n "$found" ]]; then
  echo "System headers outside platform/; reach the system through platform/ instead:" >&2
  echo "$found" >&2
  exit 1
fi
