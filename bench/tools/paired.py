#!/usr/bin/env python3
"""Times two commands in turn, each run started and waited for the same way from this one process (no shell and
no clock program between the timer and the run), on a fresh data folder made outside the timed part.

Usage: paired.py DATA_DIR RUNS -- COMMAND_A... -- COMMAND_B...
Prints "medianA medianB medianOfRatios" in milliseconds.
"""
import os
import shutil
import statistics
import subprocess
import sys
import time


def timed(argv, data):
    shutil.rmtree(data, ignore_errors=True)
    start = time.perf_counter_ns()
    subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter_ns() - start) / 1e6


def main():
    data, runs = sys.argv[1], int(sys.argv[2])
    rest = sys.argv[3:]
    if rest[:1] != ["--"] or rest[1:].count("--") != 1:
        sys.exit("usage: paired.py DATA_DIR RUNS -- COMMAND_A... -- COMMAND_B...")
    cut = rest.index("--", 1)
    a, b = rest[1:cut], rest[cut + 1:]
    for argv in (a, b):  # one unmeasured run each: the binaries and libraries in the page cache
        timed(argv, data)
    ta, tb = [], []
    for _ in range(runs):
        ta.append(timed(a, data))
        tb.append(timed(b, data))
    ratios = [x / max(y, 0.001) for x, y in zip(ta, tb)]
    print("%.3f %.3f %.3f" % (statistics.median(ta), statistics.median(tb), statistics.median(ratios)))


if __name__ == "__main__":
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    main()
