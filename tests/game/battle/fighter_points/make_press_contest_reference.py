#!/usr/bin/env python3
"""Writes the outcome of one frame of the fighters' press contest for a table
of cases, worked out apart from the fighter code.

Each fighter adds this frame's presses to its press count (kept as a signed
16-bit value). The banked totals count when they differ by more than 50, the
counts when they differ by more than 10; each gives +1 for fighter 0 ahead and
-1 for fighter 1 ahead. A negative sum puts fighter 0 behind by the sum, a
positive one fighter 1 behind by minus the sum; at 0 one draw of the runtime's
rand after srand(SEED) decides: even puts fighter 0 behind by 1, odd fighter 1.
The answer is 1 when fighter 0 is behind, else 0.

Lines of the output:
  SEED BIAS0 BIAS1 COUNT0 COUNT1 PRESS0 PRESS1 -- ANSWER DEFICIT0 DEFICIT1 COUNT0_AFTER COUNT1_AFTER
"""
import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the generator leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core"))
from make_math_reference import Rand  # noqa: E402

CASES = [
    # seed, bias0, bias1, count0, count1, press0, press1
    (1, 0, 0, 100, 89, 0, 0),
    (1, 0, 0, 100, 90, 0, 0),
    (2, 0, 0, 100, 90, 0, 0),
    (3, 0, 0, 0, 0, 0, 0),
    (4, 0, 0, 0, 0, 3, 3),
    (5, 60, 0, 20, 0, 0, 0),
    (6, 0, 60, 0, 20, 0, 0),
    (7, 60, 0, 0, 20, 0, 0),
    (8, 51, 0, 0, 0, 0, 0),
    (9, 50, 0, 0, 0, 0, 0),
    (10, 0, 0, 5, 0, 6, 0),
    (11, 0, 0, 32767, 0, 1, 0),
    (12, -70, 0, 0, 11, 0, 0),
]


def s16(value):
    value &= 0xFFFF
    return value - 0x10000 if value & 0x8000 else value


def side(difference, zone):
    if difference > zone:
        return 1
    return -1 if difference < -zone else 0


def contest(seed, bias0, bias1, count0, count1, press0, press1):
    count0 = s16(count0 + press0)
    count1 = s16(count1 + press1)
    n = side(bias0 - bias1, 50) + side(count0 - count1, 10)
    if n < 0:
        return 1, n, 0, count0, count1
    if n > 0:
        return 0, 0, -n, count0, count1
    even = Rand(seed)() % 2 == 0
    return (1, -1, 0, count0, count1) if even else (0, 0, -1, count0, count1)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for case in CASES:
        outcome = contest(*case)
        lines.append(" ".join(str(v) for v in case) + " -- " + " ".join(str(v) for v in outcome))
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
