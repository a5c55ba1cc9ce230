#!/bin/sh
# Installs what is missing, checks the formatting, builds everything and runs every test: the test suite, the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and short fuzzing runs of every reader of
# outside input.
# ZUMLO_QUICK=1 skips the sanitizer, fuzz and web stages (for a fast local loop); ZUMLO_WEB=0 skips the web
# stage alone.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
JOBS="${JOBS:-$(nproc)}"

echo "== formatting"
scripts/check-format.sh

echo "== walls"
scripts/check-walls.sh

echo "== tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$JOBS"
ctest --preset debug -j "$JOBS"

[ "${ZUMLO_QUICK:-0}" = 1 ] && exit 0

echo "== tests under sanitizers"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$JOBS"
ctest --preset sanitize -j "$JOBS"

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing (short)"
  scripts/fuzz.sh --ci
fi
if [ "${ZUMLO_WEB:-1}" != 0 ]; then
  echo "== web build in a headless browser"
  scripts/web/test.sh
fi
echo "== all tests passed"
