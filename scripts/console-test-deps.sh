#!/usr/bin/env bash
# Fetches what the office console's browser test loads into the page, at the versions pinned in
# tests/console_browser/package-lock.json: axe-core, the accessibility audit. It goes into
# build/console-test-deps (outside the sources, ignored by git); the console itself needs
# nothing from the internet at run time. Safe to run again: a matching install is kept.
set -euo pipefail
cd "$(dirname "$0")/.."

source_dir=tests/console_browser
target=${QUORIN_CONSOLE_TEST_DEPS:-build/console-test-deps}
mkdir -p "$target"

if cmp -s "$source_dir/package-lock.json" "$target/package-lock.json" &&
   [ -f "$target/node_modules/axe-core/axe.min.js" ]; then
  exit 0
fi
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target/"
# ci: exactly the lock file's versions and checksums; no install scripts run.
npm ci --prefix "$target" --ignore-scripts --no-audit --no-fund --loglevel=error
test -f "$target/node_modules/axe-core/axe.min.js"
echo "axe-core $(node -p "require('./$target/node_modules/axe-core/package.json').version") in $target"
