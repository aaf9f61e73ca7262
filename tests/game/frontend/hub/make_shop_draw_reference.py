#!/usr/bin/env python3
"""Writes the shop's row draw for drawn player records and skill tables,
worked out apart from the screen's code.

Mask -1 first gives a special prize: with 16 or more of unlock bits 0, 1 and
3 to 21 set (bit 2 does not count) and a prize stage below 1, skill 260; with
all 21 and a stage below 2, skill 261; with prize 258 not taken and bit 21
set, skill 258. Otherwise (and for every other mask) the weighted draw of the
skill table over the categories of the mask (mask -1: categories 0 to 3)
decides, as the shared draw's model does; -1 when nothing can be drawn.

Lines: SEED FACTORS(9, float bits in hex) UNLOCK(hex) STAGE TAKEN MASK then
280 skills as KIND,VARIANT,WEIGHT,CAP,CATEGORIES(hex),COUNT -- RESULT STATE
with STATE the generator's state after the draw.
"""
import argparse
import pathlib
import random
import sys

import numpy as np

sys.dont_write_bytecode = True  # importing the draw leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from make_skill_draw_reference import SKILLS, draw, random_bits  # noqa: E402

f = np.float32
COUNTED_BITS = 0x3FFFFB


def special_prize(unlock, stage, taken):
    count = bin(unlock & COUNTED_BITS).count("1")
    if count >= 16 and stage < 1:
        return 260
    if count >= 21 and stage < 2:
        return 261
    if taken == 0 and unlock & (1 << 21):
        return 258
    return None


def row_draw(seed, factors, unlock, stage, taken, mask, skills):
    """The row's skill and the generator's state after it."""
    if mask == -1:
        prize = special_prize(unlock, stage, taken)
        if prize is not None:
            return prize, seed
        mask = 15
    result = draw(seed, factors, unlock, mask, skills)
    if result is None:  # both passes empty: no bits are drawn
        return -1, seed
    return result, (random_bits(seed, 32) + 1) & 0xFFFFFFFF


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rng = random.Random(20261219)
    lines = []
    for case in range(40):
        seed = rng.randrange(1, 1 << 32)
        factors = [f(1.0)] + [f(rng.choice([0.0, 0.1, 0.5, 0.75, 0.9, 1.25, 1.5, 2.0, 3.5])) for _ in range(9)]
        density = [0.1, 0.5, 0.8, 1.0][case % 4]
        unlock = sum(1 << bit for bit in range(32) if rng.random() < density)
        stage = rng.choice([-1, 0, 1, 2, 3])
        taken = rng.choice([0, 0, 1])
        mask = [-1, 1, -1, -1, 2, 4, -1, 8, 15, -1][case % 10]
        if case % 10 == 9:  # few characters, but the one of prize 258
            unlock, taken = (unlock & 0x3FFF) | (1 << 21), 0
        capped_out = case % 5 == 4  # every drawable skill at its cap: the fall-back pass
        empty = case % 11 == 10  # nothing drawable at all
        skills = []
        for _ in range(SKILLS):
            kind = rng.choice([0, 1, 2, 3, 3, 4, 7, 40])
            cap = rng.randrange(0, 10)
            count = cap if capped_out else rng.randrange(0, 12)
            categories = 0 if rng.random() < 0.7 else 1 << rng.randrange(0, 32)
            weight = 0 if empty else rng.randrange(0, 256)
            skills.append((kind, rng.choice([0, 1, 6, 7, 15]), weight, cap, categories, count))
        result, after = row_draw(seed, factors, unlock, stage, taken, mask, skills)
        words = [str(seed)] + [f"{np.float32(v).view(np.uint32):08X}" for v in factors[1:]]
        words += [f"{unlock:X}", str(stage), str(taken), str(mask)]
        words += [f"{k},{v},{w},{c},{m:X},{n}" for k, v, w, c, m, n in skills]
        lines.append(" ".join(words) + f" -- {result} {after}")
    with open(args.out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
