#!/usr/bin/env bash
# Builds the benchmarks (Release, a tree of their own), runs each five times and prints where
# we stand against our speed goals: every ratio is taken within one run of its program, from
# the best repetition of each side (on a shared machine the minimum is the least disturbed
# figure). The machine's load is printed with the table: read the figures with it in mind.
#
#   scripts/bench.sh              build, run, print the table
#   CORVANE_BENCH_REPETITIONS=3   fewer repetitions for a quick look
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${CORVANE_BENCH_REPETITIONS:-5}"
build=build-bench
benches=(xlsx_engine_bench race_sheet_bench odds_sheet_bench vote_sheet_bench odds_series_bench
  template_sheet_bench store_bench)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_BENCH=ON -DCORVANE_BUILD_TESTS=OFF \
  -DCORVANE_BUILD_GUI=OFF -DCORVANE_SANITIZE=OFF >/dev/null
cmake --build "$build" -j2 --target "${benches[@]}" >/dev/null

out="$build/bench-results"
rm -rf "$out"
mkdir -p "$out"
load_before="$(uptime)"
run() {  # run NAME OUTPUT [benchmark flags...]
  local name="$1" file="$2"
  shift 2
  echo "running $name $*" >&2
  "$build/bin/$name" --benchmark_out="$out/$file.json" --benchmark_out_format=json "$@" >/dev/null
}
for bench in "${benches[@]}"; do
  filter=.
  # The store's run with a sync of every file takes minutes on a busy disk and has no goal.
  [ "$bench" = store_bench ] && filter='^BM_PlainFileWrites|^BM_StoreRecords/sync:0'
  run "$bench" "$bench" --benchmark_repetitions="$repetitions" --benchmark_filter="$filter"
done
# Peak memory is the process's high-water mark, so the series export is measured alone.
run odds_series_bench series_alone --benchmark_filter='^BM_SeriesExport/250/'
load_after="$(uptime)"

/usr/bin/python3 - "$out" "$load_before" "$load_after" <<'EOF'
import json, sys, pathlib

out = pathlib.Path(sys.argv[1])

def runs(file):
    data = json.loads((out / f"{file}.json").read_text())
    return [b for b in data["benchmarks"] if b.get("run_type", "iteration") == "iteration"]

def base(name):
    # Google Benchmark appends "/real_time" (and so on) to a name; match on what we call it.
    return name.split("/real_time")[0].split("/iterations:")[0]

def best_time(file, name, clock=None):
    times = []
    for b in runs(file):
        if base(b["name"]) != name:
            continue
        # Benches timed in real time (file writes, exports) are compared in real time.
        kind = clock or ("real_time" if "/real_time" in b["name"] else "cpu_time")
        times.append(b[kind])
    if not times:
        raise SystemExit(f"{file}: no result for {name}")
    return min(times)

def best_counter(file, name, counter, pick):
    values = [b[counter] for b in runs(file) if base(b["name"]) == name and counter in b]
    if not values:
        raise SystemExit(f"{file}: no {counter} for {name}")
    return pick(values)

rows = []
def ratio(file, top, bottom, op, goal):
    value = best_time(file, top) / best_time(file, bottom)
    # The same ratio in processor time, shown beside it: on a busy machine it is the steadier.
    cpu = best_time(file, top, "cpu_time") / best_time(file, bottom, "cpu_time")
    rows.append((f"{file}: {top} / {bottom}", value, op, goal, cpu))

ratio("xlsx_engine_bench", "BM_EngineRaceWorkbook", "BM_LibxlsxwriterRaceWorkbook", "<=", 0.4)
ratio("race_sheet_bench", "BM_ExportMeetingDay", "BM_EngineOnlySameCells", "<=", 1.3)
# No goal: how far the race export is above its floor, the engine's work plus a plain read of
# the files it reads (which alone takes most of the engine's time on this machine).
floor = best_time("race_sheet_bench", "BM_EngineOnlySameCells") + best_time("race_sheet_bench", "BM_PlainReadsSameFiles")
rows.append(("race_sheet_bench: BM_ExportMeetingDay / (engine only + BM_PlainReadsSameFiles)",
             best_time("race_sheet_bench", "BM_ExportMeetingDay") / floor, None, None, None))
ratio("odds_sheet_bench", "BM_ExportOddsMeetingDay", "BM_EngineOnlySameCells", "<=", 1.3)
ratio("vote_sheet_bench", "BM_ExportMeetingDay", "BM_EngineOnlySameCells", "<=", 1.1)
ratio("odds_series_bench", "BM_SeriesExport/250", "BM_EngineBaseline/250", "<=", 1.0)
rows.append(("odds_series_bench: BM_SeriesExport/250 peak_MB (alone)",
             best_counter("series_alone", "BM_SeriesExport/250", "peak_MB", min), "<=", 100, None))
ratio("template_sheet_bench", "BM_JockeyExport", "BM_EngineOneCellInPlace", "<=", 15)
# Files per second of the store against plain writes of the same files: higher is better.
store = best_counter("store_bench", "BM_StoreRecords/sync:0", "items_per_second", max)
plain = best_counter("store_bench", "BM_PlainFileWrites", "items_per_second", max)
rows.append(("store_bench: BM_StoreRecords/sync:0 / BM_PlainFileWrites (files/s)", store / plain, ">=", 0.8, None))

width = max(len(r[0]) for r in rows)
print(f"{'bench':<{width}}  {'now':>8}  {'goal':>8}  met  {'(cpu)':>6}")
missed = 0
for name, value, op, goal, cpu in rows:
    cpu_text = f"{cpu:6.2f}" if cpu is not None else ""
    if op is None:  # a figure shown for reading the others, with no goal of its own
        print(f"{name:<{width}}  {value:8.2f}  {'-':>8}  -    {cpu_text}")
        continue
    met = value <= goal if op == "<=" else value >= goal
    missed += not met
    print(f"{name:<{width}}  {value:8.2f}  {op}{goal:6g}  {'yes' if met else 'NO ':3}  {cpu_text}")
print(f"\nload before: {sys.argv[2].strip()}\nload after:  {sys.argv[3].strip()}")
print("every goal met" if missed == 0 else f"{missed} goal(s) not met")
EOF
