#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds QUORIN Studio and starts the configurator on its built-in
# virtual panel (demo mode: choose "DEMO" in the port list, press Open, then read, write, ...).
# Without a display it runs a short session of the command-line tool against the virtual panel
# on a pseudo-terminal instead: login with the panel's identity, then a memory read.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
cmake --preset release -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target quorin quorin-panel-sim quorin-configurator

bin=build/release/src
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/app/quorin-configurator" --demo
fi

echo "No display here: the window needs one (or: xvfb-run -a $bin/app/quorin-configurator --demo)."
echo "A session of the command-line tool against the virtual panel instead:"
work=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT
"$bin/sim/quorin-panel-sim" --pty "$work/panel" --memory "$work/panel.mem" >"$work/sim.out" &
sim=$!
for _ in $(seq 100); do
  grep -q '^PTY ' "$work/sim.out" 2>/dev/null && break
  sleep 0.05
done
echo "== quorin --port $work/panel login"
"$bin/cli/quorin" --port "$work/panel" login
echo "== quorin --port $work/panel mem read 0880 40"
"$bin/cli/quorin" --port "$work/panel" mem read 0880 40
