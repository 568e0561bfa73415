#!/usr/bin/env bash
# Cross-builds Corvane for Windows on Debian 12 with mingw-w64:
#   build-windows/x86_64   64-bit: the core, `corvane` (command line only), the JV-Link host,
#                          the tests and the fake JV-Link COM server the tests register in Wine
#   build-windows/i686     32-bit: the JV-Link host users run beside JV-Link (a 32-bit
#                          in-process COM server), and the fake JV-Link to test it with
# zlib comes from Debian's libz-mingw-w64-dev; libzip, pugixml and GoogleTest are built from
# Debian's source packages into build-windows/ARCH/deps. The Qt window is not built here (see
# the README for building it on a Windows machine).
#
#   CORVANE_SKIP_DEPS=1          skip apt-get (packages and deb-src entries already there)
#   CORVANE_WINE32=1             also install Wine's 32-bit loader (adds the i386 architecture),
#                                so the tests run the 32-bit host; needs a kernel that runs
#                                32-bit programs
#   CORVANE_WINDOWS_ARCHES=...   which builds (default "x86_64 i686")
#   CORVANE_WINDOWS_DIR=DIR      the build folder (default build-windows)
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
  # Source packages of the same suites as the binary ones.
  if ! grep -rqs '^ *\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    $SUDO tee /etc/apt/sources.list.d/corvane-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  fi
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends \
    cmake ninja-build pkg-config dpkg-dev xz-utils \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev \
    googletest wine wine64 tcl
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

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# dep NAME SOURCE ARCH CMAKE-ARGS...: configures, builds and installs one library into the
# architecture's prefix, once.
dep() {
  local name="$1" source="$2" arch="$3"
  shift 3
  local prefix="$out/$arch/deps"
  [ -f "$prefix/$name.stamp" ] && return 0
  echo "== $arch: $name"
  cmake -S "$source" -B "$out/$arch/deps-build/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCORVANE_WINDOWS_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "${launcher[@]}" "$@" >"$out/$arch/$name.log" 2>&1 &&
  cmake --build "$out/$arch/deps-build/$name" -j"$jobs" >>"$out/$arch/$name.log" 2>&1 &&
  cmake --install "$out/$arch/deps-build/$name" >>"$out/$arch/$name.log" 2>&1 ||
    { tail -n 40 "$out/$arch/$name.log" >&2; echo "windows-build: $name for $arch failed" >&2; exit 1; }
  touch "$prefix/$name.stamp"
}

for arch in $arches; do
  prefix="$out/$arch/deps"
  mkdir -p "$prefix"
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
    options=(-DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_FAKE_JVLINK=ON)
    targets=(--target corvane-jvhost fake_jvlink)
  fi

  echo "== $arch: corvane"
  triple="$arch-w64-mingw32"
  export CORVANE_WINDOWS_PREFIX="$prefix"
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$triple/lib/pkgconfig" PKG_CONFIG_PATH=
  cmake -S "$top" -B "$out/$arch" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$arch.cmake" \
    -DCORVANE_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVANE_BUILD_GUI=OFF -DCORVANE_BUILD_BENCH=OFF "${options[@]}" \
    "${launcher[@]}" >"$out/$arch/configure.log" 2>&1 ||
    { tail -n 40 "$out/$arch/configure.log" >&2; exit 1; }
  cmake --build "$out/$arch" -j"$jobs" "${targets[@]}"
done
echo "Windows programs: $(for a in $arches; do printf '%s ' "$out/$a/bin"; done)"
