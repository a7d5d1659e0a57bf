#!/usr/bin/env bash
# Builds Qt's qtbase (Core, Gui, Widgets, Test and the windows platform
# plugin) for 64-bit Windows from Debian's source package, and installs it
# into the given prefix. Called by windows.sh when its cache has no Qt yet.
#   build-qt.sh SOURCE_DIR PREFIX JOBS
set -euo pipefail

source_dir=$1
prefix=$2
jobs=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d "${prefix}.build.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# What the program needs and no more. The pitfalls of this source:
# - Debian's source has no wintab, so no tablet events;
# - no OpenGL at all, which takes both the feature and the input off;
# - Direct2D needs DirectWrite 3, which MinGW's headers lack;
# - the host tools (moc, rcc, uic) are Debian's own, from /usr.
cmake -S "$source_dir" -B "$work" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_opengl=OFF -DINPUT_opengl=no \
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
  -DFEATURE_vulkan=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_doubleconversion=OFF
cmake --build "$work" --parallel "$jobs"
cmake --install "$work"
