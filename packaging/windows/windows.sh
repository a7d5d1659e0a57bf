#!/usr/bin/env bash
# The Windows program, built on this Debian machine and checked under Wine:
# `bash check.sh windows`.
#  1. installs what is missing: the MinGW-w64 compilers, Wine, Xvfb, NSIS,
#     and Debian's source packages of Qt and SQLite;
#  2. builds Qt and SQLite for Windows once, into a cache outside the
#     checkout (${XDG_CACHE_HOME:-~/.cache}/tamberlune), each kept under the
#     version built and the content of the script that built it;
#  3. cross-builds tamberlune.exe, tamberlune-mots.exe and the tests into
#     build-windows/, and runs the tests under Wine;
#  4. makes the portable folder (a .zip) and the installer, and checks the
#     programs' resources, the program end to end from the .zip, the
#     word-list tool with accented names, the program beside word
#     files it cannot use, killed in the middle of a batch, installed,
#     installed over itself and uninstalled, and the installer's pages.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HERE="$ROOT/packaging/windows"
BUILD="$ROOT/build-windows"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tamberlune"
# At most 8 jobs for Qt's build, the long step, and 6 for the rest, on a
# shared machine.
QT_JOBS=$(($(nproc) < 8 ? $(nproc) : 8))
JOBS=$(($(nproc) < 6 ? $(nproc) : 6))
source "$ROOT/tools/packages.sh"

VERSION=1.00
started=$SECONDS
step() { echo "== windows: $* ($((SECONDS - started)) s)"; }

PACKAGES=(
  cmake ninja-build pkg-config
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64
  # Debian's own Qt tools (moc, rcc, uic) serve the cross build of Qt; the
  # French translations of Qt's texts are the same files on Windows
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  # to unpack and build the source packages (SQLite's amalgamation needs tclsh)
  dpkg-dev tcl
  # the tests: a display, tools that drive its windows and its clipboard,
  # the word file checked afterwards, the program's resources read back
  xvfb xauth xdotool xclip x11-utils sqlite3 icoutils
  # pictures of the windows, left in build-windows/ to look at
  x11-apps netpbm
  # the portable folder and the installer
  zip unzip nsis
)

# Debian's source packages are reached through deb-src entries for the same
# mirrors and suites as the binary ones.
ensure_source_entries() {
  if apt-get source --print-uris -qq qt6-base >/dev/null 2>&1; then
    return
  fi
  echo "Adding deb-src entries beside the system's deb entries" >&2
  local entries=/etc/apt/sources.list.d/tamberlune-src.sources
  {
    for file in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$file" && "$file" != "$entries" ]] || continue
      sed -n '/^Types:.*\bdeb\b/,/^$/p' "$file" | sed 's/^Types:.*/Types: deb-src/'
      echo
    done
  } | as_root tee "$entries.new" >/dev/null
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/tamberlune-src.list >/dev/null
  fi
  as_root mv "$entries.new" "$entries"
  as_root apt-get update -qq >&2
}

# fetch_source PACKAGE: Debian's source of the package, unpacked once into
# the cache; prints its folder.
fetch_source() {
  local sources="$CACHE/sources"
  mkdir -p "$sources"
  local folder
  folder="$(find "$sources" -maxdepth 1 -type d -name "$1-*" | head -n1)"
  if [[ -z "$folder" ]]; then
    ensure_source_entries
    (cd "$sources" && apt-get source -qq "$1" >&2)
    folder="$(find "$sources" -maxdepth 1 -type d -name "$1-*" | head -n1)"
  fi
  [[ -n "$folder" ]] || { echo "no source for $1" >&2; exit 1; }
  echo "$folder"
}

# cached NAME VERSION SOURCE_PACKAGE BUILD_SCRIPT [ARGS...]: the folder in
# the cache where BUILD_SCRIPT installs the library NAME, built from the
# source package when it is not there yet. The folder's name holds the
# version and a hash of the build script and the toolchain file, so that a
# change to either builds it afresh; a build that did not end leaves no
# stamp and is done again.
cached() {
  local name=$1 version=$2 package=$3 script=$4
  shift 4
  local hash
  hash="$(cat "$script" "$HERE/mingw-toolchain.cmake" | sha256sum | cut -c1-16)"
  local prefix="$CACHE/$name-$version-$hash"
  if [[ ! -f "$prefix/.complete" ]]; then
    step "building $name $version for Windows into $prefix" >&2
    local source_dir
    source_dir="$(fetch_source "$package")"
    rm -rf "$prefix"
    local began=$SECONDS
    bash "$script" "$source_dir" "$prefix" "$@" >"$CACHE/$name-build.log" 2>&1 ||
      { tail -n 40 "$CACHE/$name-build.log" >&2; exit 1; }
    echo "$((SECONDS - began))" >"$prefix/.complete"
    echo "$name built in $((SECONDS - began)) s" >&2
    rm -rf "$CACHE/sources"
  fi
  echo "$prefix"
}

# start_wine: Wine in a prefix of its own in the cache, made once, and a
# display for it (Wine needs one even for a program that shows no window).
# The build runs its tools under Wine too (the starter list is made by the
# Windows make_starter_db.exe), and finds Qt's and MinGW's DLLs on WINEPATH.
start_wine() {
  export WINEPREFIX="$CACHE/wine"
  export WINEDEBUG=-all
  # No Mono and no Gecko: nothing of this program needs them, and their
  # installer would ask.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPATH="$QT/bin;$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)");/usr/x86_64-w64-mingw32/lib"
  display_folder="$(mktemp -d)"
  exec 8>"$display_folder/display"
  Xvfb -displayfd 8 -screen 0 1280x800x24 -nolisten tcp -ac -noreset >"$display_folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$display_folder"' EXIT
  for _ in $(seq 100); do [[ -s "$display_folder/display" ]] && break; sleep 0.1; done
  [[ -s "$display_folder/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$display_folder/display")"
  if [[ ! -f "$WINEPREFIX/.complete" ]]; then
    rm -rf "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    touch "$WINEPREFIX/.complete"
  fi
}

install_missing "${PACKAGES[@]}"
mkdir -p "$CACHE"
# One build of the cache at a time, should two checks run together.
exec 9>"$CACHE/.lock"
flock 9

qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
sqlite_version="$(dpkg-query -W -f='${Version}' sqlite3)"
step "Qt and SQLite for Windows"
QT="$(cached qt "${qt_version%%+*}" qt6-base "$HERE/build-qt.sh" "$QT_JOBS")"
SQLITE="$(cached sqlite "${sqlite_version%%-*}" sqlite3 "$HERE/build-sqlite.sh")"
flock -u 9
# Qt's own French texts, where the tests' Qt looks for them (the programs
# in the portable folder and the installer find theirs beside them).
install -D -m 644 /usr/share/qt6/translations/qtbase_fr.qm "$QT/translations/qtbase_fr.qm"

step "cross-building the program"
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$QT/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$HERE/mingw-toolchain.cmake" \
  -DSQLite3_INCLUDE_DIR="$SQLITE/include" -DSQLite3_LIBRARY="$SQLITE/lib/libsqlite3.a" >/dev/null
# One check under Wine at a time: Wine's desktop process, which also holds
# the clipboard the checks read boxes through, serves the display of the
# check that started it, so a second check on the same prefix would read
# another display's clipboard.
exec 7>"$CACHE/.wine-lock"
if ! flock -n 7; then
  step "waiting for another Windows check to finish with Wine"
  flock 7
fi
start_wine
cmake --build "$BUILD" --parallel "$JOBS"

step "the tests under Wine"
ctest --test-dir "$BUILD" --output-on-failure --timeout 600 -j "$JOBS"

step "the portable folder and the installer"
PACKAGES_OUT="$BUILD/packages"
bash "$HERE/package.sh" "$BUILD" "$QT" "$PACKAGES_OUT"
starter="$BUILD/staging/starter/BD.mdb"

step "the programs' resources"
bash "$ROOT/tests/windows/resources_check.sh" "$BUILD/tamberlune.exe" "$BUILD/tamberlune-mots.exe"

step "the program from its portable folder, end to end"
bash "$ROOT/tests/windows/e2e_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-portable.zip" "$starter" "$BUILD"

step "the word-list tool with accented words and paths, on a console and into a pipe, and words typed at a console"
bash "$ROOT/tests/windows/mots_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-portable.zip" \
  "$ROOT/tests/fixtures/access/access97_words.mdb" "$BUILD/tests/console_keys.exe"

step "the program and the tool on Access word lists"
bash "$ROOT/tests/windows/access_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-portable.zip" \
  "$ROOT/tests/fixtures/access" "$BUILD"

step "the program beside a word file it cannot use"
bash "$ROOT/tests/windows/bad_input_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-portable.zip" \
  "$ROOT/tests/fixtures/access/access2000_crashes_reader.mdb" "$ROOT/tests/fixtures/access/access2000_words.mdb"

step "the program killed in the middle of a batch"
bash "$ROOT/tests/windows/kill_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-portable.zip"

step "a journal beside the word file, and a portable folder that cannot be written"
bash "$ROOT/tests/windows/journal_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-portable.zip"

step "the installer"
bash "$ROOT/tests/windows/installer_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-setup.exe" "$starter"

step "the installer's pages, gone through as a user would (pictures in $BUILD/installer-pages)"
bash "$ROOT/tests/windows/installer_pages_wine.sh" "$PACKAGES_OUT/tamberlune-$VERSION-setup.exe" "$BUILD/installer-pages"

step "done"
