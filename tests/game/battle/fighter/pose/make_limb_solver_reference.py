#!/usr/bin/env python3
"""Writes where the two-joint limb solver leaves the synthetic fighter's left
hand for a table of targets, worked out apart from the fighter code on the
joint positions alone, in double precision.

The limb (tests/support/fighter/fighter_builder.cc, every pose at rest except the
shoulder): the upper joint is the waist at (0, 99, 0); the lower joint is the
shoulder at (6, 122, 0), turned by BEND radians about z (the core's quaternion
of three angles and its row-vector matrix, tests/game/core/make_math_reference.py),
which swings the hand's rest offset (12, 29, 0) about it. A step on a joint
turns everything below it about the joint by the shortest arc that points the
joint-to-hand direction at the target; it is taken unless the half-angle
cosine, rounded to float32, is 1.0 or more or below THRESHOLD. The first pass
steps the waist alone, every later pass the shoulder, then the waist; the
solve ends after 33 steps or at the third pass in a row without a step taken.

Lines of the output:
  start HX HY HZ            the hand before any solve
  TX TY TZ -- HX HY HZ      a target and where the hand ends
"""
import argparse
import math
import pathlib
import sys

import numpy as np

sys.dont_write_bytecode = True  # importing the generator leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "core"))
from make_math_reference import quat_from_euler, quat_to_matrix  # noqa: E402

BEND = -1.4
THRESHOLD = 0.7
STEPS = 33
QUIET_PASSES = 3
WAIST = np.array([0.0, 99.0, 0.0])
SHOULDER = np.array([6.0, 122.0, 0.0])
HAND_OFFSET = np.array([12.0, 29.0, 0.0])

# Turns of the hand's start about the waist (radians about y, then about x):
# targets the upper joint alone reaches.
SWEEPS = [(0.5, 0.0), (-0.3, 0.2)]
# Offsets of the targets from the hand's start: within the limb's reach, then
# one far out of it.
OFFSETS = [
    (0.5, -0.5, 0.25),
    (-2.0, 1.0, 1.5),
    (3.0, -3.0, 1.5),
    (0.0, 0.0, 6.0),
    (-5.0, -4.0, 2.0),
    (40.0, 30.0, -20.0),
]


def start_hand():
    m = [0.0] * 16
    quat_to_matrix(quat_from_euler(np.float32(0.0), np.float32(0.0), np.float32(BEND)), None, None, m)
    rows = np.array([[float(m[4 * i + j]) for j in range(3)] for i in range(3)])
    return SHOULDER + HAND_OFFSET @ rows


def unit(v):
    n = np.linalg.norm(v)
    return v / n if n > 0.0 else v


def turn(joint, points, hand, target):
    """The step on a joint: the points it carries turned, or None when refused."""
    dn = unit(hand - joint)
    dt = unit(target - joint)
    half = unit(dn + dt)
    w = np.float32(np.dot(half, dt))
    if w >= np.float32(1.0) or w < np.float32(THRESHOLD):
        return None
    v = np.cross(dn, dt)
    c = np.dot(dn, dt)

    def rotate(p):
        x = p - joint
        return joint + x * c + np.cross(v, x) + v * np.dot(v, x) / (1.0 + c)

    return [rotate(p) for p in points]


def solve(target):
    shoulder, hand = SHOULDER.copy(), start_hand()
    quiet, steps, first = -1, 0, True
    while True:
        changed = False
        for joint in ("shoulder", "waist"):
            if first and joint == "shoulder":
                continue
            if joint == "shoulder":
                turned = turn(shoulder, [hand], hand, target)
                if turned is not None:
                    hand, changed = turned[0], True
                steps += 1
                if steps >= STEPS:
                    return hand
            else:
                turned = turn(WAIST, [shoulder, hand], hand, target)
                if turned is not None:
                    (shoulder, hand), changed = turned, True
        first = False
        quiet = 0 if changed else quiet + 1
        if quiet >= QUIET_PASSES:
            return hand
        steps += 1
        if steps >= STEPS:
            return hand


def text(v):
    return " ".join(repr(float(x)) for x in v)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    hand = start_hand()
    lines = [f"start {text(hand)}"]
    targets = []
    for about_y, about_x in SWEEPS:
        cy, sy, cx, sx = math.cos(about_y), math.sin(about_y), math.cos(about_x), math.sin(about_x)
        x, y, z = hand - WAIST
        x, z = x * cy + z * sy, -x * sy + z * cy
        y, z = y * cx - z * sx, y * sx + z * cx
        targets.append(WAIST + np.array([x, y, z]))
    targets += [hand + np.array(offset) for offset in OFFSETS]
    for target in targets:
        lines.append(f"{text(target)} -- {text(solve(target))}")
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
