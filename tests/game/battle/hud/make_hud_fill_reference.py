#!/usr/bin/env python3
"""Writes the gauge fills of the status step, computed in single precision:
the fill of a value is r x 0.01 with r = (S - 1) mod 100 + 1 for the life and
S mod 100 for the meter (truncating), and an edge between x0 and x1 is
x1 x f + x0 x (1 - f) on side 0 and x1 x (1 - f) + x0 x f on side 1, the
second product rounded to float32 and the sum a fused multiply-add (for
float32 operands the double product is exact, so one rounding of the double
sum to float64 is math.fma; the result is then rounded to float32).

Lines of the output (floats as written by repr):
  fill KIND SIDE VALUE X0 X1 U0 U1 EDGE UV
"""
import argparse

import numpy as np

f32 = np.float32
CASES = [
    ("life", 0, 100, 10.0, 210.0, 0.0, 128.0),
    ("life", 0, 101, 10.0, 210.0, 0.0, 128.0),
    ("life", 1, 57, 700.0, 900.5, 3.25, 131.0),
    ("life", 0, 33, -4.5, 199.75, 16.0, 80.0),
    ("life", 1, 199, 12.0, 333.0, 0.1, 0.9),
    ("meter", 0, 250, 40.0, 240.0, 0.0, 64.0),
    ("meter", 1, 699, 640.0, 840.0, 64.0, 0.0),
    ("meter", 0, 700, 40.0, 240.0, 0.0, 64.0),
]


def fma(a, b, c):
    return f32(float(a) * float(b) + float(c))


def edge(side, lo, hi, f):
    g = f32(f32(1.0) - f)
    if side == 0:
        return fma(hi, f, f32(lo * g))
    return fma(hi, g, f32(lo * f))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    with open(args.out, "w") as out:
        for kind, side, value, x0, x1, u0, u1 in CASES:
            r = (value - 1) % 100 + 1 if kind == "life" else value % 100
            if kind == "life" and value == 0:
                r = 0
            f = f32(f32(r) * f32(0.01))
            e = edge(side, f32(x0), f32(x1), f)
            uv = edge(side, f32(u0), f32(u1), f)
            out.write(f"fill {kind} {side} {value} {x0!r} {x1!r} {u0!r} {u1!r} {float(e)!r} {float(uv)!r}\n")


if __name__ == "__main__":
    main()
