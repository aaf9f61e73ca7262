#!/usr/bin/env python3
"""Writes screen P's weighted skill draw for drawn skill tables: the skills
eligible by kind, category and unlock flag, count below the cap and variant,
weighted by the weight byte times the factor of the count in single
precision (truncated; a count of 10 or more takes the factor of 9), the draw
r mod T of the scene's 32-bit generator walked in index order, and the fall-back pass of kinds 0 to 2 without the caps when
the first pass totals 0.

Lines: SEED FACTORS(9, float bits in hex) FLAGS(25) then 280 skills as
KIND,VARIANT,WEIGHT,CAP,CATEGORIES(hex),COUNT -- RESULT
"""
import argparse
import random

import numpy as np

f = np.float32
SKILLS = 280
MASK = 15  # kinds 0 to 3


def random_bits(seed, n):
    for _ in range(n):
        bit = ((seed >> 31) ^ (seed >> 4)) & 1
        seed = ((seed << 1) | bit) & 0xFFFFFFFF
    return (seed - 1) & 0xFFFFFFFF


def truncate(value):
    if np.isnan(value):
        return -0x80000000
    if value > 2147483647.0:
        return 0x7FFFFFFF
    return int(value)


def pick(seed, factors, flags, skills):
    unlock = sum(1 << i for i, flag in enumerate(flags) if flag)
    return draw(seed, factors, unlock, MASK, skills)


def draw(seed, factors, unlock, kinds, skills):
    """The skill the weighted draw over the kinds of `kinds` picks; None when both passes are empty."""

    def eligible(skill, mask, capped):
        kind, variant, weight, cap, categories, count = skill
        return (kind < 32 and (mask >> kind) & 1 and (categories == 0 or categories & unlock)
                and (not capped or count < cap) and variant & 7 != 7)

    def weight_of(skill):
        return truncate(f(f(skill[2]) * factors[min(skill[5], 9)]))  # a count of 10 or more weighs as 9

    for mask, capped in ((kinds, True), (kinds & ~8, False)):
        total = sum(weight_of(s) for s in skills if eligible(s, mask, capped)) & 0xFFFFFFFF
        if total == 0:
            continue
        r = random_bits(seed, 32) % total
        for i, s in enumerate(skills):
            if not eligible(s, mask, capped):
                continue
            r = (r - weight_of(s)) & 0xFFFFFFFF
            if r >= 0x80000000:
                return i
        return SKILLS
    return None  # both passes empty: left open


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rng = random.Random(20261218)
    lines = []
    while len(lines) < 24:
        seed = rng.randrange(1, 1 << 32)
        factors = [f(1.0)] + [f(rng.choice([0.0, 0.1, 0.5, 0.75, 0.9, 1.25, 1.5, 2.0, 3.5])) for _ in range(9)]
        flags = [rng.random() < 0.3 for _ in range(25)]
        capped_out = rng.random() < 0.3  # every drawable skill at its cap: the fall-back pass
        skills = []
        for _ in range(SKILLS):
            kind = rng.choice([0, 1, 2, 3, 3, 4, 7, 40])
            cap = rng.randrange(0, 10)
            count = cap if capped_out else rng.randrange(0, 10)
            categories = 0 if rng.random() < 0.7 else 1 << rng.randrange(0, 25)
            skills.append((kind, rng.choice([0, 1, 6, 7, 15]), rng.randrange(0, 256), cap, categories, count))
        result = pick(seed, factors, flags, skills)
        if result is None:
            continue
        words = [str(seed)] + [f"{np.float32(v).view(np.uint32):08X}" for v in factors[1:]]
        words += ["1" if flag else "0" for flag in flags]
        words += [f"{k},{v},{w},{c},{m:X},{n}" for k, v, w, c, m, n in skills]
        lines.append(" ".join(words) + f" -- {result}")
    with open(args.out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
