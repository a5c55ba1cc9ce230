#!/bin/sh
# Plays many whole games with the seeded bot and prints games played, moves made and the score distribution.
#   scripts/soak.sh [games, default 200] [first seed]
# Builds an optimised test program in build/bench. Every inconsistency found is reported once by kind, and the
# run fails when a path the bot walks (clears, cascades, each answer to the continue offer) was never taken.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
games=${1:-200}
seed=${2:-20261223}
build="$root/build/bench"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUMLO_TESTS=ON \
    -DZUMLO_BENCH=ON > /dev/null
ninja -C "$build" zumlo_tests_soak > /dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZUMLO_SOAK_GAMES="$games" ZUMLO_SOAK_SEED="$seed" \
    "$build/zumlo_tests_soak" --gtest_brief=1
