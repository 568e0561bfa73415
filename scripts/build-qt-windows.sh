#!/usr/bin/env bash
# Builds Qt 6 (Core, Gui, Widgets, the windows platform plugin, the windowsvista style) as DLLs
# for Windows x86_64 with Debian's mingw-w64, from Debian's own qt6-base source package, for the
# window of the Windows build. scripts/windows-build.sh runs it when no built Qt is at hand;
# it takes about 16 minutes on two cores and installs about 80 MB.
#
#   build-qt-windows.sh PREFIX [WORK]   PREFIX: where Qt is installed; WORK: the scratch folder
#                                       (default PREFIX.work, removed at the end)
#   CORVANE_SKIP_DEPS=1   skip apt-get (the packages below and deb-src entries already there)
#   CORVANE_JOBS=N        parallel jobs (default 2)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: build-qt-windows.sh PREFIX [WORK]" >&2; exit 2; }
top="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$1"
work="${2:-$prefix.work}"
jobs="${CORVANE_JOBS:-2}"
log() { echo "== Qt for mingw-w64: $*"; }

if [ "${CORVANE_SKIP_DEPS:-0}" != 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  # Debian's source packages come from the same mirrors as the binary ones.
  if ! grep -rqs '^ *\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    bash "$top/scripts/deb-src-entries.sh" | $SUDO tee /etc/apt/sources.list.d/corvane-deb-src.sources >/dev/null
  fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
    binutils-mingw-w64-x86-64 cmake ninja-build perl python3 dpkg-dev xz-utils \
    qt6-base-dev qt6-base-dev-tools
fi

rm -rf "$work"
mkdir -p "$work/src" "$work/debs"

log "apt-get source qt6-base"
(cd "$work/src" && apt-get source qt6-base) >"$work/source.log" 2>&1 ||
  { tail -n 20 "$work/source.log" >&2; echo "build-qt-windows: apt-get source failed (deb-src entries?)" >&2; exit 1; }
qtsrc="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
[ -n "$qtsrc" ] || { echo "build-qt-windows: no qt6-base source unpacked" >&2; exit 1; }
qt_source="qt6-base $(dpkg-parsechangelog -l "$qtsrc/debian/changelog" -S Version)"

# Debian's +dfsg tarball leaves out src/3rdparty/wintab (its licence allows no changes), but
# the windows platform plugin includes <wintab.h> and <pktdef.h> (qwindowstabletsupport.h).
# Wine's LGPL headers take their place, from Debian's libwine-dev (unpacked, not installed),
# behind a small header that defines the two Wine-only macros and Wacom's API macro.
log "wintab headers from libwine-dev"
(cd "$work/debs" && apt-get download libwine-dev && dpkg-deb -x libwine-dev_*.deb wine-dev) \
  >"$work/wintab.log" 2>&1 || { cat "$work/wintab.log" >&2; exit 1; }
wineinc="$work/debs/wine-dev/usr/include/wine/wine/windows"
wintab="$qtsrc/src/3rdparty/wintab"
mkdir -p "$wintab"
cp "$wineinc/wintab.h" "$wintab/wine_wintab.h"
cp "$wineinc/pktdef.h" "$wintab/pktdef.h"
cat >"$wintab/wintab.h" <<'SHIM'
/* Qt's windows platform plugin (qwindowstabletsupport) with Wine's LGPL wintab.h (Debian's
 * libwine-dev), since Debian's qt6-base +dfsg source has no src/3rdparty/wintab. */
#ifndef CORVANE_WINTAB_SHIM_H
#define CORVANE_WINTAB_SHIM_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
# ifdef UNICODE
#  define WINELIB_NAME_AW(func) func##W
# else
#  define WINELIB_NAME_AW(func) func##A
# endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
# define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "wine_wintab.h"
#ifndef API
# define API WINAPI
#endif
#endif
SHIM

# Qt's own toolchain file: Qt's DLLs use the runtime DLLs (no -static, unlike our programs).
toolchain="$work/toolchain-mingw64.cmake"
cat >"$toolchain" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

# Only what the window needs; Qt's bundled copies of its libraries, so nothing else travels.
# moc, rcc and uic are Debian's (qt6-base-dev-tools, the same Qt version).
# Installed beside PREFIX and moved in place when complete (Qt's install is relocatable): a
# build cut off half-way never looks like a Qt to the next run.
partial="$prefix.partial"
log "configure ($qt_source)"
rm -rf "$partial"
cmake -G Ninja -S "$qtsrc" -B "$work/build" -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$partial" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_pkg_config=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
  -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF \
  -DFEATURE_androiddeployqt=OFF >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; echo "build-qt-windows: configure failed" >&2; exit 1; }

log "build (-j$jobs)"
started=$(date +%s)
nice -n 10 cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; echo "build-qt-windows: build failed ($work/build.log)" >&2; exit 1; }
log "built in $(( ($(date +%s) - started) / 60 )) min"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 20 "$work/install.log" >&2; exit 1; }
# Where the source came from, for the licence notice of the Windows package.
echo "$qt_source" >"$partial/corvane-qt-source.txt"
for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll \
            plugins/styles/qwindowsvistastyle.dll lib/cmake/Qt6/Qt6Config.cmake; do
  [ -f "$partial/$file" ] || { echo "build-qt-windows: $file was not installed" >&2; exit 1; }
done
rm -rf "$prefix"
mv "$partial" "$prefix"
rm -rf "$work"
log "installed into $prefix ($(du -sh "$prefix" | cut -f1))"
