#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds QUORIN Studio (Debug, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

# A fixed run of every fuzz target over the codecs that read outside input (deterministic, so
# a result here is the result everywhere; explore longer with scripts/fuzz.sh SECONDS).
scripts/fuzz.sh --runs "${QUORIN_FUZZ_RUNS:-100000}"
scripts/package.sh  # the Debian package of a release build, built and checked
