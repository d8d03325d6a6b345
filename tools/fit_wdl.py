#!/usr/bin/env python3
"""Fits the win/draw/loss model of src/search/wdl.cpp to fastchess games.

Usage: tools/fit_wdl.py games.pgn [more.pgn ...]

Every move with a score comment ("{+0.13/8 0.226s}", the mover's score in
pawns) gives a position: the mover's score in centipawns, the move number
and the game's result for the mover. Mate scores and moves without a score
are left out. The model is fitted on all of them by maximum likelihood (a
Nelder-Mead search), and checked by five-fold cross-validation over the
games: a table by score bucket of the shares observed and predicted.
Standard library only; it takes a few minutes.
"""
import math
import re
import sys

SCORE = re.compile(r"^([+-]?\d+\.\d+)/\d+")
RESULTS = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}
LATEST_MOVE = 120


def read_games(path):
    """(result for White, [(fullmove, white moved, centipawns)]) per game."""
    with open(path, encoding="utf-8", errors="replace") as pgn:
        text = pgn.read()
    for block in re.split(r"\n\s*\n(?=\[Event )", text):
        result = re.search(r'\[Result "([^"]+)"\]', block)
        if not result or result.group(1) not in RESULTS:
            continue
        moves = block[block.rfind("]") + 1:]
        positions = []
        fullmove, white = 1, True
        mover = None  # the move a comment that follows belongs to
        for token in re.finditer(r"\{([^}]*)\}|(\d+)\.(\.\.)?|(\S+)", moves):
            comment, number, dots, word = token.groups()
            if number:
                fullmove, white = int(number), not dots
            elif comment is not None:
                found = SCORE.match(comment.strip())
                if found and mover is not None:
                    positions.append(mover + (round(float(found.group(1)) * 100),))
                mover = None
            elif word not in RESULTS and word != "*":
                mover = (fullmove, white)
                if not white:
                    fullmove += 1
                white = not white
        yield RESULTS[result.group(1)], positions


def samples(paths):
    """(game index, centipawns, move number, outcome 0 loss / 1 draw / 2 win)."""
    index = 0
    for path in paths:
        for white_result, positions in read_games(path):
            for fullmove, white_moved, cp in positions:
                result = white_result if white_moved else 1.0 - white_result
                yield index, cp, fullmove, int(result * 2)
            index += 1


def chances(params, cp, move):
    a0, a1, b0, b1 = params
    m = min(max(move, 1), LATEST_MOVE) / 32.0
    a, b = a0 + a1 * m, max(1.0, b0 + b1 * m)
    x = max(-4000.0, min(4000.0, cp))
    win = 1.0 / (1.0 + math.exp((a - x) / b))
    loss = 1.0 / (1.0 + math.exp((a + x) / b))
    return win, max(1e-9, 1.0 - win - loss), loss


def loss_of(params, data):
    if params[0] <= 0:
        return 1e18
    total = 0.0
    for cp, move, outcome in data:
        win, draw, loss = chances(params, cp, move)
        total -= math.log(max(1e-12, (loss, draw, win)[outcome]))
    return total / len(data)


def nelder_mead(f, start, steps, rounds=600):
    points = [list(start)]
    for i, step in enumerate(steps):
        point = list(start)
        point[i] += step
        points.append(point)
    values = [f(p) for p in points]
    for _ in range(rounds):
        order = sorted(range(len(points)), key=values.__getitem__)
        points = [points[i] for i in order]
        values = [values[i] for i in order]
        centre = [sum(p[i] for p in points[:-1]) / (len(points) - 1) for i in range(len(start))]
        worst = points[-1]
        reflected = [c + (c - w) for c, w in zip(centre, worst)]
        fr = f(reflected)
        if fr < values[0]:
            expanded = [c + 2 * (c - w) for c, w in zip(centre, worst)]
            fe = f(expanded)
            points[-1], values[-1] = (expanded, fe) if fe < fr else (reflected, fr)
        elif fr < values[-2]:
            points[-1], values[-1] = reflected, fr
        else:
            contracted = [c + 0.5 * (w - c) for c, w in zip(centre, worst)]
            fc = f(contracted)
            if fc < values[-1]:
                points[-1], values[-1] = contracted, fc
            else:
                best = points[0]
                points = [best] + [[b + 0.5 * (p - b) for b, p in zip(best, q)] for q in points[1:]]
                values = [values[0]] + [f(p) for p in points[1:]]
    best = min(range(len(points)), key=values.__getitem__)
    return points[best], values[best]


BUCKETS = [(-10**6, -300), (-300, -150), (-150, -50), (-50, 50), (50, 150), (150, 300), (300, 10**6)]
FOLDS = 5
START, STEPS = [150.0, 0.0, 70.0, 0.0], [50.0, 20.0, 20.0, 10.0]


def fit(data):
    return nelder_mead(lambda p: loss_of(p, data), START, STEPS)


def report(predicted):
    """predicted: (cp, outcome, (win, draw, loss)) of positions held out of their fit."""
    print("| score (cp) | positions | observed W/D/L % | predicted W/D/L % |")
    print("|---|---|---|---|")
    for low, high in BUCKETS:
        rows = [row for row in predicted if low <= row[0] < high]
        if not rows:
            continue
        seen = [sum(1 for r in rows if r[1] == o) * 100.0 / len(rows) for o in (2, 1, 0)]
        guess = [sum(r[2][i] for r in rows) * 100.0 / len(rows) for i in range(3)]
        if low < -10**5:
            label = "below %d" % high
        elif high > 10**5:
            label = "%d and above" % low
        else:
            label = "%d to %d" % (low, high)
        print("| %s | %d | %.0f / %.0f / %.0f | %.0f / %.0f / %.0f |"
              % ((label, len(rows)) + tuple(seen) + tuple(guess)))


def main(paths):
    """Fits on every game; the table compares each fifth of the games with
    the model fitted on the other four fifths (games, not positions, are
    held out: the positions of one game share its result)."""
    folds = [[] for _ in range(FOLDS)]
    games = set()
    for index, cp, move, outcome in samples(paths):
        games.add(index)
        folds[index % FOLDS].append((cp, move, outcome))
    every = [row for fold in folds for row in fold]
    print("games %d, positions %d" % (len(games), len(every)))
    params, value = fit(every)
    print("a0 %.1f a1 %.1f b0 %.1f b1 %.1f (log loss %.4f)" % (tuple(params) + (value,)))
    predicted, held_loss = [], 0.0
    for k in range(FOLDS):
        rest = [row for j, fold in enumerate(folds) if j != k for row in fold]
        fold_params, _ = fit(rest)
        held_loss += loss_of(fold_params, folds[k]) * len(folds[k])
        predicted += [(cp, outcome, chances(fold_params, cp, move)) for cp, move, outcome in folds[k]]
    print("held out, each fifth of the games against the fit on the rest (log loss %.4f):"
          % (held_loss / len(every)))
    report(predicted)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
