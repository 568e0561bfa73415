#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine, headless and quiet, in the Windows build's own Wine
# prefix (created on first use, about ten seconds). Used by the cross build as its emulator.
#   WINEPREFIX            another prefix (default build-windows/wine beside this checkout's scripts)
#   CORVANE_WINE_DISPLAY  the X display for programs with windows (default: none)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$top/build-windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# No window system (unless CORVANE_WINE_DISPLAY names one: the window's test), no Mono or Gecko
# download prompts.
export DISPLAY="${CORVANE_WINE_DISPLAY:-}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64 || command -v wine)"
export WINELOADER="$wine"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Two programs started at once must not both create the prefix.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot -i >/dev/null 2>&1
    "${wine%/*}/wineserver64" -w 2>/dev/null || wineserver -w || true
  fi
  flock -u 9
  exec 9>&-
fi
exec "$wine" "$@"
