#!/usr/bin/env bash
# Prints the ten slowest tests of a ctest run in BUILD (seconds, name), from the timings ctest
# keeps in Testing/Temporary/CTestCostData.txt, so every run shows where its time goes.
set -euo pipefail
build="${1:?usage: slowest-tests.sh BUILD}"
data="$build/Testing/Temporary/CTestCostData.txt"
[ -f "$data" ] || { echo "no test timings in $build"; exit 0; }
echo "== ten slowest tests in $(basename "$build") (seconds)"
# Lines are "NAME RUNS SECONDS" up to a "---" line, after which the failed tests follow.
awk '/^---/ { exit } NF == 3 { printf "%8.1f  %s\n", $3, $1 }' "$data" | sort -rn | awk 'NR <= 10'  # awk reads to the end: head would leave sort to die of SIGPIPE
