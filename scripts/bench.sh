#!/bin/sh
# Every speed and memory figure of the game beside its target; whole-process figures beside a floor program
# measured in the same run (bench/floor/: a bare SDL2 window, a cached-texture frame, a static hello world).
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
ninja -C "$build" zumlo zumlo_bench zumlo_floor_window zumlo_floor_frames zumlo_floor_hello > /dev/null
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

# --- whole-process figures, each beside its floor from the same run ---
ratio() { python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); print('%.2fx' % (a / b) if b > 0 else '-')" "$1" "$2"; }
printf 'wait 0.00001\nquit\n' > "$work/first-frame.txt"  # one frame: the first step passes the 10 us
# The game on a fresh data folder, quitting once its first frame is shown, as the floors do.
game_start() { echo "$build/zumlo" "$@" $offline --script "$work/first-frame.txt" --data-dir "$work/data" --seed 1; }
# Runs A and B in turn 11 times from one timing process (bench/tools/paired.py: no shell or clock program inside
# the timed part, the data folder emptied outside it); prints "medianA medianB medianOfRatios" (ms).
paired() { python3 "$root/bench/tools/paired.py" "$work/data" 11 -- $1 -- $2; }
row4() { printf '%-52s %10s %10s %8s   target %s\n' "$1" "$2" "$3" "$4" "$5"; }
echo "Whole-process figures (median of 11 paired runs; the ratio is the median of the pairs' ratios):"
row4 "figure" "game" "floor" "ratio" ""
set -- $(SDL_VIDEODRIVER=dummy paired "$(game_start --headless)" "$build/zumlo_floor_hello")
row4 "start-up to the first frame, headless (ms)" "$1" "$2" "$(printf '%.2fx' "$3")" "<= 8x a static hello world"

if ! command -v Xvfb > /dev/null; then
    echo "(no Xvfb: window figures skipped)"
    exit 0
fi
display="${ZUMLO_DISPLAY:-:$(( 70 + $$ % 20 ))}"  # a display of its own: ZUMLO_DISPLAY, or one picked from the PID
# -noreset: each run connects as the one before leaves, and a server resetting for the last client refuses it.
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp -noreset > /dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY="$display"
set -- $(paired "$(game_start)" "$build/zumlo_floor_window")
row4 "start-up to the first frame, window (ms)" "$1" "$2" "$(printf '%.2fx' "$3")" "<= 1.3x a bare SDL2 window"

# Frames while a shape is dragged round the board without a pause, and a cached-texture frame redrawn as often.
font=$(fc-match -f '%{file}' 'Quicksand:bold')
python3 - "$work" "$window" > "$work/drag.txt" << 'PY'
import math, sys
work, seconds = sys.argv[1], int(sys.argv[2])
print("pref Tutorial 1\nwait 1\ntap Accept\nwait 0.5\ntap Play\nwait 1\npress 0 -210\nmove 0 -150")
print("dump %s/drag0.json" % work)
n = seconds * 60
for i in range(n):
    a = i / 600 * 2 * math.pi * 3
    print("move %.1f %.1f" % (150 * math.cos(a), 30 + 150 * math.sin(a)))
print("dump %s/drag1.json\nmove 0 -400\nrelease 0 -400\nwait 0.5\nquit" % work)
PY
rm -rf "$work/data"
"$build/zumlo" $offline --script "$work/drag.txt" --data-dir "$work/data" --seed 5 > /dev/null 2>&1 || true
"$build/zumlo_floor_frames" "$window" "$font" > "$work/floor-frames" 2> /dev/null || true
set -- $(python3 - "$work" << 'PY'
import json, sys
w = sys.argv[1]
try:
    a, b = (json.load(open("%s/drag%d.json" % (w, k)))["run"] for k in (0, 1))
    frames = b["framesShown"] - a["framesShown"]
    print("%.3f %.1f" % ((b["cpuSeconds"] - a["cpuSeconds"]) / frames * 1000, frames / (b["seconds"] - a["seconds"])))
except Exception:
    print("0 0")
PY
)
game_frame=$1; game_fps=$2
floor_frame=$(awk '{printf "%.3f", $4 / $2 * 1000}' "$work/floor-frames")
floor_fps=$(awk '{printf "%.1f", $2 / $6}' "$work/floor-frames")
row4 "CPU per frame shown while dragging (ms)" "$game_frame" "$floor_frame" "$(ratio "$game_frame" "$floor_frame")" \
    "<= 1.5x the cached-texture frame"
row4 "frames shown per second while dragging" "$game_fps" "$floor_fps" "-" "60"

# Idle on the main menu once it has settled: CPU time against a bare window waiting on events as long.
printf 'wait 5\ndump %s/idle0.json\nwait %s\ndump %s/idle1.json\nquit\n' "$work" "$window" "$work" > "$work/idle.txt"
rm -rf "$work/data"
"$build/zumlo" $offline --script "$work/idle.txt" --data-dir "$work/data" --seed 1 > /dev/null 2>&1 || true
game_idle=$(python3 -c 'import json,sys
a, b = (json.load(open("%s/idle%d.json" % (sys.argv[1], k)))["run"] for k in (0, 1))
print("%.4f" % (b["cpuSeconds"] - a["cpuSeconds"]))' "$work" 2> /dev/null || echo 0)
floor_idle=$("$build/zumlo_floor_window" "$window" 2> /dev/null | awk '/idle cpu/ {print $3}')
row4 "CPU over ${window} s idle on the menu (s)" "$game_idle" "$floor_idle" "$(ratio "$game_idle" "$floor_idle")" \
    "<= 3x the bare window idling"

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
    --data-dir "$work/data" --seed 5 > "$work/play.log" 2>&1 || true
/usr/bin/time -f "%e %U %S %M" -o "$work/bare" "$build/zumlo_floor_window" 1 > /dev/null 2>&1 || true
played=$(python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print("score %d, best %d" % (s["score"], s["bestScore"]))' \
    "$work/play.json" 2> /dev/null || echo "no state dumped")
game_rss=$(awk '{printf "%.1f", $4 / 1024}' "$work/play")
bare_rss=$(awk '{printf "%.1f", $4 / 1024}' "$work/bare")
row4 "peak resident memory after ${window}+ s of play (MB)" "$game_rss" "$bare_rss" "$(ratio "$game_rss" "$bare_rss")" \
    "<= 3.5x the bare window"
textures=$(cat "$work/play.log" "$work/data/zumlo.log" 2> /dev/null | sed -n 's/.*Sprite textures: \([0-9.]*\) MB.*/\1/p' | tail -1)
row4 "  of which sprite textures at the end (MB)" "${textures:--}" "-" "-" "<= 10 MB"
echo "  (the play: $played; wall $(awk '{print $1}' "$work/play") s, CPU $(awk '{print $2 + $3}' "$work/play") s)"

# The web build's figures (transfer size, first frame against a bare SDL2 page, frames while dragging).
if [ "${ZUMLO_WEB:-1}" != 0 ]; then
    echo
    scripts/web/bench.sh || echo "  (the web figures could not be taken)"
fi
