#!/bin/sh
# The web build's figures: transfer size, start-up against a bare SDL2 page built the same way, and frames
# presented while dragging and on the idle menu (web/test/bench.js, headless Chromium as a phone).
set -e
cd "$(dirname "$0")/../.."
scripts/web/install-deps.sh --with-test >&2
scripts/web/build.sh >&2
ZUMLO_WEB_PREFIX="$(scripts/web/build-libs.sh | tail -n 1)"
out=build/web-bench
mkdir -p "$out"
if [ ! -f "$out/bare.js" ] || [ web/bench/bare.cpp -nt "$out/bare.js" ]; then
  NODE_PATH=/usr/share/nodejs em++ -std=c++20 -Os -I"$ZUMLO_WEB_PREFIX/include" web/bench/bare.cpp \
    "$ZUMLO_WEB_PREFIX/lib/libSDL2.a" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 \
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sENVIRONMENT=web,worker -o "$out/bare.js" >&2
fi
cp web/bench/bare.html "$out/"
echo "== web build (headless Chromium, 390x844 at devicePixelRatio 3)"
# Nine fresh page loads of each: single loads on these machines vary by a third.
node web/test/bench.js build/web "$out" "${RUNS:-9}"
