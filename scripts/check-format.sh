#!/bin/sh
# Fails when a source file of the engine, the game, the benchmarks or the fuzz targets differs from
# .clang-format. Tests are left as written: their tables of cases are laid out by hand.
set -e
cd "$(dirname "$0")/.."
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'packaging/*.cpp')
if ! clang-format --dry-run --Werror $files; then
    echo "check-format: run clang-format -i on the files above" >&2
    exit 1
fi
