#!/usr/bin/env python3
"""Writes battle view matrices worked out with numpy in double precision,
apart from the camera code, for the view build's check within 1e-5.

A camera at eye E looking at target T (no roll) has its axes: back = (E - T)
normalised, right = (cos yaw, 0, -sin yaw) with yaw = atan2(-dx, -dz) of the
line of sight d = T - E, up = back x right. The shake offset S moves eye and
target along those axes: E' = E + S.x right + S.y up + S.z back. With row
vectors (p' = p M, translation in the last row) the view matrix is the
inverse of the camera's placement: its upper 3 x 3 the transpose of the axes'
rows, its last row -(E' projected on each axis). The projection scale is
size / (2 tan(angle / 2)).

Lines: view EX EY EZ TX TY TZ ANGLE SX SY SZ SIZE M0 ... M15 SCALE
(the first eleven are the inputs, each value by repr of its float32 value).
"""
import argparse
import pathlib

import numpy as np

f = np.float32
CASES = (
    ((0.0, 100.0, -300.0), (0.0, 0.0, 0.0), 0.7853982, (0.0, 0.0, 0.0), 1.0),
    ((0.0, 100.0, -300.0), (0.0, 0.0, 0.0), 0.7853982, (25.0, 0.0, 0.0), 1.0),
    ((50.0, 20.0, 80.0), (-10.0, 30.0, 5.0), 0.6, (3.0, -4.0, 5.0), 2.5),
    ((-40.0, 5.0, 10.0), (20.0, -15.0, 60.0), 1.1, (-2.0, 6.0, -1.5), 0.75),
)


def view(eye, target, angle, shake, size):
    e = np.array([float(f(v)) for v in eye])
    t = np.array([float(f(v)) for v in target])
    d = t - e
    yaw = np.arctan2(-d[0], -d[2])
    back = -d / np.linalg.norm(d)
    right = np.array([np.cos(yaw), 0.0, -np.sin(yaw)])
    up = np.cross(back, right)
    axes = np.array([right, up, back])
    e = e + np.array([float(f(v)) for v in shake]) @ axes
    m = np.zeros((4, 4))
    m[:3, :3] = axes.T
    m[3, :3] = -(axes @ e)
    m[3, 3] = 1.0
    scale = float(f(size)) / (2.0 * np.tan(float(f(angle)) / 2.0))
    return m.flatten(), scale


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for eye, target, angle, shake, size in CASES:
        m, scale = view(eye, target, angle, shake, size)
        inputs = [*eye, *target, angle, *shake, size]
        lines.append("view " + " ".join(repr(float(f(v))) for v in inputs) + " " +
                     " ".join(repr(float(v)) for v in m) + " " + repr(scale))
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
