#!/usr/bin/env python3
"""Writes the catalogue's reward pick for drawn player records, worked out
apart from the screen's code.

Candidate j (0 to 22) is skill 205 + j; it is open when its unlock bit is set
(bit j, and bit 24 for j = 22; bits 22 and 23 open nothing) and its stock byte
is 0. At most three open candidates are all offered; otherwise three are
drawn one after the other: r = RandomBits(32) mod the candidates left, the
r-th candidate still left (in id order) is taken. The offer is ascending.

Lines: SEED MASK(hex) STOCKS(23 bytes, comma separated) -- COUNT IDS... STATE
with STATE the generator's state after the pick.
"""
import argparse
import pathlib
import random
import sys

sys.dont_write_bytecode = True  # importing the generator leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from make_skill_draw_reference import random_bits  # noqa: E402

FIRST = 205
CANDIDATES = 23


def unlock_bit(j):
    return 24 if j == CANDIDATES - 1 else j


def pick(seed, mask, stocks):
    open_ids = [FIRST + j for j in range(CANDIDATES) if (mask >> unlock_bit(j)) & 1 and stocks[j] == 0]
    if len(open_ids) <= 3:
        return open_ids, seed
    taken = []
    for _ in range(3):
        value = random_bits(seed, 32)
        seed = (value + 1) & 0xFFFFFFFF
        taken.append(open_ids.pop(value % len(open_ids)))
    return sorted(taken), seed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rng = random.Random(20261218)
    lines = []
    for case in range(40):
        seed = rng.randrange(1, 1 << 32)
        density = [0.05, 0.15, 0.5, 0.9][case % 4]
        mask = sum(1 << bit for bit in range(32) if rng.random() < density)
        stocks = [0 if rng.random() < 0.7 else rng.randrange(1, 4) for _ in range(CANDIDATES)]
        ids, after = pick(seed, mask, stocks)
        words = [str(seed), f"{mask:X}", ",".join(str(s) for s in stocks), "--", str(len(ids))]
        lines.append(" ".join(words + [str(i) for i in ids] + [str(after)]))
    with open(args.out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
