#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds QUORIN Studio (Debug, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
cmake --preset dev
cmake --build --preset dev
scripts/console-test-deps.sh  # axe-core for the office console's browser test (pinned by npm's lock)
ctest --preset dev

# The Qt-free core built for Windows with MinGW-w64, its tests run under Wine; then the Windows
# programs and their installer when the Windows Qt is there (it says so when it skips them).
cmake --preset windows-core
cmake --build --preset windows-core
ctest --preset windows-core
scripts/windows.sh --if-sdk

# A fixed run of every fuzz target over the codecs that read outside input (deterministic, so
# a result here is the result everywhere; explore longer with scripts/fuzz.sh SECONDS).
scripts/fuzz.sh --runs "${QUORIN_FUZZ_RUNS:-100000}"
scripts/package.sh  # the Debian package of a release build, built and checked
