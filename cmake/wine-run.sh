#!/usr/bin/env bash
# Runs a Windows program under Wine for the build and ctest (CMAKE_CROSSCOMPILING_EMULATOR).
# Headless and quiet: one 64-bit Wine prefix per build tree, made on first use (under a lock, as
# ctest starts several tests at once), no Mono or Gecko prompts, no Wine debug channels.
#
#   QUORIN_WINEPREFIX   the prefix to use; by default wine/ in the build tree (ctest and the
#                       build run programs from inside it)
set -euo pipefail

find_build_dir() {
  local dir=$PWD
  while [ "$dir" != / ]; do
    [ -f "$dir/CMakeCache.txt" ] && { echo "$dir"; return; }
    dir=$(dirname "$dir")
  done
  echo "$PWD"
}

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine-run.sh: wine64 is not installed (scripts/setup-debian.sh)" >&2; exit 127; }

export WINEPREFIX=${QUORIN_WINEPREFIX:-$(find_build_dir)/wine}
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock -w 300 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      # The prefix is complete once the Wine server that made it has gone.
      wineserver=$(dirname "$wine")/wineserver
      [ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)
      [ -z "$wineserver" ] || "$wineserver" -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"
