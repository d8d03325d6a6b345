#!/usr/bin/env python3
"""Depth after a fixed time on the bench middlegames, with the effective
branching factor by depth and the speed (nodes a second, quiescence nodes
counted): python3 tools/search_depth.py build/quendle [ms] [threads].
Python standard library only."""
import re
import statistics
import subprocess
import sys

# The bench middlegames, which tools/time_to_depth.py reads too.
FENS = [
 "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
 "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
 "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
 "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
 "r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 0 11",
 "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 12",
 "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
]

def main():
    engine = sys.argv[1]
    ms = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    threads = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    depths=[]; ebfs={}
    for fen in FENS:
        cmds = f"setoption name Threads value {threads}\nposition fen {fen}\ngo movetime {ms}\n"
        p = subprocess.Popen([engine, "--strict"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        p.stdin.write(cmds); p.stdin.flush()
        nodes_at = {}; last=None; nps=0
        for line in p.stdout:
            if line.startswith("bestmove"): break
            m = re.search(r"info depth (\d+) seldepth \d+ multipv 1 score \S+ \S+ nodes (\d+) nps (\d+)", line)
            if m:
                d, n = int(m.group(1)), int(m.group(2)); nodes_at[d] = n; last = d; nps = int(m.group(3))
        p.stdin.write("quit\n"); p.stdin.flush(); p.wait()
        depths.append(last)
        for d in nodes_at:
            if d-1 in nodes_at and d >= 6:
                ebfs.setdefault(d, []).append(nodes_at[d]/max(1,nodes_at[d-1]))
        print(f"depth {last} nodes {nodes_at[last]} nps {nps}  {fen[:30]}", flush=True)
    print("median depth", statistics.median(depths))
    for d in sorted(ebfs):
        if len(ebfs[d]) >= 3: print(f"ebf d{d}: {statistics.median(ebfs[d]):.2f} (n={len(ebfs[d])})")


if __name__ == "__main__":
    main()
