#!/usr/bin/env bash
# The two ways to install the Windows program, made from its build folder:
#  - tamberlune-1.00-portable.zip: the folder Tamberlune-1.00 with the two
#    programs, their DLLs, Qt's plugins and French texts, and the starter
#    BD.mdb beside the programs, where a portable copy keeps its words;
#  - tamberlune-1.00-setup.exe, the installer (tamberlune.nsi).
# OUTPUT_FOLDER holds these two and nothing else; what they are made from
# is put together in STAGING_FOLDER (by default BUILD_FOLDER/staging), where
# the starter list made for them stays, starter/BD.mdb, for the checks.
# Called by windows.sh, under its Wine (the starter is made by the Windows
# make_starter_db.exe).
#   package.sh BUILD_FOLDER QT_PREFIX OUTPUT_FOLDER [STAGING_FOLDER]
set -euo pipefail

build="$(cd "$1" && pwd)"
qt=$2
rm -rf "$3" "${4:-$build/staging}"
mkdir -p "$3" "${4:-$build/staging}"
packages="$(cd "$3" && pwd)"
out="$(cd "${4:-$build/staging}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
version=1.00
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"

# programs BIN_FOLDER: the programs and all they load, as they are run.
programs() {
  local bin=$1
  mkdir -p "$bin/plugins/platforms" "$bin/plugins/styles" "$bin/plugins/imageformats" "$bin/translations"
  cp "$build/tamberlune.exe" "$build/tamberlune-mots.exe" "$bin/"
  cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$bin/"
  cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$bin/"
  cp "$qt/plugins/platforms/qwindows.dll" "$bin/plugins/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$bin/plugins/styles/"
  cp "$qt/plugins/imageformats/qico.dll" "$bin/plugins/imageformats/"
  cp /usr/share/qt6/translations/qtbase_fr.qm "$bin/translations/"
  # Qt finds its plugins and texts beside the program, wherever it is.
  printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' >"$bin/qt.conf"
  sed 's/$/\r/' "$root/LICENSE" >"$bin/LICENCE.txt"
  # Debug symbols stay in the build folder; the copies shipped have none.
  x86_64-w64-mingw32-strip --strip-unneeded "$bin"/*.exe "$bin"/*.dll "$bin"/plugins/*/*.dll
}

# The starter list, made afresh rather than taken from the build folder,
# where the tests may have changed it.
starter="$out/starter/BD.mdb"
mkdir -p "$out/starter"
wine "$build/tools/make_starter_db.exe" "$(winepath -w "$root/tools/starter_words.txt")" "$(winepath -w "$starter")" >/dev/null

# The portable folder, and its .zip.
portable="$out/Tamberlune-$version"
programs "$portable"
cp "$starter" "$portable/BD.mdb"
(cd "$out" && zip -q -r -X "$packages/tamberlune-$version-portable.zip" "Tamberlune-$version")

# The installer: the programs in bin\, the starter list in share\.
files="$out/installer"
programs "$files/bin"
mkdir -p "$files/share/tamberlune/depart"
cp "$starter" "$files/share/tamberlune/depart/BD.mdb"
# What to install, folder by folder, and what to remove, deepest first.
(
  cd "$files"
  find . -type d | sort | while read -r dir; do
    rel="${dir#.}"
    echo "SetOutPath \"\$INSTDIR${rel//\//\\}\""
    find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
      echo "File \"$files/${file#./}\""
    done
  done >"$out/install-files.nsh"
  {
    find . -type f | sort | while read -r file; do
      rel="${file#.}"
      echo "Delete \"\$INSTDIR${rel//\//\\}\""
    done
    find . -mindepth 1 -type d | sort -r | while read -r dir; do
      rel="${dir#.}"
      echo "RMDir \"\$INSTDIR${rel//\//\\}\""
    done
  } >"$out/uninstall-files.nsh"
)
makensis -V2 -DFILES="$out" -DICON="$root/gui/resources/tamberlune.ico" -DLICENCE="$files/bin/LICENCE.txt" \
  -DOUTFILE="$packages/tamberlune-$version-setup.exe" "$here/tamberlune.nsi"
