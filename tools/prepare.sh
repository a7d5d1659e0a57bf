#!/usr/bin/env bash
# Installs what is missing (Debian packages), then configures and builds
# Tamberlune into build/. Sourced by start.sh and check.sh. With
# BUILD_TARGETS set (start.sh), only those targets and what they need are
# built.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
source "$ROOT/tools/packages.sh"

PACKAGES=(
  cmake g++ make
  qt6-base-dev qt6-translations-l10n libsqlite3-dev
  # for the tests only: libmdb, the reference our reader of Access files
  # is compared with (found through pkg-config); the program does not link it
  pkg-config mdbtools-dev libmdb3
  fonts-liberation2
  # for the tests: a virtual display, and tools that look at its windows
  xvfb xauth xdotool x11-utils
  # a window manager that draws frames, the accessibility bus and its
  # Python client, and a desktop font setting, for the tests in Xvfb
  openbox at-spi2-core dbus-bin python3-pyatspi qt6ct
  # for the tests of the installation and of the Debian package, and of
  # the word file the program leaves behind
  dpkg-dev fakeroot lintian desktop-file-utils appstream file sqlite3
  # to build the Debian package from its source package (debian/)
  debhelper
  # for the test of the manual pages, as man shows them
  groff-base
  # to read the Access lists the tests leave
  mdbtools
  # for the benchmark of the start (it watches the X server for the window
  # and its first paint)
  libxcb1-dev libxcb-damage0-dev
  # for the fuzz targets
  clang libclang-rt-14-dev
  # for tools/format.sh
  clang-format
  # for tools/layout_check.sh
  python3
)

build_program() {
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  local targets=()
  for target in ${BUILD_TARGETS:-}; do
    targets+=(--target "$target")
  done
  cmake --build "$BUILD" --parallel "$(nproc)" "${targets[@]}"
}

install_missing "${PACKAGES[@]}"
build_program
