#!/usr/bin/env bash
# Packs the portable Windows folder into build-windows/Corvane-VERSION-windows.zip from the
# cross build (scripts/windows-build.sh, run first unless CORVANE_SKIP_BUILD=1):
#   corvane.exe           the command line, 64-bit
#   corvane-jvhost.exe    the JV-Link host, 32-bit like JV-Link itself
#   Corvane.xlsm, sample-archive/, jvlink.ini (no setting: JV-Link through the host)
#   guide/                the user guide, when the build has one
#   licences/             the licences of what the programs carry inside them
# The programs are linked statically (C and C++ runtimes, winpthread, zlib, libzip, pugixml):
# no DLL travels beside them, and the script checks that they ask for none but Windows' own.
set -euo pipefail
cd "$(dirname "$0")/.."
top="$PWD"
out="$top/build-windows"
if [ "${CORVANE_SKIP_BUILD:-0}" != 1 ]; then bash scripts/windows-build.sh; fi

win64="$out/x86_64"
win32="$out/i686"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win64/CMakeCache.txt")"
name="Corvane-${version:-0}-windows"
stage="$out/package/$name"
rm -rf "$out/package"
mkdir -p "$stage/licences"

need() { [ -e "$1" ] || { echo "windows-package: $1 is missing (run scripts/windows-build.sh)" >&2; exit 1; }; }
need "$win64/bin/corvane.exe"
need "$win32/bin/corvane-jvhost.exe"
need "$win64/bin/Corvane.xlsm"
need "$win64/bin/sample-archive"

cp "$win64/bin/corvane.exe" "$win32/bin/corvane-jvhost.exe" "$win64/bin/Corvane.xlsm" "$stage/"
cp -r "$win64/bin/sample-archive" "$stage/"
rm -f "$stage/sample-archive/generated.stamp"
[ -d "$win64/bin/guide" ] && cp -r "$win64/bin/guide" "$stage/"

# The host must be the 32-bit one: JV-Link loads only into a 32-bit process.
if ! objdump -f "$stage/corvane-jvhost.exe" | grep -q 'file format pei-i386'; then
  echo "windows-package: corvane-jvhost.exe is not a 32-bit program" >&2
  exit 1
fi
# Nothing but Windows' own DLLs: a mingw runtime DLL would have to travel too.
for exe in "$stage"/*.exe; do
  extra="$(objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' |
    grep -viE '^(kernel32|user32|advapi32|ole32|oleaut32|shell32|ws2_32|msvcrt|bcrypt|api-ms-win-.*)\.dll$' || true)"
  if [ -n "$extra" ]; then
    echo "windows-package: $(basename "$exe") needs DLLs that are not Windows' own: $extra" >&2
    exit 1
  fi
done

# No setting is needed on Windows; the file says what can be set.
cat <<'INI' | sed 's/$/\r/' >"$stage/jvlink.ini"
[JVLink]
; Nothing set: Corvane reads JV-Link through corvane-jvhost.exe beside it (install JV-Link
; and set up your service key in its own settings dialog first).
; The sample data instead of JV-Link:
;   SavePath=sample-archive
; The JV-Link host of another machine:
;   Host=192.168.1.20:47800
;   TokenFile=jvhost.token
INI

licence() { need "$2"; cp "$2" "$stage/licences/$1"; }
licence libzip.txt "$(ls -d "$out"/src/libzip-*/)LICENSE"
licence pugixml.txt "$(ls -d "$out"/src/pugixml-*/)LICENSE.md"
licence zlib.txt /usr/share/doc/libz-mingw-w64/copyright
licence mingw-w64-runtime.txt /usr/share/doc/mingw-w64-common/copyright
licence gcc-runtime.txt /usr/share/doc/gcc-mingw-w64-base/copyright

zip="$out/$name.zip"
rm -f "$zip"
(cd "$out/package" && cmake -E tar cf "$zip" --format=zip "$name")
echo "$zip"
