#!/usr/bin/env bash
# Packs the portable Windows folder into build-windows/Corvane-VERSION-windows.zip from the
# cross build (scripts/windows-build.sh, run first unless CORVANE_SKIP_BUILD=1):
#   corvane-window.exe    the window, 64-bit (no console), with Qt6Core/Gui/Widgets.dll,
#                         platforms/qwindows.dll, styles/qwindowsvistastyle.dll, the mingw
#                         runtime DLLs and Qt's Japanese translation
#   corvane.exe           the command line, 64-bit
#   corvane-jvhost.exe    the JV-Link host, 32-bit like JV-Link itself
#   Corvane.xlsm, sample-archive/, jvlink.ini (no setting: JV-Link through the host)
#   guide/                the user guide, when the build has one
#   licenses/             the licences of what the programs carry inside them, and of Qt
# laid out by `cmake --install` of the 64-bit build, with the 32-bit host put in.
# The command line and the host are linked statically (C and C++ runtimes, winpthread, zlib,
# libzip, pugixml) and ask for no DLL but Windows' own; the window asks for Qt's DLLs and the
# runtime DLLs, and the script checks that each of them lies in the folder.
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
need "$stage/corvane-window.exe"
need "$stage/platforms/qwindows.dll"
need "$stage/styles/qwindowsvistastyle.dll"
need "$stage/Corvane.xlsm"
need "$stage/sample-archive"
cp -f "$win32/bin/corvane-jvhost.exe" "$stage/"
# The builds carry debug information; users get the programs without it. Debian's runtime
# DLLs carry theirs too (libstdc++-6.dll: 20 MB of it).
x86_64-w64-mingw32-strip "$stage/corvane.exe" "$stage/corvane-window.exe"
i686-w64-mingw32-strip "$stage/corvane-jvhost.exe"
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# Qt's Japanese translation, where the window looks for it, unless the install put it in.
if [ -z "$(find "$stage" -name qtbase_ja.qm)" ]; then
  need /usr/share/qt6/translations/qtbase_ja.qm
  mkdir -p "$stage/translations"
  cp /usr/share/qt6/translations/qtbase_ja.qm "$stage/translations/"
fi

# The host must be the 32-bit one: JV-Link loads only into a 32-bit process.
if ! objdump -f "$stage/corvane-jvhost.exe" | grep -q 'file format pei-i386'; then
  echo "windows-package: corvane-jvhost.exe is not a 32-bit program" >&2
  exit 1
fi
imports() { objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
# The command line and the host: nothing but Windows' own DLLs, so they run on their own.
for exe in "$stage/corvane.exe" "$stage/corvane-jvhost.exe"; do
  extra="$(imports "$exe" |
    grep -viE '^(kernel32|user32|advapi32|ole32|oleaut32|shell32|ws2_32|msvcrt|bcrypt|api-ms-win-.*)\.dll$' || true)"
  if [ -n "$extra" ]; then
    echo "windows-package: $(basename "$exe") needs DLLs that are not Windows' own: $extra" >&2
    exit 1
  fi
done
# The window, Qt and its plugins: every Qt or runtime DLL they ask for travels in the folder.
while IFS= read -r file; do
  for dll in $(imports "$file" | grep -iE '^(qt6.*|lib.*)\.dll$' || true); do
    if [ ! -f "$stage/$dll" ]; then
      echo "windows-package: ${file#"$stage"/} needs $dll, which is not in the folder" >&2
      exit 1
    fi
  done
done < <(find "$stage" -name '*.dll' -o -name corvane-window.exe)

# The runtimes linked into the programs by the cross compiler, beside the libraries' notices.
licence() { need "$2"; cp "$2" "$stage/licenses/$1"; }
licence mingw-w64-runtime.txt /usr/share/doc/mingw-w64-common/copyright
licence gcc-runtime.txt /usr/share/doc/gcc-mingw-w64-base/copyright

zip="$out/$name.zip"
rm -f "$zip"
(cd "$out/package" && cmake -E tar cf "$zip" --format=zip "$name")
echo "$zip"
