#!/usr/bin/env bash
# Installs, builds and runs every test: a normal build, then the same tests under the
# address and undefined-behaviour sanitizers, then a few seconds of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${CORVANE_SKIP_DEPS:-0}" = 1 ] || bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
started=$(date +%s)
took() { echo "== $1 after $(( $(date +%s) - started )) s"; }

# Every option the run relies on is set here: the demo configures the same folder without tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_GUI=ON \
  -DCORVANE_SANITIZE=OFF -DCORVANE_BUILD_BENCH=ON
cmake --build build -j2
# Each pass prints its slowest tests, failed or not, so the next person sees where time goes.
status=0
(cd build && ctest --output-on-failure --no-tests=error -j2) || status=1
bash scripts/slowest-tests.sh build
took "normal build and tests"
[ $status = 0 ] || exit 1

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_GUI=ON \
  -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF
cmake --build build-asan -j2
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure --no-tests=error -j2) || status=1
bash scripts/slowest-tests.sh build-asan
took "sanitizer build and tests"
[ $status = 0 ] || exit 1

# A short run of every fuzz target on its seed corpus (clang, a tree of its own).
bash scripts/fuzz.sh "${CORVANE_FUZZ_SECONDS:-5}"
took "fuzz smoke"
