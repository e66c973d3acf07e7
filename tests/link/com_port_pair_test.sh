#!/usr/bin/env bash
# Runs the COM port tests under Wine against a real pseudo-terminal pair: socat joins two
# pseudo-terminals, and Wine maps them to COM10 and COM9 through HKLM\Software\Wine\Ports, which
# Wine's mount manager reads when a Wine server starts: it links dosdevices/com10 and com9 to them
# and lists them in HARDWARE\DEVICEMAP\SERIALCOMM, as Windows' drivers list their ports. The Wine
# prefix is this test's own, since its server is restarted here. A third pseudo-terminal, COM8,
# plays an adapter that goes away: its far end takes one byte and hangs up.
#
#   com_port_pair_test.sh WINE_RUN TEST_PROGRAM PREFIX
set -euo pipefail

wine_run=$1
program=$2
prefix=$3
export QUORIN_WINEPREFIX=$prefix WINEPREFIX=$prefix
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

work=$(mktemp -d)
socat_pids=()
cleanup() {
  for pid in "${socat_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# One test run at a time in the prefix: the mapping and the server restart are shared. (Wine is
# started with the lock's descriptor closed, or its lingering server would hold the lock.)
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.ports.lock"
flock -w 300 9

socat pty,raw,echo=0,link="$work/a" pty,raw,echo=0,link="$work/b" &
socat_pids+=($!)
socat pty,raw,echo=0,link="$work/c" EXEC:"head -c 1" &
socat_pids+=($!)
for _ in $(seq 100); do
  [ -e "$work/a" ] && [ -e "$work/b" ] && [ -e "$work/c" ] && break
  sleep 0.05
done
[ -e "$work/a" ] && [ -e "$work/b" ] && [ -e "$work/c" ] ||
  { echo "socat made no pseudo-terminals" >&2; exit 1; }

# quiet COMMAND...: runs it with its output (and that of the Wine server it starts, which dumps
# its objects when stopped) in a log, shown only when it fails.
quiet() {
  "$@" >"$work/wine.log" 2>&1 9>&- || { cat "$work/wine.log" >&2; return 1; }
}

# The mapping is read when the server starts: write it, then start afresh.
quiet timeout 300 "$wine_run" reg add 'HKLM\Software\Wine\Ports' /v COM10 /d "$(readlink -f "$work/a")" /f
quiet timeout 60 "$wine_run" reg add 'HKLM\Software\Wine\Ports' /v COM9 /d "$(readlink -f "$work/b")" /f
quiet timeout 60 "$wine_run" reg add 'HKLM\Software\Wine\Ports' /v COM8 /d "$(readlink -f "$work/c")" /f
timeout 60 "$wineserver" -k >/dev/null 2>&1 9>&- || true
timeout 60 "$wineserver" -w >/dev/null 2>&1 9>&- || true
# The new server is started here with its output aside: it takes the pseudo-terminal it opens as
# its controlling terminal, and when socat ends it hears the hang-up and dumps its objects.
# (Nor does ctest then wait for it to linger on.)
timeout 60 "$wineserver" -p3 >"$work/server.log" 2>&1 9>&-

QUORIN_TEST_COM_PAIR=COM10,COM9 QUORIN_TEST_COM_HANGUP=COM8 timeout 240 "$wine_run" "$program" 9>&-
