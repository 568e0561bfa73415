#!/usr/bin/env bash
# Builds the Windows programs (scripts/windows-build.sh) and tests them under Wine, headless,
# in a Wine prefix of their own under build-windows/:
#   1. every test program of the core, 64-bit, one Wine run per program (ctest);
#   2. JV-Link's COM path end to end: the fake JV-Link server registered with regsvr32, then
#      `corvane download N` for the buttons that fill a store, run on Wine through
#      corvane-jvhost (Host=stdio) against the fake, must write the same store, byte for byte,
#      as the Linux build's archive link writes from the same sample archive. Once with the
#      64-bit host, and once with the 32-bit host users run beside JV-Link where Wine can run
#      32-bit programs (Debian's wine32 on a kernel that runs 32-bit programs);
#   3. the window from the unzipped package, driven on a virtual display
#      (scripts/windows-window-test.sh).
#
#   CORVANE_SKIP_DEPS=1        skip apt-get
#   CORVANE_SKIP_BUILD=1       test what build-windows/ already holds
#   CORVANE_SKIP_CORE_TESTS=1  no core tests (step 1)
#   CORVANE_SKIP_WINDOW_TEST=1 no window test (step 3)
set -euo pipefail
cd "$(dirname "$0")/.."
top="$PWD"
started=$(date +%s)
if [ "${CORVANE_SKIP_BUILD:-0}" != 1 ]; then bash scripts/windows-build.sh; fi

win="$top/build-windows/x86_64"
win32="$top/build-windows/i686"
export WINEPREFIX="$top/build-windows/wine"
run="$top/scripts/wine-run.sh"
# Wine's own processes end with the script.
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || wineserver -k 2>/dev/null || true' EXIT
"$run" cmd /c exit 0
echo "== Wine prefix ready after $(( $(date +%s) - started )) s"

winpath() { winepath -w "$1" 2>/dev/null; }

status=0
if [ "${CORVANE_SKIP_CORE_TESTS:-0}" != 1 ]; then
  echo "== core tests under Wine"
  (cd "$win" && ctest --output-on-failure --no-tests=error -j2 --timeout 1200) || status=1
  echo "== core tests done after $(( $(date +%s) - started )) s; the slowest:"
  # CTest keeps each test's last time in its cost file: name, runs, seconds.
  { awk '/^---/ { exit } { print }' "$win/Testing/Temporary/CTestCostData.txt" 2>/dev/null || true; } |
    sort -k3 -g -r | awk 'NR <= 10 { printf "   %7.1f s  %s\n", $3, $1 }'
fi

linux="$top/build/bin/corvane"
if [ ! -x "$linux" ]; then
  cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" -j2 --target corvane
fi
today=20261212
e2e="$top/build-windows/e2e"
rm -rf "$e2e"
mkdir -p "$e2e/linux"
"$linux" sample "$e2e/archive" --today "$today" >/dev/null
export CORVANE_FAKE_JVLINK_ARCHIVE="$(winpath "$e2e/archive")"
buttons="0 1 2 3 4 5 9"

# shellcheck source=scripts/windows-settings.sh
. "$top/scripts/windows-settings.sh"

# Linux: the archive link, as the demo runs it; the store every Wine run must match.
cp "$linux" "$e2e/linux/"
printf '[JVLink]\r\nSavePath=%s\r\n' "$e2e/archive" >"$e2e/linux/jvlink.ini"
settings "$e2e/linux/Corvane2.ini" "$e2e/linux-store" /
for button in $buttons; do
  set +e
  "$e2e/linux/corvane" --settings "$e2e/linux/Corvane2.ini" download "$button" --today "$today" \
    >/dev/null 2>"$e2e/linux-$button.log"
  echo $? >"$e2e/linux-$button.status"
  set -e
done

# com_round NAME HOST REGSVR32 FAKE: corvane.exe (64-bit) beside the host HOST, with no
# jvlink.ini (the Windows default: a child host), the fake JV-Link FAKE registered by REGSVR32.
com_round() {
  local name="$1" host="$2" regsvr32="$3" fake="$4" round_started
  round_started=$(date +%s)
  echo "== COM end to end ($name): corvane.exe through $(basename "$host") and the fake JV-Link"
  local dir="$e2e/$name" store="$e2e/$name-store"
  mkdir -p "$dir"
  cp "$win/bin/corvane.exe" "$host" "$dir/"
  "$run" "$regsvr32" /s "$(winpath "$fake")"
  settings "$dir/Corvane2.ini" "$(winpath "$store")" '\'
  local button want got
  for button in $buttons; do
    want=$(cat "$e2e/linux-$button.status")
    set +e
    "$run" "$dir/corvane.exe" --settings "$(winpath "$dir/Corvane2.ini")" download "$button" \
      --today "$today" >/dev/null 2>"$e2e/$name-$button.log"
    got=$?
    set -e
    if [ "$want" != "$got" ]; then
      echo "download $button: exit $got on Wine ($name), $want on Linux" >&2
      tail -n 5 "$e2e/$name-$button.log" >&2
      status=1
    fi
  done
  if diff -rq "$e2e/linux-store" "$store" >"$e2e/$name-diff.txt"; then
    echo "stores equal: $(find "$store" -type f | wc -l) files, $(du -sb "$store" | cut -f1) bytes" \
      "($(( $(date +%s) - round_started )) s)"
  else
    echo "the stores differ ($(wc -l <"$e2e/$name-diff.txt") entries), first:" >&2
    head -n 10 "$e2e/$name-diff.txt" >&2
    status=1
  fi
}

com_round host64 "$win/bin/corvane-jvhost.exe" regsvr32 "$win/bin/fake_jvlink.dll"

# The 32-bit host reaches the 32-bit fake through the 32-bit registry view, as the real host
# reaches JV-Link. Wine runs 32-bit programs with its 32-bit loader (Debian's wine32), and
# only on a kernel that runs 32-bit Linux programs.
if [ ! -f "$win32/bin/corvane-jvhost.exe" ]; then
  echo "== no 32-bit run: build-windows/i686 has no host"
elif ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "== no 32-bit run: Wine's 32-bit loader does not run here" \
    "($([ -e /usr/lib/wine/wine ] && echo "the kernel runs no 32-bit programs" || echo "wine32 is not installed: CORVANE_WINE32=1"))"
else
  com_round host32 "$win32/bin/corvane-jvhost.exe" 'C:\windows\syswow64\regsvr32.exe' \
    "$win32/bin/fake_jvlink.dll"
fi

if [ "${CORVANE_SKIP_WINDOW_TEST:-0}" != 1 ]; then
  echo "== the window under Wine"
  window_started=$(date +%s)
  bash "$top/scripts/windows-window-test.sh" || status=1
  echo "== the window's test took $(( $(date +%s) - window_started )) s"
fi

echo "== Windows tests took $(( $(date +%s) - started )) s; $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status
