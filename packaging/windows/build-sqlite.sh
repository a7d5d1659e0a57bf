#!/usr/bin/env bash
# Makes SQLite's amalgamation from Debian's source package and builds it as a
# static library for 64-bit Windows, installed into the given prefix
# (include/sqlite3.h, lib/libsqlite3.a). Called by windows.sh when its
# cache has no SQLite yet.
#   build-sqlite.sh SOURCE_DIR PREFIX
set -euo pipefail

source_dir=$1
prefix=$2
work="$(mktemp -d "${prefix}.build.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The amalgamation is made by the source's own build (it needs tclsh), out
# of the source folder, which stays as Debian left it.
(cd "$work" && "$source_dir/configure" --quiet >/dev/null && make -s sqlite3.c)

# The same options as Debian's own library where they matter to the program.
mkdir -p "$prefix/include" "$prefix/lib"
x86_64-w64-mingw32-gcc-posix -O2 -c "$work/sqlite3.c" -o "$work/sqlite3.o" \
  -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_DEFAULT_FOREIGN_KEYS=0 \
  -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_RTREE -DSQLITE_MAX_VARIABLE_NUMBER=250000
x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/sqlite3.h" "$work/sqlite3ext.h" "$prefix/include/"
