#!/usr/bin/env bash
# The window on Windows, as a user gets it: the zip of scripts/windows-package.sh unpacked,
# corvane-window.exe started under Wine on a virtual X display (Xvfb, no window manager, so no
# title bar), and driven with xdotool: download buttons 2 (this week's races, so the export has
# something to list) and 9 (the meeting summary) through the JV-Link host and the fake JV-Link,
# then a race export from the export tab. The store must equal the one the Linux command line's
# archive link writes for the same buttons, and the workbook must hold the same
# cells as the Linux command line's export of the same race. Screenshots land in
# build-windows/window-test/*.png.
#
# Run by scripts/windows-test.sh after the build (the Linux `corvane` in build/bin and the
# Windows builds in build-windows/ must be there). Positions are those of the window's layout
# with the fonts set up here (Noto CJK through fontconfig, Wine's Tahoma in the prefix).
set -euo pipefail
cd "$(dirname "$0")/.."
top="$PWD"
started=$(date +%s)
win="$top/build-windows/x86_64"
win32="$top/build-windows/i686"
linux="$top/build/bin/corvane"
test="$top/build-windows/window-test"
export WINEPREFIX="${WINEPREFIX:-$top/build-windows/wine}"
run="$top/scripts/wine-run.sh"
winpath() { winepath -w "$1" 2>/dev/null; }
fail() { echo "window test: $*" >&2; exit 1; }

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/windows-build.sh installs it)"
done
[ -x "$linux" ] || fail "$linux is missing"

rm -rf "$test"
mkdir -p "$test"

# The zip, unpacked as a user would.
zip="$(CORVANE_SKIP_BUILD=1 bash "$top/scripts/windows-package.sh" | tail -n 1)"
(cd "$test" && cmake -E tar xf "$zip")
dir="$(find "$test" -mindepth 1 -maxdepth 1 -type d -name 'Corvane-*-windows')"
[ -f "$dir/corvane-window.exe" ] || fail "the zip has no corvane-window.exe"

# The command line in the same folder prints its version.
version="$("$run" "$dir/corvane.exe" --version | tr -d '\r')"
echo "== corvane.exe --version in the unzipped folder: $version"
[ -n "$version" ] || fail "corvane.exe printed no version"

# The zip's host is 32-bit, like JV-Link. Where Wine runs no 32-bit program, the 64-bit host
# and fake take their place (the COM path is the same).
if /usr/lib/wine/wine --version >/dev/null 2>&1 && [ -f "$win32/bin/fake_jvlink.dll" ]; then
  "$run" 'C:\windows\syswow64\regsvr32.exe' /s "$(winpath "$win32/bin/fake_jvlink.dll")"
  echo "== the zip's 32-bit host"
else
  cp -f "$win/bin/corvane-jvhost.exe" "$dir/"
  "$run" regsvr32 /s "$(winpath "$win/bin/fake_jvlink.dll")"
  echo "== the 64-bit host in place of the zip's 32-bit one (no 32-bit Wine here)"
fi

# The archive the fake serves, for today: the window downloads with today's date.
today="$(date +%Y%m%d)"
"$linux" sample "$test/archive" --today "$today" >/dev/null
export CORVANE_FAKE_JVLINK_ARCHIVE="$(winpath "$test/archive")"

# shellcheck source=scripts/windows-settings.sh
. "$top/scripts/windows-settings.sh"

# What the window must produce: the Linux command line's archive link, same buttons, same day.
mkdir -p "$test/linux"
cp "$linux" "$test/linux/"
printf '[JVLink]\r\nSavePath=%s\r\n' "$test/archive" >"$test/linux/jvlink.ini"
settings "$test/linux/Corvane2.ini" "$test/linux-store" /
files() { find "$1" -type f 2>/dev/null | wc -l; }
for button in 2 9; do
  "$test/linux/corvane" --settings "$test/linux/Corvane2.ini" download "$button" >/dev/null \
    2>"$test/linux-$button.log" || fail "download $button on Linux failed: $(tail -n 3 "$test/linux-$button.log")"
  [ "$button" = 2 ] && after_2="$(files "$test/linux-store")"
done
year="${today:0:4}"
date="$("$test/linux/corvane" --settings "$test/linux/Corvane2.ini" dates --year "$year" \
  --month "${today:4:2}" | head -n 1)"
[ -n "$date" ] || fail "the Linux store lists no race date in $year/${today:4:2}"
# The first race of that day (its file key, column 9), exported on Linux as the window will.
race="$("$test/linux/corvane" --settings "$test/linux/Corvane2.ini" races --date "$date" |
  head -n 1 | awk -F '\t' '{ print $9 }')"
"$test/linux/corvane" --settings "$test/linux/Corvane2.ini" export race --date "$date" --races "$race" \
  >"$test/linux-export.txt" 2>"$test/linux-export.log" ||
  fail "export race on Linux failed: $(tail -n 3 "$test/linux-export.log")"
[ "$(wc -l <"$test/linux-export.txt")" = 1 ] || fail "export race on Linux saved $(wc -l <"$test/linux-export.txt") workbooks"
workbook="$(realpath --relative-to="$test/linux-store" "$(cat "$test/linux-export.txt")")"

store="$test/window-store"
settings "$dir/Corvane2.ini" "$(winpath "$store")" '\'

# Fonts: Japanese from Noto CJK (Wine finds it through fontconfig), Latin from Wine's Tahoma,
# which Wine ignores in its own folder.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -f /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

# A display of our own; Wine's desktop process must start with it, so Wine starts afresh.
exec 3>"$test/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$test/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
window=
cleanup() {
  if [ -n "$window" ]; then kill "$window" 2>/dev/null || true; fi
  /usr/lib/wine/wineserver64 -k 2>/dev/null || wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 300); do [ -s "$test/display" ] && break; sleep 0.1; done
[ -s "$test/display" ] || fail "Xvfb did not start: $(cat "$test/xvfb.log")"
export DISPLAY=":$(cat "$test/display")"
export CORVANE_WINE_DISPLAY="$DISPLAY"
/usr/lib/wine/wineserver64 -k 2>/dev/null || wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver64 -w 2>/dev/null || wineserver -w 2>/dev/null || true

shot() { import -window root "$test/$1.png"; }
# wait_for SECONDS TEST...: polls until the test holds.
wait_for() {
  local seconds="$1"
  shift

  for _ in $(seq $((seconds * 5))); do "$@" && return 0; sleep 0.2; done
  return 1
}

"$run" "$dir/corvane-window.exe" --settings "$(winpath "$dir/Corvane2.ini")" >"$test/window.log" 2>&1 &
window=$!
title='Corvane for JRA-VAN ver'
main_window() { xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(main_window)" ]; }
wait_for 120 has_window || { shot failed-start; fail "the window did not open"; }
id="$(main_window)"
sleep 2
shot start
echo "== the window is open after $(( $(date +%s) - started )) s: $(xdotool getwindowname "$id")"

# click X Y: a left click at a position inside the main window (positions measured on the
# screenshots of this layout: the window is 721 x 547 at 96 dpi).
click() { xdotool mousemove --window "$id" "$1" "$2" click 1; sleep 0.5; }
TAB_Y=33 TAB_EXPORT_X=62 TAB_DOWNLOAD_X=185
DL2_X=359 DL2_Y=137 DL9_X=359 DL9_Y=375
KIND_MEETING_X=163 KIND_MEETING_Y=97 DATE_X=38 DATE_Y=133 TICK_OFF_X=193 TICK_OFF_Y=239
RACE_X=60 RACE_Y=330 EXPORT_RACE_X=593 EXPORT_RACE_Y=104 CLOSE_X=670 CLOSE_Y=260
# The download buttons are disabled while a command runs: button 0's face (never clicked, so
# never focused), as it looks when idle, tells when a download has finished.
button0() { import -window "$id" -crop 690x24+14+57 "$test/button0-$1.png"; }
idle() {
  button0 now
  [ "$(compare -metric AE "$test/button0-idle.png" "$test/button0-now.png" null: 2>&1)" = 0 ]
}

# Download tab, button 2 ("今週レース＋開催情報"): done when the store holds what Linux's did
# (a click while a download runs would start another inside it).
click "$TAB_DOWNLOAD_X" "$TAB_Y"
button0 idle
click "$DL2_X" "$DL2_Y"
sleep 2
wait_for 300 idle || { shot failed-download; fail "button 2 did not finish"; }
[ "$(files "$store")" = "$after_2" ] || fail "button 2 stored $(files "$store") files, Linux $after_2"
# Button 9 ("開催情報"): ExRACE again, then the meeting summary in a message box.
click "$DL9_X" "$DL9_Y"
message_box() { xdotool search --onlyvisible --name "$title" 2>/dev/null | grep -vx "$id" | head -n 1; }
has_box() { [ -n "$(message_box)" ]; }
wait_for 120 has_box || { shot failed-download; fail "no meeting summary after button 9"; }
shot download
# A click into the box makes it the active window; Return presses its OK button.
xdotool mousemove --window "$(message_box)" 20 20 click 1
sleep 0.3
xdotool key Return
wait_for 10 idle || { shot failed-summary; fail "the meeting summary did not close"; }
# (XLS: the Linux store holds the Linux export already.)
diff -rq -x XLS "$test/linux-store" "$store" >"$test/store-diff.txt" ||
  { head -n 10 "$test/store-diff.txt" >&2; fail "the window's store differs from the Linux one"; }
echo "== buttons 2 and 9: stores equal, $(find "$store" -type f | wc -l) files ($(( $(date +%s) - started )) s)"

# Export tab: the file kind 開催ファイル (lists this month's dates again), the newest date, every
# race unticked (オフ), the first race ticked, then 開催レース.
click "$TAB_EXPORT_X" "$TAB_Y"
# The year box shows its year in yellow on black: a face Wine lacks once left it a black box.
# The window may still be painting on a busy machine: look again for a while.
yellow_pixels() {
  convert "$test/year.png" -crop 46x16+14+92 +repage txt:- |
    grep -ciE '#[C-F][0-9A-F][C-F][0-9A-F][0-3][0-9A-F]' || true
}
year_shows() { shot year && [ "$(yellow_pixels)" -gt 20 ]; }
wait_for 60 year_shows || fail "the year box shows no year (yellow pixels: $(yellow_pixels); see year.png)"
click "$KIND_MEETING_X" "$KIND_MEETING_Y"
click "$DATE_X" "$DATE_Y"
click "$TICK_OFF_X" "$TICK_OFF_Y"
click "$RACE_X" "$RACE_Y"
shot export-ticked
click "$EXPORT_RACE_X" "$EXPORT_RACE_Y"
wait_for 120 test -f "$store/$workbook" || { shot failed-export; fail "no $workbook after the race export"; }
sleep 3
shot export
echo "== race export of $race: $workbook ($(( $(date +%s) - started )) s)"

# The same cells as the Linux export of the same race: values of every sheet, read back by
# openpyxl as an outside program would.
/usr/bin/python3 - "$test/linux-store/$workbook" "$store/$workbook" <<'PY' || fail "the workbooks differ"
import sys
import openpyxl

def cells(path):
    book = openpyxl.load_workbook(path, read_only=True)
    return {sheet.title: [list(row) for row in sheet.iter_rows(values_only=True)] for sheet in book}

want, got = cells(sys.argv[1]), cells(sys.argv[2])
if list(want) != list(got):
    sys.exit(f"sheets: {list(got)} on Windows, {list(want)} on Linux")
for name in want:
    if want[name] != got[name]:
        rows = [i + 1 for i, (a, b) in enumerate(zip(want[name], got[name])) if a != b]
        sys.exit(f"sheet {name}: rows {rows[:10]} differ ({len(got[name])} rows on Windows, {len(want[name])} on Linux)")
if not any(v is not None for rows in got.values() for row in rows for v in row):
    sys.exit("the workbook holds no value")
print(f"workbooks equal: {len(want)} sheet(s), {sum(len(r) for r in want.values())} rows")
PY

# Closing the window ends the program.
click "$CLOSE_X" "$CLOSE_Y"
no_window() { [ -z "$(main_window)" ]; }
wait_for 30 no_window || fail "閉じる did not close the window"
echo "== the window's test passed in $(( $(date +%s) - started )) s"
