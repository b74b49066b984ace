#!/usr/bin/env bash
# Builds everything and runs every test: the ordinary build, then the same suites under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets (built with clang, each run
# over its seeds and fuzzed briefly), then the formatting and layering checks, then the browser
# build and its page in headless Chromium. CI runs this.
#   scripts/test.sh --quick   the ordinary build and its tests only, for day-to-day work
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case "$*" in
  "") ;;
  --quick) quick=true ;;
  *)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac
jobs=$(nproc 2>/dev/null || echo 2)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
if $quick; then
  scripts/deps.sh test
  cmake --preset dev
  cmake --build --preset dev -j "$jobs"
  ctest --preset dev -j "$jobs"
  exit 0
fi
scripts/deps.sh web
for preset in dev asan; do
  echo "== $preset =="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz =="
fuzz/run.sh 20
scripts/check-format.sh
scripts/check-layers.sh
echo "== web =="
scripts/web.sh
node --test tests/web/
