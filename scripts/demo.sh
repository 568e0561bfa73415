#!/usr/bin/env bash
# Installs, builds and runs the main job on generated sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${CORVANE_SKIP_DEPS:-0}" = 1 ] || bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF
cmake --build build -j2 --target corvane
# Until the sample archive and the exports exist, show what the reader makes of a record.
demo=$(mktemp -d)
printf 'SE72024052020240526050304111234567890\r\n' > "$demo/SE.txt"
./build/bin/corvane inspect "$demo/SE.txt" || true
