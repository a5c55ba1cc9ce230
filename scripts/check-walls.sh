#!/bin/sh
# Fails when a game folder reaches past the engine: no SDL, no emscripten and no front end
# (platform/sdl, platform/headless, platform/web) under src/game, src/pieces, src/presentation, src/services or src/scene.
set -e
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^">]*|emscripten[^">]*|platform/(sdl|headless|web)/[^">]*)[">]'
if found=$(grep -rnE "$pattern" src/game src/pieces src/presentation src/services src/scene); then
    echo "$found" >&2
    echo "check-walls: the game folders above include SDL, emscripten or a front end" >&2
    exit 1
fi
