#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang 14) and runs each for a while.
#   scripts/fuzz.sh [seconds-per-target]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
targets=$(sed -n 's/^quorin_add_fuzzer(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
# shellcheck disable=SC2086
cmake --build --preset fuzz --target $targets

for t in $targets; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== $t (${seconds}s)"
  build/fuzz/fuzz/$t -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
done
