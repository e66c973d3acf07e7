#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds QUORIN Studio (Debug, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

# A short run of every fuzz target over the codecs that read outside input.
scripts/fuzz.sh "${QUORIN_FUZZ_SECONDS:-15}"
