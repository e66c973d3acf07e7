#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests, the benchmarks, the fuzzers and the
# package check need (dpkg-dev computes the package's dependencies; desktop-file-utils, appstream
# and libxml2-utils validate its desktop entries, AppStream data and file types). The Windows
# build: MinGW-w64 with posix threads, GoogleTest's sources, Wine to run the results, NSIS and
# icoutils for the installer, tcl for SQLite's amalgamation and the autotools for libsodium's
# (scripts/windows-sdk.sh fetches the sources of Qt, SQLite and libsodium with apt-get source).
# The office console: cpp-httplib, and Debian's Chromium driven by Selenium for its browser tests;
# npm fetches their accessibility audit (scripts/console-test-deps.sh).
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache clang-14 libclang-rt-14-dev clang-format
  qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  qtkeychain-qt6-dev libgtest-dev libgmock-dev libbenchmark-dev
  libqt6sql6-sqlite libqt6sql6-psql postgresql libsodium-dev pkg-config
  fonts-dejavu-core socat xvfb xauth binutils srecord
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  dpkg-dev desktop-file-utils appstream libxml2-utils
  lintian poppler-utils
  libcpp-httplib-dev chromium chromium-driver python3-selenium
  g++-mingw-w64-x86-64-posix googletest wine64 nsis icoutils tcl autoconf automake libtool
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi

# A Node.js that brings its own npm (NodeSource's) is kept; without one, Debian's.
if ! command -v npm >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends nodejs npm
fi
