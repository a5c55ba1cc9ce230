#!/bin/sh
# Fails when a game folder reaches past the engine: no SDL, no emscripten and no front end
# (platform/sdl, platform/headless, platform/web) under src/game, src/pieces, src/presentation, src/services or src/scene.
# Fails too when JSON is parsed anywhere but through the shared reader.
set -e
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^">]*|emscripten[^">]*|platform/(sdl|headless|web)/[^">]*)[">]'
if found=$(grep -rnE "$pattern" src/game src/pieces src/presentation src/services src/scene); then
    echo "$found" >&2
    echo "check-walls: the game folders above include SDL, emscripten or a front end" >&2
    exit 1
fi
# Outside JSON is parsed only through platform/core/Json, which refuses documents nested too deep to handle.
if found=$(grep -rnE "json::parse\(" src fuzz | grep -v "^src/platform/core/Json\.cpp:"); then
    echo "$found" >&2
    echo "check-walls: JSON parsed above without the depth limit of platform/core/Json.h" >&2
    exit 1
fi
