#!/bin/sh
# Fails when a folder reaches past its wall:
# - the game folders (src/game, src/pieces, src/presentation, src/services, src/scene) include no SDL, no
#   emscripten and no front end (platform/sdl, platform/headless, platform/web);
# - the rules (src/model) include nothing but the standard library, each other and the engine's random source.
# - the engine (src/platform) includes nothing above it;
# - outside JSON is parsed only through the shared reader.
set -e
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^">]*|emscripten[^">]*|platform/(sdl|headless|web)/[^">]*)[">]'
if found=$(grep -rnE "$pattern" src/game src/pieces src/presentation src/services src/scene); then
    echo "$found" >&2
    echo "check-walls: the game folders above include SDL, emscripten or a front end" >&2
    exit 1
fi
if found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(app|game|pieces|presentation|services|scene|model)/' src/platform); then
    echo "$found" >&2
    echo "check-walls: the engine includes something above it" >&2
    exit 1
fi
# Outside JSON is parsed only through platform/core/Json, which refuses documents nested too deep to handle.
if found=$(grep -rnE "json::parse\(" src fuzz | grep -v "^src/platform/core/Json\.cpp:"); then
    echo "$found" >&2
    echo "check-walls: JSON parsed above without the depth limit of platform/core/Json.h" >&2
    exit 1
fi
# Quoted includes in the model may name only the model itself and platform/core/Random.h; angle-bracket ones
# only the standard library (no SDL, emscripten, nlohmann or other library folders).
if found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src/model |
    grep -vE '#[[:space:]]*include[[:space:]]*"(model/[^"]*|platform/core/Random\.h)"'); then
    echo "$found" >&2
    echo "check-walls: src/model includes something other than the model and the engine's random source" >&2
    exit 1
fi
if found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]*[/.][^>]*>' src/model); then
    echo "$found" >&2
    echo "check-walls: src/model includes a library header; it keeps to the standard library" >&2
    exit 1
fi
