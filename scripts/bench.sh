#!/bin/sh
# Every speed and memory figure of the game beside its target.
#   scripts/bench.sh            all figures (about four minutes: two of them play or idle a minute in a window)
#   scripts/bench.sh --quick    the same with 10 s windows instead of 60 s
# Builds an optimised tree in build/bench (benchmarks and the game). Window figures run the real binary in an
# SDL window on a private Xvfb display; they are skipped when Xvfb is missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
window=60
[ "${1:-}" = "--quick" ] && window=10
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUMLO_TESTS=ON \
    -DZUMLO_BENCH=ON > /dev/null
ninja -C "$build" zumlo zumlo_bench > /dev/null
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
export SDL_AUDIODRIVER=dummy
offline="--country-lookup http://127.0.0.1:9/json"  # no waiting on the outside network

row() { printf '%-58s %12s   target %s\n' "$1" "$2" "$3"; }

# --- in-process benchmarks (CPU time) ---
SDL_VIDEODRIVER=dummy "$build/zumlo_bench" --benchmark_format=json --benchmark_out="$work/bench.json" \
    --benchmark_out_format=json > /dev/null 2> "$work/bench.err" || { cat "$work/bench.err"; exit 1; }
figure() {  # benchmark name -> CPU microseconds per iteration
    python3 -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].split("/")[0] == sys.argv[2]:
        scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b["time_unit"]]
        print("%.1f" % (b["cpu_time"] * scale)); break' "$work/bench.json" "$1"
}
echo "In-process figures (CPU time, Release build):"
row "busy frame, engine + game (full board animating, carry, count-up)" "$(figure BM_BusyFrame) us" "< 200 us"
row "move resolution: drop, 3-step cascade, end check, save" "$(figure BM_MoveWithThreeStepCascadeAndSave) us" "< 1000 us"
row "  of which quiet frames (4 frames of a settled game)" "$(python3 -c "print('%.1f' % (4 * $(figure BM_QuietFrame)))") us" "-"
row "save a full board (document, scramble, atomic replace)" "$(figure BM_SaveFullBoard) us" "-"
row "read back a saved full board" "$(figure BM_ReadSavedFullBoard) us" "-"
row "resume a saved full board onto the board and tray" "$(figure BM_ResumeFullBoard) us" "-"

# --- whole-process figures ---
printf 'wait 0.01\nquit\n' > "$work/first-frame.txt"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
startup() {  # runs the binary 11 times to its first frame and out; prints the median wall time in ms
    for i in 1 2 3 4 5 6 7 8 9 10 11; do
        rm -rf "$work/data"
        start=$(date +%s%N)
        "$build/zumlo" "$@" $offline --script "$work/first-frame.txt" --data-dir "$work/data" --seed 1 \
            > /dev/null 2>&1
        end=$(date +%s%N)
        echo $(( (end - start) / 1000000 ))
    done | median
}
echo "Whole-process figures (wall time of the real binary, median of 11):"
row "start-up to the first frame, headless" "$(SDL_VIDEODRIVER=dummy startup --headless) ms" "< 100 ms"

if ! command -v Xvfb > /dev/null; then
    echo "(no Xvfb: window figures skipped)"
    exit 0
fi
display=":$(( 70 + $$ % 20 ))"
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY="$display"
row "start-up to the first frame, window under Xvfb" "$(startup) ms" "< 250 ms"

# A minute of play in the window: start a game and drag shapes about, then read the peak resident memory.
{
    # A returning player: the lesson done, consent given on the popup, then about 1.5 s a drag.
    echo "pref Tutorial 1"; echo "wait 1"; echo "tap Accept"; echo "wait 0.5"; echo "tap Play"; echo "wait 1"
    i=0
    while [ $i -lt $(( window * 2 / 3 )) ]; do
        echo "drag $(( i % 3 )) $(( (i * 7 / 6) % 6 )) $(( (i * 5) % 6 ))"; echo "wait 0.2"; i=$(( i + 1 ))
    done
    echo "dump $work/play.json"; echo "quit"
} > "$work/play.txt"
rm -rf "$work/data"
/usr/bin/time -f "%e %U %S %M" -o "$work/play" "$build/zumlo" $offline --script "$work/play.txt" \
    --data-dir "$work/data" --seed 5 > /dev/null 2>&1 || true
played=$(python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print("score %d, best %d" % (s["score"], s["bestScore"]))' \
    "$work/play.json" 2> /dev/null || echo "no state dumped")
row "peak resident memory, window, after ${window}+ s of play" "$(awk '{printf "%.1f MB", $4 / 1024}' "$work/play")" "< 60 MB"
echo "  (the play: $played; wall $(awk '{print $1}' "$work/play") s, CPU $(awk '{print $2 + $3}' "$work/play") s)"

# Idle on the main menu: CPU time with redraw-on-change, and with every frame redrawn.
printf 'wait %s\nquit\n' "$window" > "$work/idle.txt"
idle_cpu() {
    rm -rf "$work/data"
    /usr/bin/time -f "%e %U %S" -o "$work/idle" "$build/zumlo" $offline --script "$work/idle.txt" \
        --data-dir "$work/data" --seed 1 > /dev/null 2>&1 || true
    awk '{printf "%.2f s", $2 + $3}' "$work/idle"
}
row "CPU time of ${window} s idle in the window (redraw on change)" "$(idle_cpu)" "as low as can be"
row "CPU time of ${window} s idle, every frame redrawn" "$(ZUMLO_FORCE_REDRAW=1 idle_cpu)" "(comparison)"

# The web build's figures (transfer size, first frame against a bare SDL2 page, frames while dragging).
if [ "${ZUMLO_WEB:-1}" != 0 ]; then
    echo
    scripts/web/bench.sh || echo "  (the web figures could not be taken)"
fi
