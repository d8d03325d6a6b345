#!/usr/bin/env python3
"""Time to a depth on the bench middlegames with a number of threads:
python3 tools/time_to_depth.py build/quendle DEPTH THREADS (pin it with
taskset to as many cores). Prints each time and the total and geometric
mean. Python standard library only."""
import re
import statistics
import subprocess
import sys
from search_depth import FENS
engine, depth, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
times = []
for fen in FENS:
    p = subprocess.Popen([engine, "--strict"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    p.stdin.write(f"setoption name Threads value {threads}\nsetoption name Hash value 256\nisready\nposition fen {fen}\ngo depth {depth}\n"); p.stdin.flush()
    t = None
    for line in p.stdout:
        if line.startswith("bestmove"): break
        m = re.search(rf"info depth {depth} .* time (\d+)", line)
        if m: t = int(m.group(1))
    p.stdin.write("quit\n"); p.stdin.flush(); p.wait()
    times.append(t)
    print(threads, fen[:25], t, flush=True)
print("threads", threads, "total ms", sum(times), "geomean", statistics.geometric_mean([max(1,x) for x in times]))
