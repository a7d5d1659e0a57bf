#!/usr/bin/env bash
# Start to first paint of the program against a bare Qt Widgets window that
# paints the same label, in a virtual X server of its own.
#   start_time.sh <build folder> [runs]
set -euo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-20}"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/xvfb_display.sh"
begin_work
start_display "$work"
mkdir -p "$work/programme"
cp "$build/tamberlune" "$work/programme/tamberlune"
"$build/tools/make_starter_db" "$(dirname "${BASH_SOURCE[0]}")/../tools/starter_words.txt" \
  "$work/programme/BD.mdb" >/dev/null
"$build/bench/start_time" "$runs" "$work/programme/tamberlune" "Tamberlune generator" \
  "$build/bench/minimal_widgets" "Minimal"
