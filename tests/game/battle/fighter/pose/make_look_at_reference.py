#!/usr/bin/env python3
"""Writes what the look-at of two bones makes of a table of targets, worked out
apart from the fighter code, for a fighter whose first look bone takes no tilt
(its tilt scale 0) and whose smoothing takes the new values whole.

For a target at (X, Y, Z) from the second look joint: the sideways turn is
atan2(X, Z) in double precision rounded to float32, limited to LOW..HIGH when
it lies within LARGEST of the previous turn PREV, else PREV holds. The tilt
ratio is Y over the float32 horizontal distance sqrt(X*X + Z*Z) (Y itself at
distance 0), limited to LOWEST..1.

Lines of the output:
  X Y Z PREV -- YAW TILT
"""
import argparse
import math
import pathlib

import numpy as np

LOW, HIGH, LARGEST, LOWEST = -1.0, 1.2, 2.0, -0.5

TARGETS = [
    # x, y, z, previous turn
    (3.0, 0.0, 4.0, 0.0),
    (-3.0, 2.0, 4.0, 0.0),
    (5.0, -1.0, 0.5, 0.0),
    (-5.0, 1.0, 0.5, 0.0),
    (0.0, 7.0, 0.0, 0.0),
    (0.0, -7.0, 0.0, 0.0),
    (1.0, 30.0, 1.0, 0.0),
    (0.25, 0.125, 8.0, 0.0),
    (-4.0, 0.0, -4.0, 0.0),
    (-4.0, 0.0, -4.0, -1.0),
    (2.0, 1.5, -6.0, 1.2),
]


def f32(value):
    return np.float32(value)


def look(x, y, z, prev):
    x, y, z, prev = f32(x), f32(y), f32(z), f32(prev)
    yaw = f32(math.atan2(float(x), float(z)))
    if abs(f32(prev - yaw)) < f32(LARGEST):
        yaw = min(max(yaw, f32(LOW)), f32(HIGH))
    else:
        yaw = prev
    d = np.sqrt(f32(f32(x * x) + f32(z * z)), dtype=np.float32)
    tilt = f32(y / d) if d > 0 else y
    tilt = min(max(tilt, f32(LOWEST)), f32(1.0))
    return yaw, tilt


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for x, y, z, prev in TARGETS:
        yaw, tilt = look(x, y, z, prev)
        lines.append(f"{x!r} {y!r} {z!r} {prev!r} -- {float(yaw)!r} {float(tilt)!r}")
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
