#!/usr/bin/env python3
"""Writes the two circles of the animated screen's reveal as the screen should
draw them: for each circle (centre, radius) and each share of the radius
k/4 (k = 1 to 4) the centre vertex, raised by the depth offset, and the 65
rim vertices. Sine and cosine are taken in double precision and narrowed to
single; each fused multiply-add is the core model's (exact, then rounded to
double and to single), every other step is rounded to single.

Lines (floats as the hex of their single-precision bits):
  CIRCLE c k
  V i x y z
"""
import argparse
import math
import pathlib
import sys

import numpy as np

sys.dont_write_bytecode = True  # importing the core's model leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core"))
from make_math_reference import bits, fma  # noqa: E402

f32 = np.float32

DEPTH_OFFSET = f32(1.0)
ANGLE_STEP = f32(f32(6.28318530717958647692) / f32(64.0))
START_ANGLE = f32(0.0)
VERTICAL_SCALE = f32(0.25)


# The test sheet places image i's first frame record at (10i + 100, 5i + 200, 30 + i, 1).
def centre(image):
    return f32(10 * image + 100), f32(5 * image + 200), f32(30 + image)


# Circle 0 surrounds image 9 with radius 200, circle 1 the extra image 10 with radius 160.
CIRCLES = [(centre(9), f32(200.0)), (centre(10), f32(160.0))]


def circle(at, radius, share):
    x, y, z = at
    r = f32(radius * share)
    out = [(x, y, f32(z + DEPTH_OFFSET))]
    for i in range(65):
        a = fma(f32(i), ANGLE_STEP, START_ANGLE)
        c = f32(math.cos(float(a)))
        s = f32(math.sin(float(a)))
        out.append((f32(x + f32(c * r)), fma(f32(s * r), VERTICAL_SCALE, y), f32(z + DEPTH_OFFSET)))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    lines = []
    for c, (at, radius) in enumerate(CIRCLES):
        for k in range(1, 5):
            lines.append(f"CIRCLE {c} {k}")
            share = f32(f32(k) / f32(4.0))
            for i, (x, y, z) in enumerate(circle(at, radius, share)):
                lines.append(f"V {i} {bits(x):08X} {bits(y):08X} {bits(z):08X}")
    pathlib.Path(parser.parse_args().out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
