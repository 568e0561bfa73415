#!/usr/bin/env bash
# Runs an installed program folder the way a new user would: the version, the sample verb, one
# download from the sample archive that comes with the program (through the default
# jvlink.ini), and the race workbooks of a meeting day from the store it filled.
#
#   run_installed_program.sh COMMAND PROGRAM_DIR SCRATCH
#
# COMMAND is what the user types (the program, or the link on the PATH); PROGRAM_DIR is the
# folder holding the program and what lies beside it; SCRATCH is an empty folder for the
# settings file, the store and the workbooks.
set -euo pipefail
corvane="$1"
program_dir="$2"
scratch="$3"
expected_version="${CORVANE_EXPECTED_VERSION:?}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Everything the program needs lies beside it.
for file in corvane corvane-jvhost Corvane.xlsm jvlink.ini licenses/THIRD-PARTY-NOTICES.txt; do
  [ -e "$program_dir/$file" ] || fail "$program_dir/$file is missing"
done
[ -d "$program_dir/sample-archive/stored" ] || fail "no sample archive beside the program"
grep -q '^SavePath=sample-archive' "$program_dir/jvlink.ini" || fail "jvlink.ini names no sample archive"
libraries=(libzip pugixml zlib)
[ "${CORVANE_WITH_GUI:-ON}" = ON ] && libraries+=("Qt 6")
for library in "${libraries[@]}"; do
  grep -q "^$library" "$program_dir/licenses/THIRD-PARTY-NOTICES.txt" ||
    fail "the notices do not name $library"
done

version="$("$corvane" --version)" || fail "--version exited with $?"
[ "$version" = "corvane $expected_version" ] || fail "--version printed '$version'"

# The sample verb writes an archive of its own.
"$corvane" sample "$scratch/archive" --today 20240522 > "$scratch/sample.out" 2> "$scratch/sample.err" ||
  fail "sample exited with $?: $(cat "$scratch/sample.err")"
[ -d "$scratch/archive/stored/RACE" ] || fail "sample wrote no stored race files"

settings="$scratch/Corvane2.ini"
printf '[Dir Directory]\r\nDirDen=%s\r\nDirUma=%s\r\nDirStf=%s\r\nDirOdz=%s\r\nDirXls=%s\r\n[Excel]\r\nOpenAfterExport=0\r\n' \
  "$scratch/store/RACE/" "$scratch/store/MASTER/" "$scratch/store/STAFF/" "$scratch/store/ODDS/" \
  "$scratch/excel/" > "$settings"

# The bundled archive is the week around the day it was built; its meeting days are the keys
# of its real-time weight files.
meeting_day="$(ls "$program_dir/sample-archive/realtime/0B11" | sed -n 's/^\([0-9]\{8\}\)\.txt$/\1/p' | sort | head -n 1)"
[ -n "$meeting_day" ] || fail "the bundled archive has no meeting day"

"$corvane" --settings "$settings" download 2 --today "$meeting_day" 2> "$scratch/download.err" ||
  fail "download exited with $?: $(cat "$scratch/download.err")"
ls "$scratch/store/RACE" > /dev/null 2>&1 || fail "the download stored nothing"

workbooks="$("$corvane" --settings "$settings" export race --date "$meeting_day" 2> "$scratch/export.err")" ||
  fail "export race exited with $?: $(cat "$scratch/export.err")"
[ -n "$workbooks" ] || fail "export race printed no workbook"
while IFS= read -r workbook; do
  [ -s "$workbook" ] || fail "workbook $workbook is missing or empty"
  [ "$(head -c 2 "$workbook")" = PK ] || fail "workbook $workbook is no zip package"
  case "$workbook" in "$scratch"/excel/*) ;; *) fail "workbook $workbook is outside the Excel folder" ;; esac
done <<< "$workbooks"
echo "ok: $(printf '%s\n' "$workbooks" | wc -l) workbooks of $meeting_day from $program_dir"
