#!/usr/bin/env bash
# What an idle window costs: starts the configurator offscreen with a settings folder of its own,
# lets it settle, then reads its CPU time (utime + stime from /proc/PID/stat) over a quiet spell
# and prints it as a share of one core. Nothing is asserted; compare builds of the same preset
# (the dev preset's sanitizers make every wake-up dearer than a release build's). Give it a binary
# in its build folder: without 1_Start.zor beside it the window stays in its start-up message and
# never reaches the idle loop being measured.
#   bench/idle-window-cpu.sh CONFIGURATOR [SECONDS [SETTLE_SECONDS]]
set -euo pipefail
configurator=${1:?usage: idle-window-cpu.sh CONFIGURATOR [SECONDS]}
seconds=${2:-30}
settle=${3:-25}  # start-up (the splash, the first layout) is over by then
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" HOME="$work" \
    ASAN_OPTIONS=detect_leaks=0 "$configurator" >"$work/out.log" 2>&1 &
pid=$!

ticks() {  # utime + stime of the process, in clock ticks
    awk '{ print $14 + $15 }' "/proc/$pid/stat"
}

sleep "$settle"
kill -0 "$pid"
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle window: %d ticks in %d s = %.2f %% of a core\n", t, s, 100 * t / hz / s }'
