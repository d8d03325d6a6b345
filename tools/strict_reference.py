#!/usr/bin/env python3
"""Writes tests/data/strict-reference.txt anew from an engine build:

    python3 tools/strict_reference.py build/quendle

Each block's commands run in a fresh `--strict` engine, as the test runs
them; the time and nps fields are written as 0, as the test masks them. Run
it only when a change means to alter what --strict prints, and say so in the
commit."""
import re
import subprocess
import sys

PATH = "tests/data/strict-reference.txt"


def mask(line):
    return re.sub(r" (time|nps) \d+", lambda m: " %s 0" % m.group(1), line)


def main():
    engine = sys.argv[1]
    header, blocks, current = [], [], []
    for line in open(PATH).read().split("\n"):
        if line.startswith("#"):
            header.append(line)
        elif line.startswith("> "):
            current.append(line[2:])
        elif not line and current:
            blocks.append(current)
            current = []
    if current:
        blocks.append(current)
    out = ["\n".join(header), ""]
    for commands in blocks:
        run = subprocess.run([engine, "--strict"], input="\n".join(commands) + "\n",
                             capture_output=True, text=True, check=True)
        out += ["> " + c for c in commands]
        out += [mask(line) for line in run.stdout.splitlines()]
        out.append("")
    open(PATH, "w").write("\n".join(out))


if __name__ == "__main__":
    main()
