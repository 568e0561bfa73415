#!/usr/bin/env bash
# Cross-builds Corvane for Windows on Debian 12 with mingw-w64:
#   build-windows/x86_64   64-bit: the core, `corvane` (command line only), the window
#                          `corvane-window` (Qt), the JV-Link host, the tests and the fake
#                          JV-Link COM server the tests register in Wine
#   build-windows/i686     32-bit: the JV-Link host users run beside JV-Link (a 32-bit
#                          in-process COM server), and the fake JV-Link to test it with
# zlib comes from Debian's libz-mingw-w64-dev; libzip, pugixml and GoogleTest are built from
# Debian's source packages once per machine into the cache folder (below), keyed by their
# Debian versions and the toolchain. Qt 6 for mingw-w64 (64-bit only) is found in this order:
# CORVANE_QT_DIR; the cache folder, where it was unpacked or built before; the archive in
# ../shared/qt-windows (checked against its checksum, unpacked into the cache); otherwise it is
# built from Debian's qt6-base source by scripts/build-qt-windows.sh (about 16 minutes on two
# cores), into the cache.
#
#   CORVANE_SKIP_DEPS=1          skip apt-get (packages and deb-src entries already there)
#   CORVANE_WINE32=1             also install Wine's 32-bit loader (adds the i386 architecture),
#                                so the tests run the 32-bit host; needs a kernel that runs
#                                32-bit programs
#   CORVANE_WINDOWS_ARCHES=...   which builds (default "x86_64 i686")
#   CORVANE_WINDOWS_DIR=DIR      the build folder (default build-windows)
#   CORVANE_CACHE_DIR=DIR        what outlives a clone: Qt, the built libraries (default
#                                /var/cache/corvane where writable, else ~/.cache/corvane)
#   CORVANE_QT_DIR=DIR           a Qt for mingw-w64 x86_64 (the folder holding lib/cmake/Qt6)
#   CORVANE_QT_ARCHIVE=FILE      a Qt archive with FILE.sha256 beside it (default
#                                ../shared/qt-windows/qt6.4.2-mingw-x64.tar.xz)
set -euo pipefail
cd "$(dirname "$0")/.."
top="$PWD"
out="${CORVANE_WINDOWS_DIR:-$top/build-windows}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
arches="${CORVANE_WINDOWS_ARCHES:-x86_64 i686}"
jobs="${CORVANE_JOBS:-2}"

if [ "${CORVANE_SKIP_DEPS:-0}" != 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  # Source packages of the same suites, from the same mirrors, as the binary ones.
  if ! grep -rqs '^ *\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    entries="$(bash "$top/scripts/deb-src-entries.sh")"
    [ -n "$entries" ] || { echo "windows-build: no Debian suite in apt's sources to take source packages from" >&2; exit 1; }
    printf '%s\n' "$entries" | $SUDO tee /etc/apt/sources.list.d/corvane-deb-src.sources >/dev/null
  fi
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends \
    cmake ninja-build pkg-config dpkg-dev xz-utils \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev \
    googletest wine wine64 tcl \
    qt6-base-dev-tools qt6-translations-l10n \
    xvfb xauth xdotool imagemagick fonts-noto-cjk fonts-wine
  # 32-bit Windows programs (the host users run) need Wine's 32-bit loader.
  if [ "${CORVANE_WINE32:-0}" = 1 ] && ! dpkg -s wine32:i386 >/dev/null 2>&1; then
    $SUDO dpkg --add-architecture i386
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends wine32:i386
  fi
fi

# Debian's sources of libzip and pugixml, unpacked once for every architecture.
src="$out/src"
if [ ! -f "$src/sources.stamp" ]; then
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && apt-get source --download-only libzip pugixml sqlite3 &&
     for dsc in *.dsc; do dpkg-source --no-check -x "$dsc"; done) >"$out/src.log" 2>&1 ||
    { cat "$out/src.log" >&2; echo "windows-build: apt-get source failed (deb-src entries?)" >&2; exit 1; }
  touch "$src/sources.stamp"
fi
libzip_src="$(find "$src" -maxdepth 1 -type d -name 'libzip-*' | head -n 1)"
pugixml_src="$(find "$src" -maxdepth 1 -type d -name 'pugixml-*' | head -n 1)"
sqlite_src="$(find "$src" -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)"

# What outlives a clone: Qt and the libraries built from source, shared by every checkout.
cache="${CORVANE_CACHE_DIR:-/var/cache/corvane}"
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/corvane"
  mkdir -p "$cache"
fi

# ccache, hashed relative to the checkout, so a fresh clone in another folder reuses it (the
# project's CMakeLists does the same for its own build).
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# source_version DIR: the Debian version a library's source comes from.
source_version() {
  if [ -f "$1/debian/changelog" ]; then
    dpkg-parsechangelog -l "$1/debian/changelog" -S Version
  else
    local package
    package="$(dpkg -S "$1" 2>/dev/null | head -n 1 | cut -d: -f1)"
    echo "$package $(dpkg-query -W -f='${Version}' "$package" 2>/dev/null)"
  fi
}

# dep NAME SOURCE ARCH CMAKE-ARGS...: configures, builds and installs one library into the
# architecture's prefix, once for its Debian version and options.
dep() {
  local name="$1" source="$2" arch="$3"
  shift 3
  local prefix="$deps_prefix"
  local stamp
  stamp="$prefix/$name-$(printf '%s\n' "$(source_version "$source")" "$@" | sha256sum | cut -c1-16).stamp"
  [ -f "$stamp" ] && return 0
  rm -f "$prefix/$name"-*.stamp
  echo "== $arch: $name"
  cmake -S "$source" -B "$out/$arch/deps-build/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCORVANE_WINDOWS_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "${launcher[@]}" "$@" >"$out/$arch/$name.log" 2>&1 &&
  cmake --build "$out/$arch/deps-build/$name" -j"$jobs" >>"$out/$arch/$name.log" 2>&1 &&
  cmake --install "$out/$arch/deps-build/$name" >>"$out/$arch/$name.log" 2>&1 ||
    { tail -n 40 "$out/$arch/$name.log" >&2; echo "windows-build: $name for $arch failed" >&2; exit 1; }
  touch "$stamp"
}

# The Qt the window is built with; see the top of this script for the order it is looked for in.
qt_version=6.4.2
find_qt() {
  local qt="$cache/qt-$qt_version-mingw64"
  if [ -n "${CORVANE_QT_DIR:-}" ]; then
    qt_prefix="$CORVANE_QT_DIR"
  elif [ -f "$qt/install-x64/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    qt_prefix="$qt/install-x64"
  else
    exec 8>"$cache/qt.lock"
    flock 8
    local archive="${CORVANE_QT_ARCHIVE:-$top/../shared/qt-windows/qt$qt_version-mingw-x64.tar.xz}"
    if [ -f "$qt/install-x64/lib/cmake/Qt6/Qt6Config.cmake" ]; then
      :
    elif [ -f "$archive" ]; then
      echo "== Qt $qt_version for mingw-w64: unpacking $archive"
      (cd "$(dirname "$archive")" && sha256sum -c --status "$(basename "$archive").sha256") ||
        { echo "windows-build: $archive does not match its checksum" >&2; exit 1; }
      rm -rf "$qt.partial"
      mkdir -p "$qt.partial"
      tar -xJf "$archive" -C "$qt.partial"
      # Where its source comes from, for the licence notice (the archive's README says it).
      sed -n 's/.*source package `qt6-base` \([^ ,]*\).*/qt6-base \1/p' \
        "$(dirname "$archive")/README.md" 2>/dev/null | head -n 1 >"$qt.partial/install-x64/corvane-qt-source.txt"
      rm -rf "$qt"
      mv "$qt.partial" "$qt"
    else
      echo "== Qt $qt_version for mingw-w64: none found, building it from Debian's source (about 16 minutes on two cores)"
      bash "$top/scripts/build-qt-windows.sh" "$qt/install-x64" "$out/qt-build"
    fi
    flock -u 8
    exec 8>&-
    qt_prefix="$qt/install-x64"
  fi
  [ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] ||
    { echo "windows-build: no Qt for mingw-w64 in $qt_prefix" >&2; exit 1; }
}

for arch in $arches; do
  triple="$arch-w64-mingw32"
  # The built libraries, per toolchain: its files and the compiler's version.
  toolchain_key="$(cat "$top/cmake/mingw-w64-common.cmake" "$top/cmake/mingw-w64-$arch.cmake" |
    cat - <("$triple-g++-posix" --version) | sha256sum | cut -c1-12)"
  deps_prefix="$cache/windows-deps/$arch-$toolchain_key"
  prefix="$deps_prefix"
  mkdir -p "$prefix" "$out/$arch"
  exec 7>"$prefix.lock"
  flock 7
  dep pugixml "$pugixml_src" "$arch" -DPUGIXML_BUILD_TESTS=OFF
  dep sqlite3 "$top/cmake/sqlite3-windows" "$arch" -DSQLITE_SOURCE="$sqlite_src"
  dep libzip "$libzip_src" "$arch" \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  # The prefix holds static libraries only: consumers of libzip link its private libraries
  # too and must not expect a DLL.
  pc="$prefix/lib/pkgconfig/libzip.pc"
  if ! grep -q ZIP_STATIC "$pc"; then
    awk '/^Libs.private:/ { private = substr($0, 14); next }
         { line[n++] = $0 }
         END { for (i = 0; i < n; i++) {
                 l = line[i]
                 if (l ~ /^Libs:/) l = l " " private
                 if (l ~ /^Cflags:/) l = l " -DZIP_STATIC"
                 print l } }' "$pc" >"$pc.new" && mv "$pc.new" "$pc"
  fi
  # zlib statically too: beside libzip in the prefix, -lz finds the static library before
  # the import library of zlib1.dll.
  cp -f "/usr/$arch-w64-mingw32/lib/libz.a" "$prefix/lib/"
  options=(-DCORVANE_BUILD_TESTS=ON)
  targets=()
  if [ "$arch" = x86_64 ]; then
    dep googletest /usr/src/googletest "$arch" -Dgtest_disable_pthreads=ON
  else
    # Only the host runs 32-bit; the window and the command line are the 64-bit build's.
    options=(-DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_FAKE_JVLINK=ON -DCORVANE_BUILD_GUI=OFF)
    targets=(--target corvane-jvhost fake_jvlink)
  fi
  flock -u 7
  exec 7>&-
  if [ "$arch" = x86_64 ]; then
    find_qt
    options+=(-DCORVANE_BUILD_GUI=ON -DCORVANE_QT_PREFIX="$qt_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix"
              -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  fi

  echo "== $arch: corvane"
  export CORVANE_WINDOWS_PREFIX="$prefix"
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$triple/lib/pkgconfig" PKG_CONFIG_PATH=
  cmake -S "$top" -B "$out/$arch" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$arch.cmake" \
    -DCORVANE_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVANE_BUILD_BENCH=OFF "${options[@]}" >"$out/$arch/configure.log" 2>&1 ||
    { tail -n 40 "$out/$arch/configure.log" >&2; exit 1; }
  cmake --build "$out/$arch" -j"$jobs" "${targets[@]}"
done
echo "Windows programs: $(for a in $arches; do printf '%s ' "$out/$a/bin"; done)"
