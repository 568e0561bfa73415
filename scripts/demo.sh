#!/usr/bin/env bash
# Installs, builds and runs the main job on generated sample data: the sample archive of this
# week's racing, the downloads that fill a record store with its races, results, odds,
# weights, forecasts and jockey changes, and the race workbooks ("開催レース") of a meeting day.
#
#   CORVANE_SKIP_DEPS=1   skip the apt-get step
#   CORVANE_DEMO_DIR=DIR  where the archive, the store and the workbooks go (default build/demo)
#   CORVANE_TODAY=D       the day the sample week is built around (yyyymmdd, default today)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${CORVANE_SKIP_DEPS:-0}" = 1 ] || bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_GUI=ON \
  -DCORVANE_SANITIZE=OFF -DCORVANE_BUILD_BENCH=OFF
cmake --build build -j2 --target corvane

corvane="$PWD/build/bin/corvane"
demo="${CORVANE_DEMO_DIR:-$PWD/build/demo}"
today="${CORVANE_TODAY:-$(date +%Y%m%d)}"
rm -rf "$demo"
mkdir -p "$demo"
demo="$(cd "$demo" && pwd)"

# The sample archive: the files the JV-Link stand-in serves for the week around today.
summary="$("$corvane" sample "$demo/archive" --today "$today" 2>&1)"
echo "$summary"
meeting_day="$(printf '%s\n' "$summary" | sed -n 's/.*week of \([0-9]\{8\}\).*/\1/p' | head -n 1)"
if [ -z "$meeting_day" ]; then
  echo "demo: the sample did not say which week it wrote" >&2
  exit 1
fi

# The JV-Link stand-in reads its archive folder from jvlink.ini beside the program; the
# program's settings file puts the store and the workbooks into the demo folder.
printf '[JVLink]\r\nSavePath=%s\r\n' "$demo/archive" > "$PWD/build/bin/jvlink.ini"
settings="$demo/Corvane2.ini"
{
  printf '[Dir Directory]\r\n'
  printf 'DirDen=%s\r\n' "$demo/store/RACE/"
  printf 'DirUma=%s\r\n' "$demo/store/MASTER/"
  printf 'DirStf=%s\r\n' "$demo/store/STAFF/"
  printf 'DirOdz=%s\r\n' "$demo/store/ODDS/"
  printf 'DirXls=%s\r\n' "$demo/excel/"
} > "$settings"

# The race-day downloads: this week's races with results and masters (3), the real-time
# results, odds, weights and news (5), the data-mining forecasts (4).
for button in 3 5 4; do
  "$corvane" --settings "$settings" download "$button" --today "$today" ||
    echo "demo: download $button reported a failure (above); going on with what was stored" >&2
done

# The race workbooks of the week's first meeting day: every race of every course.
races="$("$corvane" --settings "$settings" races --date "$meeting_day" | wc -l)"
echo "Exporting the $races races of $meeting_day ..."
workbooks="$("$corvane" --settings "$settings" export race --date "$meeting_day" 2>"$demo/export.log")"
echo
echo "Race workbooks of $meeting_day (progress in $demo/export.log):"
printf '%s\n' "$workbooks"
