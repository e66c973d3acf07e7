#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang 14) and runs each of them.
#   scripts/fuzz.sh [SECONDS]       explore for SECONDS per target (default 60)
#   scripts/fuzz.sh --runs N        N inputs per target from a fixed seed: the same inputs on
#                                   every run, so CI cannot fail on luck (what CI uses)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--runs" ]; then
  budget=(-runs="${2:?--runs needs a number}" -seed=1)
else
  budget=(-max_total_time="${1:-60}")
fi

cmake --preset fuzz >/dev/null
targets=$(sed -n 's/^quorin_add_fuzzer(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
# shellcheck disable=SC2086
cmake --build --preset fuzz --target $targets

for t in $targets; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== $t (${budget[*]})"
  build/fuzz/fuzz/$t "${budget[@]}" -print_final_stats=0 -artifact_prefix=build/fuzz/ "$corpus" 2>&1 | tail -n 2
done
