#!/usr/bin/env python3
"""Time to a depth on the bench middlegames with a number of threads:
python3 tools/time_to_depth.py build/quendle DEPTH THREADS (pin it with
taskset to as many cores). Prints each time and the total and geometric
mean. Python standard library only."""
import subprocess, sys, re, statistics
fens = [
 "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
 "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
 "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
 "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
 "r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 0 11",
 "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 12",
 "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
]
engine, depth, threads = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
times = []
for fen in fens:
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
