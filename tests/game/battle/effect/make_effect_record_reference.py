#!/usr/bin/env python3
"""Writes the advance of an effect record's motion time, computed in single
precision with numpy: the time moves by speed x step as one fused
multiply-add (the product exact, the sum rounded once in double, then to
float32), or by the speed alone when the time is unscaled; a time below 0
becomes 0; past the end less one it stays there without a loop, or wraps by
that end with one, and the advance reports that it passed the end.

Lines of the output (floats as float.hex):
  case TIME SPEED STEP END LOOP UNSCALED NEW_TIME PASSED
"""
import argparse
from fractions import Fraction

import numpy as np

CASES = [
    # time, speed, step, end, loop, unscaled
    (28.0, 1.0, 1.0, 30.0, 0, 0),
    (29.0, 1.0, 1.0, 30.0, 0, 0),
    (29.0, 1.0, 1.0, 30.0, 1, 0),
    (3.3, 0.1, 0.7, 30.0, 0, 0),
    (12.7, 0.35, 1.9, 13.5, 1, 0),
    (5.0, 1.0, 0.5, 30.0, 0, 1),
    (5.0, 1.0, 0.5, 30.0, 0, 0),
    (-5.0, 1.0, 1.0, 30.0, 0, 0),
    (0.1, 0.3, 0.1, 2.0, 1, 0),
]


def advance(time, speed, step, end, loop, unscaled):
    time, speed, step, end = (np.float32(v) for v in (time, speed, step, end))
    if unscaled:
        t = np.float32(time + speed)
    else:
        exact = Fraction(float(speed)) * Fraction(float(step)) + Fraction(float(time))
        t = np.float32(float(exact))
    if np.float32(0.0) > t:
        t = np.float32(0.0)
    last = np.float32(end - np.float32(1.0))
    passed = 0
    if t > last:
        t = last if loop == 0 else np.float32(t - last)
        passed = 1
    return t, passed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    with open(args.out, "w") as out:
        for c in CASES:
            t, passed = advance(*c)
            time, speed, step, end, loop, unscaled = c
            floats = [float(np.float32(v)).hex() for v in (time, speed, step, end)]
            out.write(f"case {' '.join(floats)} {loop} {unscaled} {float(t).hex()} {passed}\n")


if __name__ == "__main__":
    main()
