#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/guide/images) from the program as it is built:
#  - each tab of the window, taken by the window test under the offscreen platform;
#  - the first page of each workbook kind, exported from the sample week and rendered with
#    LibreOffice (soffice) and pdftoppm.
# Run it after changing the window or a writer, look at the pictures and commit them.
#
#   CORVANE_BUILD_DIR=DIR   the build tree to use (default build; configured and built here)
#   CORVANE_PICTURES_DIR=DIR  where the scratch program, store and workbooks go
#                           (default BUILD/guide-pictures)
# Needs soffice (libreoffice-calc), pdftoppm (poppler-utils) and /usr/bin/python3 with openpyxl.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${CORVANE_BUILD_DIR:-$root/build}"
images="$root/docs/guide/images"
for tool in soffice pdftoppm; do
  command -v "$tool" >/dev/null || { echo "guide-pictures: $tool is not installed" >&2; exit 1; }
done

cmake -S . -B "$build" -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_GUI=ON >/dev/null
cmake --build "$build" -j2 --target corvane shell_window_tests

work="${CORVANE_PICTURES_DIR:-$build/guide-pictures}"
rm -rf "$work"
mkdir -p "$work" "$images"
work="$(cd "$work" && pwd)"

# The tabs: the window test writes them into the build's screenshot folder.
QT_QPA_PLATFORM=offscreen "$build/bin/shell_window_tests" screenshotsOfEachTab >"$work/window-test.log" 2>&1 ||
  { cat "$work/window-test.log" >&2; exit 1; }
for tab in tab-export tab-download tab-settings; do
  cp "$build/screenshots/$tab.png" "$images/$tab.png"
done

# A program folder of its own: the template exports rewrite Corvane.xlsm beside the program,
# and the build's copy must stay as the build made it.
program="$work/program"
mkdir -p "$program"
cp "$build/bin/corvane" "$build/bin/Corvane.xlsm" "$program/"
corvane="$program/corvane"
today=20240525  # a Saturday: the sample week is this weekend, its special races the next
"$corvane" sample "$work/archive" --today "$today" --companion "$work/store/MASTER" \
  --series "$work/store/ODDS" >/dev/null 2>"$work/sample.log"
printf '[JVLink]\r\nSavePath=%s\r\n' "$work/archive" >"$program/jvlink.ini"
settings="$work/Corvane2.ini"
{
  printf '[Dir Directory]\r\n'
  for key in Den:RACE Uma:MASTER Stf:STAFF Odz:ODDS; do
    printf 'Dir%s=%s/\r\n' "${key%%:*}" "$work/store/${key#*:}"
  done
  printf 'DirXls=%s/\r\n' "$work/excel"
  printf '[Excel]\r\n'
  for i in 0 1 2 3 4; do printf 'ExcelSiki%s=1\r\n' "$i"; done
  # 速報オッズ as announced 30 minutes before the start, so its picture is not the final odds.
  printf '[Option]\r\nOdzTime=2\r\nOdzStart=6\r\n'
} >"$settings"
run() { "$corvane" --settings "$settings" "$@"; }

# Special registrations with their horses, this week's races with results and masters, the
# real-time data, the forecasts and one more odds snapshot.
for button in 1 3 5 4 6; do
  run download "$button" --today "$today" >/dev/null 2>>"$work/download.log"
done

# soffice renders the first page of a workbook; one profile of its own, so that a desktop
# session of LibreOffice does not get in the way.
render() {  # render WORKBOOK NAME
  local pdfs="$work/pdf/$2"
  mkdir -p "$pdfs"
  soffice -env:UserInstallation="file://$work/soffice-profile" --headless --convert-to pdf \
    --outdir "$pdfs" "$1" >/dev/null 2>&1
  local pdf
  pdf="$(ls "$pdfs"/*.pdf)"
  pdftoppm -png -r 50 -f 1 -l 1 -singlefile "$pdf" "$images/$2"
  echo "$2: $(stat -c %s "$images/$2.png") bytes from $(basename "$1")"
}

# Only the sheet a template writer rewrote, so the picture shows it and not the first sheet.
template_sheet() {  # template_sheet SHEET OUTPUT
  /usr/bin/python3 - "$program/Corvane.xlsm" "$1" "$2" <<'PY'
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
for sheet in list(book.worksheets):
    if sheet.title != sys.argv[2]:
        book.remove(sheet)
book.save(sys.argv[3])
PY
}

# The race sheets run to several hundred columns, fitted to the page width: a page of them shows
# nothing. Their picture is the runner columns A to AG of the first sheet with runners (a special
# race has its sheet at its race number; the sheets before it are empty).
runner_columns() {  # runner_columns WORKBOOK OUTPUT
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = next((s for s in book.worksheets if s.max_row > 6), book.worksheets[0])
for other in list(book.worksheets):
    if other is not sheet:
        book.remove(other)
sheet.print_area = "A1:AG%d" % sheet.max_row
book.save(sys.argv[2])
PY
}

first_date() { run dates --year "${today:0:4}" --kind "$1" | head -n 1; }
race_key() {  # race_key DATE KIND RACE: the key of race RACE at the day's first course
  run races --date "$1" --kind "$2" | awk -F'\t' -v r="$3" '$2 + 0 == r { print $9; exit }'
}
export_first() {  # export_first NAME WRITER ARGS...: exports and renders the first workbook
  local name="$1"
  shift
  local book
  book="$(run export "$@" 2>>"$work/export.log" | head -n 1)"
  [ -n "$book" ] || { echo "guide-pictures: export $* wrote nothing (see $work/export.log)" >&2; return 1; }
  case "$name" in
    race | special-race)
      runner_columns "$book" "$work/$name.xlsx"
      book="$work/$name.xlsx"
      ;;
  esac
  render "$book" "$name"
}

# This Saturday has races, results, odds and both odds series; the newest special-race day is
# next weekend's.
meeting="$today"
odds_day="$today"
special="$(first_date TK)"
failed=0
export_first race race --date "$meeting" || failed=1
export_first foal foal --date "$meeting" || failed=1
export_first odds odds --date "$meeting" --races "$(race_key "$meeting" RA 11)" || failed=1
export_first live-odds live-odds --date "$meeting" --races "$(race_key "$meeting" RA 11)" || failed=1
export_first votes votes --date "$meeting" --races "$(race_key "$meeting" RA 11)" || failed=1
export_first horses horses --date "$meeting" --races "$(race_key "$meeting" RA 11)" || failed=1
export_first series-me series-me --date "$odds_day" --races "$(race_key "$odds_day" ODDS 11)" || failed=1
export_first series-jv series-jv --date "$odds_day" --races "$(race_key "$odds_day" ODDS 11)" || failed=1
export_first special-race special-race --date "$special" || failed=1
export_first special-horses special-horses --date "$special" || failed=1

for writer in payout:払戻:payout jockeys:騎手:jockeys trainers:調教師:trainers schedule:ｽｹｼﾞｭｰﾙ:schedule; do
  IFS=: read -r verb sheet name <<<"$writer"
  if run export "$verb" --date "$meeting" >/dev/null 2>>"$work/export.log"; then
    template_sheet "$sheet" "$work/$name.xlsx"
    render "$work/$name.xlsx" "$name"
  else
    echo "guide-pictures: export $verb failed (see $work/export.log)" >&2
    failed=1
  fi
done
exit "$failed"
