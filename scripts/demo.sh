#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds QUORIN Studio and runs it against its built-in virtual
# panel: the panel on a pseudo-terminal, then a short session of the command-line tool on it
# (login with the panel's identity, then the configuration comment read from its memory).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
cmake --preset release -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target quorin quorin-panel-sim

bin=build/release/src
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
