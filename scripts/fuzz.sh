#!/bin/sh
# Fuzzes every reader of outside input for a bounded time each.
#   scripts/fuzz.sh [seconds-per-target] [target ...]      (default 20 s, every target)
#   scripts/fuzz.sh --ci                                   (the CI run: 20 s each)
# Builds the "fuzz" preset (clang++-14) in build/fuzz. Seeds come from fuzz/corpus/<target>/ and are only read;
# new inputs go to a scratch folder. A crashing input is kept as build/fuzz/artifacts/<target>-crash-*.
# Inputs may be as long as the longest reply the game reads (256 KB), so the deep seeds fit whole.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
[ "$seconds" = "--ci" ] && seconds=20
case "$seconds" in *[!0-9]*) echo "fuzz.sh: seconds must be a whole number, not '$seconds'" >&2; exit 2 ;; esac
[ $# -gt 0 ] && shift
build="$root/build/fuzz"
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset fuzz > /dev/null
ninja -C "$build" zumlo_fuzz > /dev/null
targets="$*"
[ -n "$targets" ] || targets=$(ls "$root/fuzz" | sed -n 's/^\(fuzz_[a-z_]*\)\.cpp$/\1/p')
mkdir -p "$build/artifacts"
failed=0
for t in $targets; do
    scratch=$(mktemp -d)
    log="$build/artifacts/$t.log"
    if "$build/$t" -max_total_time="$seconds" -max_len=262144 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$t-" "$scratch" "$root/fuzz/corpus/$t" > "$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        printf '%-24s ok      %10s inputs in %ss\n' "$t" "${runs:-?}" "$seconds"
    else
        printf '%-24s FAILED  see %s\n' "$t" "$log"
        grep -E "ERROR|check failed|runtime error" "$log" | head -3
        failed=1
    fi
    rm -rf "$scratch"
done
exit $failed
