#!/usr/bin/env bash
# Prints deb-src entries (deb822) for the Debian suites this machine installs binary packages
# from: the same URIs, suites, components and keyring, so source packages come from the mirror
# the machine already uses. Only the release's own suites (CODENAME, CODENAME-updates,
# CODENAME-security, ...): another vendor's repository may publish no sources, and an entry
# for missing sources would break `apt-get update`.
#   deb-src-entries.sh [ETC]   ETC: the folder holding apt/ and os-release (default /etc)
set -euo pipefail
etc="${1:-/etc}"
codename="$(sed -n 's/^VERSION_CODENAME=//p' "$etc/os-release" 2>/dev/null | tr -d '"' || true)"

files=()
[ -f "$etc/apt/sources.list" ] && files+=("$etc/apt/sources.list")
for f in "$etc"/apt/sources.list.d/*.list "$etc"/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && files+=("$f")
done
[ ${#files[@]} -gt 0 ] || exit 0

# One awk pass over every file: one-line entries ("deb [opts] URI SUITE COMP...") and deb822
# stanzas become stanzas of {uri, suites, components, signed-by}; a suite is kept when it is the
# release's own (or, with no codename known, when the URI is a Debian archive).
awk -v codename="$codename" '
  function own(suite, uri) {
    if (codename != "") return suite == codename || index(suite, codename "-") == 1
    return uri ~ /debian/
  }
  function emit(uris, suites, comps, signed,    n, i, s, kept, u) {
    n = split(suites, s, /[ \t]+/)
    kept = ""
    for (i = 1; i <= n; i++)
      if (s[i] != "" && own(s[i], uris)) kept = kept (kept == "" ? "" : " ") s[i]
    if (kept == "" || comps == "") return
    if (seen[uris "|" kept "|" comps]++) return
    printf "%sTypes: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", (count++ ? "\n" : ""), uris, kept, comps
    if (signed != "") printf "Signed-By: %s\n", signed
  }
  function flush() {
    if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no") emit(uris, suites, comps, signed)
    types = uris = suites = comps = signed = enabled = ""; field = ""
  }
  FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
  deb822 {
    if ($0 ~ /^[ \t]*$/) { flush(); next }
    if ($0 ~ /^#/) next
    # A continuation line (a key block inside Signed-By) stays with its field.
    if ($0 ~ /^[ \t]/) { if (field == "signed-by") signed = signed "\n" $0; next }
    i = index($0, ":"); if (i == 0) next
    field = tolower(substr($0, 1, i - 1)); value = substr($0, i + 1); sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
    if (field == "types") types = value
    else if (field == "uris") uris = value
    else if (field == "suites") suites = value
    else if (field == "components") comps = value
    else if (field == "signed-by") signed = value
    else if (field == "enabled") enabled = value
    next
  }
  /^[ \t]*deb[ \t]/ {
    line = $0; sub(/#.*/, "", line)
    opts = ""
    if (match(line, /\[[^]]*\]/)) { opts = substr(line, RSTART + 1, RLENGTH - 2); line = substr(line, 1, RSTART - 1) substr(line, RSTART + RLENGTH) }
    n = split(line, w, /[ \t]+/)
    k = (w[1] == "" ? 2 : 1)
    key = ""
    m = split(opts, o, /[ \t]+/)
    for (j = 1; j <= m; j++) if (o[j] ~ /^signed-by=/) key = substr(o[j], 11)
    c = ""
    for (j = k + 3; j <= n; j++) if (w[j] != "") c = c (c == "" ? "" : " ") w[j]
    emit(w[k + 1], w[k + 2], c, key)
  }
  END { flush() }
' "${files[@]}"
