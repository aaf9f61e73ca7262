#!/usr/bin/env python3
"""Writes the fighter's facing and reference points computed with numpy in
single precision, independently of the fighter code.

Facing: the angle toward the opponent is arctan2(dx, dz) rounded to float32,
times the radians-to-units constant, truncated to a 16-bit angle; facingDelta
is that angle minus the facing, as 16 bits; the turn by a fraction t (at the
normal time step) steps delta x t units, formed as single-precision products
with one rounding for the final multiply-add.

Reference points, over the bones of the synthetic fighter
(tests/support/fighter/fighter_builder.cc): each bone's world matrix is the product of
its local matrix (its rest rotation and translation) and its parent's world
matrix; a point is the translation row of the bone's world matrix turned about
y by the facing, plus the fighter's position. Every product and sum is a
float32 operation in the order of a matrix row product (0 + a0 * r0, then
+ a1 * r1, + a2 * r2, + a3 * r3); the facing's sine and cosine are the
double-precision ones of its single-precision angle, rounded to float32.

Lines of the output (integers, and floats as written by repr):
  facing DX DZ FACING RATE TARGET_DELTA NEW_FACING
  bone I m0 .. m15          the world matrix of reference point I's bone
  points FACING MASK PX PY PZ PW
  point I X Y Z W           the points of MASK for the line above
"""
import argparse
import math

import numpy as np

F = np.float32
UNIT = F(2.0 * math.pi / 65536.0)
UNITS_PER_RADIAN = np.float32(65536.0 / (2.0 * math.pi))


def trunc16(value):
    v = int(math.trunc(float(value)))
    return v & 0xFFFF


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def facing_case(dx, dz, facing, rate):
    dx, dz = np.float32(dx), np.float32(dz)
    toward = np.float32(np.arctan2(np.float64(dx), np.float64(dz)))
    target = trunc16(np.float32(toward * UNITS_PER_RADIAN))
    delta_word = (target - facing) & 0xFFFF
    if rate < 0:
        target ^= 0x8000
    t = np.float32(abs(rate))  # the normal time step: the fraction as it is
    delta = s16(target - facing)
    step = np.float32(UNIT * np.float32(np.float32(delta) * t))
    turned = np.float32(np.float64(np.float32(facing)) * np.float64(UNIT) + np.float64(step))
    new_facing = s16(trunc16(np.float32(turned * UNITS_PER_RADIAN)))
    return delta_word, new_facing


# The bones of the 20 reference points in the builder's order: parent, and the
# chest (bone 2) turned 45 degrees about y.
PARENTS = [-1, 0, 1, 2, 3, 2, 5, 6, 2, 8, 9, 0, 11, 12, 0, 14, 15, 13, 16, 4]
CHEST = 2
CHEST_ROTATION = (F(0.0), F(0.38268343), F(0.0), F(0.92387953))


def translation(b):
    up = 90.0 if b == 0 else 8.0 + b
    side = 6.0 if (5 <= b <= 7 or b == 11) else -6.0 if (8 <= b <= 10 or b == 14) else 0.0
    return F(side), F(-up if 11 <= b <= 18 else up), F(3.0 if b == 19 else 0.0)


def rotation_rows(q):
    """The rows of the rotation of q for row vectors, in float32."""
    x, y, z, w = q
    two = F(2.0)
    one = F(1.0)
    return np.array([
        [one - two * (y * y + z * z), two * (x * y + w * z), two * (x * z - w * y), F(0.0)],
        [two * (x * y - w * z), one - two * (x * x + z * z), two * (y * z + w * x), F(0.0)],
        [two * (x * z + w * y), two * (y * z - w * x), one - two * (x * x + y * y), F(0.0)],
        [F(0.0), F(0.0), F(0.0), F(1.0)],
    ], dtype=F)


def local(b):
    m = rotation_rows(CHEST_ROTATION) if b == CHEST else np.eye(4, dtype=F)
    m[3, 0:3] = translation(b)
    return m


def row_times(a, m):
    total = F(0.0) + a[0] * m[0]
    total = total + a[1] * m[1]
    total = total + a[2] * m[2]
    return total + a[3] * m[3]


def product(a, b):
    return np.array([row_times(a[i], b) for i in range(4)], dtype=F)


def bone_worlds():
    worlds = []
    for b, parent in enumerate(PARENTS):
        worlds.append(local(b) if parent < 0 else product(local(b), worlds[parent]))
    return worlds


def turn_y(facing):
    angle = F(F(facing) * UNIT)
    s = F(math.sin(float(angle)))
    c = F(math.cos(float(angle)))
    m = np.eye(4, dtype=F)
    m[0, 0], m[0, 2], m[2, 0], m[2, 2] = c, -s, s, c
    return m


def text(values):
    return " ".join(repr(float(v)) for v in values)


POINT_CASES = [
    (0, 0xFFFFF, (-40.0, 5.0, 12.0, 1.0)),
    (5461, 0xFFFFF, (-40.0, 5.0, 12.0, 1.0)),
    (-12000, 0x3, (150.25, -3.5, -77.0, 1.0)),
    (16384, 0x80401, (0.0, 0.0, 0.0, 1.0)),
    (-32768, 0xFFFFF, (1000.5, 20.0, -0.125, 1.0)),
    (32767, 0xF0F0F, (-3.0, 0.0, 2.0, 1.0)),
    (9000, 0, (7.0, 8.0, 9.0, 1.0)),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    offsets = [-300.0, -77.25, -1.0, 0.0, 0.5, 120.0, 300.0]
    lines = []
    for dx in offsets:
        for dz in offsets:
            for facing in [0, 12345, -20000, 32767, -32768]:
                for rate in [1.0, 0.5, -1.0, 0.25]:
                    delta_word, new_facing = facing_case(dx, dz, facing, rate)
                    lines.append(f"facing {dx!r} {dz!r} {facing} {rate!r} {delta_word} {new_facing}")
    worlds = bone_worlds()
    lines += [f"bone {b} {text(w.flatten())}" for b, w in enumerate(worlds)]
    for facing, mask, position in POINT_CASES:
        lines.append(f"points {facing} {mask} {text(position)}")
        turn = turn_y(facing)
        p = np.array(position, dtype=F)
        for i, world in enumerate(worlds):
            if not mask >> i & 1:
                continue
            point = row_times(world[3], turn)
            point[0:3] = point[0:3] + p[0:3]
            lines.append(f"point {i} {text(point)}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
