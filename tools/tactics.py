#!/usr/bin/env python3
"""Runs a tactical suite: for each line "<fen> bm <move>; ...", the engine
(with --strict) searches the position for a fixed time and its "bestmove"
is compared with the move the line gives (long algebraic, e2e4).

    python3 tools/tactics.py build/quendle docs/tactics.epd [movetime-ms] [threads]

Prints each failed position, then "solved N of M". Python's standard
library only."""
import subprocess
import sys


def main():
    engine, suite = sys.argv[1], sys.argv[2]
    movetime = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    threads = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    proc = subprocess.Popen([engine, "--strict"], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()

    def wait_for(prefix):
        while True:
            line = proc.stdout.readline()
            if not line:
                raise SystemExit("the engine ended")
            if line.startswith(prefix):
                return line.strip()

    send("uci")
    wait_for("uciok")
    send("setoption name Threads value %d" % threads)
    solved = total = 0
    for text in open(suite):
        text = text.strip()
        if not text or text.startswith("#") or " bm " not in text:
            continue
        fen, rest = text.split(" bm ", 1)
        expected = rest.split(";")[0].split()
        total += 1
        send("ucinewgame")
        send("position fen " + fen)
        send("go movetime %d" % movetime)
        played = wait_for("bestmove").split()[1]
        if played in expected:
            solved += 1
        else:
            print("failed: %s bm %s, played %s" % (fen, " ".join(expected), played))
    send("quit")
    proc.wait()
    print("solved %d of %d" % (solved, total))


if __name__ == "__main__":
    main()
