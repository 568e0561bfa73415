#!/usr/bin/env bash
# Packs the portable Windows folder into build-windows/Corvane-VERSION-windows.zip from the
# cross build (scripts/windows-build.sh, run first unless CORVANE_SKIP_BUILD=1):
#   corvane.exe           the command line, 64-bit
#   corvane-jvhost.exe    the JV-Link host, 32-bit like JV-Link itself
#   Corvane.xlsm, sample-archive/, jvlink.ini (no setting: JV-Link through the host)
#   guide/                the user guide, when the build has one
#   licenses/             the licences of what the programs carry inside them
# laid out by `cmake --install` of the 64-bit build, with the 32-bit host put in.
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

need() { [ -e "$1" ] || { echo "windows-package: $1 is missing (run scripts/windows-build.sh)" >&2; exit 1; }; }
need "$win32/bin/corvane-jvhost.exe"
# The portable folder as the 64-bit build installs it (program, host, template, jvlink.ini,
# sample archive, guide, notices), then the 32-bit host in place of the 64-bit one.
cmake --install "$win64" --prefix "$stage" >/dev/null
need "$stage/corvane.exe"
need "$stage/Corvane.xlsm"
need "$stage/sample-archive"
cp -f "$win32/bin/corvane-jvhost.exe" "$stage/"
# The builds carry debug information; users get the programs without it.
x86_64-w64-mingw32-strip "$stage/corvane.exe"
i686-w64-mingw32-strip "$stage/corvane-jvhost.exe"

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

# The runtimes linked into the programs by the cross compiler, beside the libraries' notices.
licence() { need "$2"; cp "$2" "$stage/licenses/$1"; }
licence mingw-w64-runtime.txt /usr/share/doc/mingw-w64-common/copyright
licence gcc-runtime.txt /usr/share/doc/gcc-mingw-w64-base/copyright

zip="$out/$name.zip"
rm -f "$zip"
(cd "$out/package" && cmake -E tar cf "$zip" --format=zip "$name")
echo "$zip"
