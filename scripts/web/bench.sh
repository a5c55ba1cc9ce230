#!/bin/sh
# The web build's figures: a first visit's whole transfer, the first picture and the longest task before it against
# a bare SDL2 page built the same way with the game's context choices (plain and with the CPU slowed 4x), and frames
# presented while dragging and on the idle menu (web/test/bench.js, headless Chromium as a phone).
set -e
cd "$(dirname "$0")/../.."
scripts/web/install-deps.sh --with-test >&2
scripts/web/build.sh >&2
ZUMLO_WEB_PREFIX="$(scripts/web/build-libs.sh | tail -n 1)"
out=build/web-bench
mkdir -p "$out"
# The bare pages: as the game's context choices (bare-fair: the floor), and with SDL's defaults (bare).
for kind in bare bare-fair; do
  if [ ! -f "$out/$kind.js" ] || [ web/bench/bare.cpp -nt "$out/$kind.js" ]; then
    flags=""
    [ "$kind" = bare-fair ] && flags="-DZUMLO_FAIR -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
    NODE_PATH=/usr/share/nodejs em++ -std=c++20 -Os -I"$ZUMLO_WEB_PREFIX/include" web/bench/bare.cpp $flags \
      "$ZUMLO_WEB_PREFIX/lib/libSDL2.a" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 \
      -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sENVIRONMENT=web,worker -o "$out/$kind.js" >&2
  fi
  sed "s/bare\.js/$kind.js/" web/bench/bare.html >"$out/$kind.html"
done
echo "== web build (headless Chromium, 390x844 at devicePixelRatio 3)"
# Fresh page loads of each, in turn: single loads on these machines vary by a third.
node web/test/bench.js build/web "$out" "${RUNS:-9}"
