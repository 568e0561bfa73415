#!/usr/bin/env bash
# `cmake --install BUILD --prefix DIR` gives a portable folder that works on its own: the
# program runs its verbs from there, and keeps its settings file beside itself.
#
#   portable_test.sh BUILD_DIR CMAKE
set -euo pipefail
build="$1"
cmake="$2"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/corvane-portable.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$scratch/Corvane" > "$scratch/install.log" ||
  fail "cmake --install failed: $(cat "$scratch/install.log")"
folder="$scratch/Corvane"
# The package's own tree is not part of the portable folder.
[ ! -e "$folder/lib" ] && [ ! -e "$folder/share" ] || fail "the package's tree was installed too"
[ ! -e "$folder/sample-archive/generated.stamp" ] || fail "the build's stamp was installed"

# The guide comes along when the build made it.
if [ -f "$build/bin/guide/index.html" ]; then
  [ -f "$folder/guide/index.html" ] || fail "the guide was not installed"
fi
# So do Qt's Japanese texts, in the same place as in the build's program folder.
if [ -f "$build/bin/translations/qtbase_ja.qm" ]; then
  [ -f "$folder/translations/qtbase_ja.qm" ] || fail "Qt's Japanese translation was not installed"
fi

mkdir "$scratch/work"
bash "$here/run_installed_program.sh" "$folder/corvane" "$folder" "$scratch/work"

# Without --settings the settings file is made beside a writable program, as it always was.
"$folder/corvane" dates --year 2024 > /dev/null
[ -f "$folder/Corvane2.ini" ] || fail "no settings file beside the portable program"
