#!/usr/bin/env bash
# Sets everything up and runs every test, then runs them again under the
# sanitizers, then builds the fuzz targets and gives each a short run.
# `bash check.sh windows` builds the Windows program instead, and checks it
# under Wine (packaging/windows/windows.sh). `bash check.sh quick` is the
# everyday loop: the build, the system headers, the layout and the whole
# suite run in parallel, without the sanitizers, fuzzing and Windows.
set -euo pipefail
if [[ ${1:-} == windows ]]; then
  exec bash "$(dirname "${BASH_SOURCE[0]}")/packaging/windows/windows.sh"
fi
source "$(dirname "${BASH_SOURCE[0]}")/tools/prepare.sh"

# The rooms as docs/ARCHITECTURE.md draws them: the libraries' names and
# links, no top-level windows/, and no system header outside platform/
# (tools/layout_check.sh and tools/system_headers.sh say why).
bash "$ROOT/tools/layout_check.sh"

# The layout of the code against .clang-format (tools/format.sh lays it out).
bash "$ROOT/tools/format.sh" --check

# The tests run side by side; those that share something (a real display's
# timing, the installation's manifest) take a lock on it (tests/CMakeLists.txt).
ctest --test-dir "$BUILD" --output-on-failure --timeout 600 -j "$(nproc)"
if [[ ${1:-} == quick ]]; then
  exit 0
fi

# The whole suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: a bad memory access, a leak or undefined
# behaviour fails the test that met it.
SANITIZE_BUILD="$ROOT/build-sanitize"
started=$SECONDS
cmake -S "$ROOT" -B "$SANITIZE_BUILD" -DTAMBERLUNE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$SANITIZE_BUILD" --parallel "$(nproc)"
ctest --test-dir "$SANITIZE_BUILD" --output-on-failure --timeout 600 -j "$(nproc)"
echo "== sanitizer build and run: $((SECONDS - started)) s"

FUZZ_BUILD="$ROOT/build-fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -DTAMBERLUNE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$FUZZ_BUILD" --parallel "$(nproc)" --target fuzz_targets
for target in "$FUZZ_BUILD"/fuzz/fuzz_*; do
  [[ -x "$target" ]] || continue
  echo "== $(basename "$target")"
  # New inputs go to a work folder, not into the seeds kept in the tree.
  found="$(mktemp -d)"
  seeds=("$ROOT/fuzz/corpus/$(basename "$target")")
  # The reader of Jet files starts from every Access file of the tests.
  [[ "$(basename "$target")" == fuzz_jet_file ]] && seeds+=("$ROOT/tests/fixtures/access")
  "$target" -max_total_time=15 -print_final_stats=0 "$found" "${seeds[@]}"
  rm -rf "$found"
done
