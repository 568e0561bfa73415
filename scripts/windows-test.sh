#!/usr/bin/env bash
# Builds the 64-bit Windows programs (scripts/windows-build.sh) and tests them under Wine,
# headless, in a Wine prefix of their own under build-windows/:
#   1. every test program of the core, cross-built, one Wine run per program (ctest);
#   2. JV-Link's COM path end to end: the fake JV-Link server registered with regsvr32, then
#      `corvane download N` for the buttons that fill a store, run on Wine against the fake
#      (through corvane-jvhost where the build has it), must write the same store, byte for
#      byte, as the Linux build's archive link writes from the same sample archive.
#
#   CORVANE_SKIP_DEPS=1        skip apt-get
#   CORVANE_SKIP_BUILD=1       test what build-windows/x86_64 already holds
set -euo pipefail
cd "$(dirname "$0")/.."
top="$PWD"
started=$(date +%s)
export CORVANE_WINDOWS_ARCHES=x86_64
if [ "${CORVANE_SKIP_BUILD:-0}" != 1 ]; then bash scripts/windows-build.sh; fi

win="$top/build-windows/x86_64"
export WINEPREFIX="$top/build-windows/wine"
run="$top/scripts/wine-run.sh"
# Wine's own processes end with the script.
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || wineserver -k 2>/dev/null || true' EXIT
"$run" cmd /c exit 0
echo "== Wine prefix ready after $(( $(date +%s) - started )) s"

winpath() { winepath -w "$1" 2>/dev/null; }

status=0
echo "== core tests under Wine"
(cd "$win" && ctest --output-on-failure -j2 --timeout 1200) || status=1

echo "== COM end to end: corvane download through the fake JV-Link"
"$run" regsvr32 /s "$(winpath "$win/bin/fake_jvlink.dll")"

linux="$top/build/bin/corvane"
if [ ! -x "$linux" ]; then
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" -j2 --target corvane
fi
today=20261212
e2e="$top/build-windows/e2e"
rm -rf "$e2e"
mkdir -p "$e2e/linux" "$e2e/windows"
"$linux" sample "$e2e/archive" --today "$today" >/dev/null

# settings FILE STORE SEPARATOR: the store folders of a settings file.
settings() {
  local sep="$3"
  {
    printf '[Dir Directory]\r\n'
    for key in DirDen:RACE DirUma:MASTER DirStf:STAFF DirOdz:ODDS DirXls:XLS; do
      printf '%s=%s%s%s%s\r\n' "${key%%:*}" "$2" "$sep" "${key#*:}" "$sep"
    done
  } >"$1"
}

# Linux: the archive link, as the demo runs it.
cp "$linux" "$e2e/linux/"
printf '[JVLink]\r\nSavePath=%s\r\n' "$e2e/archive" >"$e2e/linux/jvlink.ini"
settings "$e2e/linux/Corvane2.ini" "$e2e/linux-store" /
# Windows: JV-Link's COM object (the fake, serving the same archive), reached through the host
# when the build has one.
cp "$win/bin/corvane.exe" "$win/bin/com_download.exe" "$e2e/windows/"
if [ -f "$win/bin/corvane-jvhost.exe" ]; then
  cp "$win/bin/corvane-jvhost.exe" "$e2e/windows/"
  printf '[JVLink]\r\nHost=stdio\r\n' >"$e2e/windows/jvlink.ini"
  echo "(corvane.exe through corvane-jvhost.exe)"
  windows_download() { "$run" "$e2e/windows/corvane.exe" --settings "$1" download "$2" --today "$3"; }
else
  echo "(no host in this build: com_download.exe calls JV-Link's COM object itself)"
  windows_download() { "$run" "$e2e/windows/com_download.exe" "$1" "$2" "$3"; }
fi
settings "$e2e/windows/Corvane2.ini" "$(winpath "$e2e/windows-store")" '\'
export CORVANE_FAKE_JVLINK_ARCHIVE="$(winpath "$e2e/archive")"

for button in 0 1 2 3 4 5 9; do
  set +e
  "$e2e/linux/corvane" --settings "$e2e/linux/Corvane2.ini" download "$button" --today "$today" \
    >/dev/null 2>"$e2e/linux-$button.log"
  want=$?
  windows_download "$(winpath "$e2e/windows/Corvane2.ini")" "$button" "$today" \
    >/dev/null 2>"$e2e/windows-$button.log"
  got=$?
  set -e
  if [ "$want" != "$got" ]; then
    echo "download $button: exit $got on Wine, $want on Linux" >&2
    tail -n 5 "$e2e/windows-$button.log" >&2
    status=1
  fi
done
if diff -rq "$e2e/linux-store" "$e2e/windows-store" >"$e2e/diff.txt"; then
  echo "stores equal: $(find "$e2e/linux-store" -type f | wc -l) files, $(du -sb "$e2e/linux-store" | cut -f1) bytes"
else
  echo "the stores differ ($(wc -l <"$e2e/diff.txt") entries), first:" >&2
  head -n 10 "$e2e/diff.txt" >&2
  status=1
fi

echo "== Windows tests took $(( $(date +%s) - started )) s; $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status
