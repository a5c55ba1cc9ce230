#!/bin/sh
# Installs what is missing, builds the game optimised and starts it. Extra arguments go to the game
# (for example --headless or --data-dir DIR; see --help).
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset game >/dev/null
cmake --build --preset game -j "$(nproc)"
exec build/game/zumlo "$@"
