#!/usr/bin/env bash
# Builds the fuzz targets (clang, build-fuzz) and runs each for a while on a seed corpus made
# from the sample archive and from small workbooks the engine writes.
#   scripts/fuzz.sh [SECONDS]          every target, SECONDS each (default 30)
#   scripts/fuzz.sh TARGET [SECONDS]   one target
# New inputs collect in build-fuzz/corpus/TARGET; a crash, leak, sanitizer report or timeout
# leaves its input in build-fuzz/crashes/ and fails the run. CORVANE_FUZZ_CC / CORVANE_FUZZ_CXX
# name another clang.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(record_readers_fuzz xlsx_book_fuzz store_paths_fuzz settings_fuzz)
seconds=30
if [ $# -ge 1 ] && [[ ! $1 =~ ^[0-9]+$ ]]; then
  targets=("$1")
  shift
fi
[ $# -ge 1 ] && seconds=$1

out=build-fuzz
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_FUZZ=ON \
  -DCMAKE_C_COMPILER="${CORVANE_FUZZ_CC:-clang-14}" -DCMAKE_CXX_COMPILER="${CORVANE_FUZZ_CXX:-clang++-14}" >/dev/null
cmake --build "$out" -j2 --target "${targets[@]}" corvane_fuzz_seeds

# Seeds are made afresh each run; the few hand-made ones live in fuzz/seeds.
rm -rf "$out/seeds"
"$out/bin/corvane_fuzz_seeds" "$out/seeds"

passed=0
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/crashes"
  dirs=("$out/corpus/$t" "$out/seeds/$t")
  [ -d "fuzz/seeds/$t" ] && dirs+=("fuzz/seeds/$t")
  log="$out/$t.log"
  echo "== $t: ${seconds}s"
  if nice -n 19 "$out/bin/$t" "${dirs[@]}" -max_total_time="$seconds" -timeout=30 \
      -artifact_prefix="$out/crashes/$t-" -print_final_stats=1 >"$log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    grep -E -A30 "^==[0-9]+==ERROR|runtime error|deadly signal|ERROR: libFuzzer" "$log" | head -60 || true
    echo "$t FAILED: see $log and $out/crashes/"
  fi
  grep -E "^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units" "$log" | tail -2 || true
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
