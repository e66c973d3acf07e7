#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang 14) and runs each of them.
#   scripts/fuzz.sh [SECONDS]       explore for SECONDS per target (default 60)
#   scripts/fuzz.sh --runs N        N inputs per target from a fixed seed: the same inputs on
#                                   every run, so CI cannot fail on luck (what CI uses)
set -euo pipefail
cd "$(dirname "$0")/.."

fixed_runs=""
if [ "${1:-}" = "--runs" ]; then
  fixed_runs="${2:?--runs needs a number}"
  budget=(-runs="$fixed_runs" -seed=1)
else
  budget=(-max_total_time="${1:-60}")
fi

# The configuration file target loads, saves and plans a whole configuration per input
# (milliseconds, not microseconds): it starts from the sample files, so it reaches real sections
# at once, and in a fixed run it takes a fiftieth of the inputs.
seeds_of() {
  case "$1" in
    fuzz_config_file) echo tests/fixtures/zor ;;
  esac
}
budget_of() {
  if [ -n "$fixed_runs" ] && [ "$1" = fuzz_config_file ]; then
    echo "-runs=$((fixed_runs / 50)) -seed=1"
  else
    echo "${budget[*]}"
  fi
}

cmake --preset fuzz >/dev/null
targets=$(sed -n 's/^quorin_add_fuzzer(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)
# shellcheck disable=SC2086
cmake --build --preset fuzz --target $targets

for t in $targets; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  # shellcheck disable=SC2046
  read -r -a run <<<"$(budget_of "$t")"
  echo "== $t (${run[*]})"
  # shellcheck disable=SC2046
  build/fuzz/fuzz/$t "${run[@]}" -print_final_stats=0 -artifact_prefix=build/fuzz/ "$corpus" \
    $(seeds_of "$t") 2>&1 | tail -n 2
done
