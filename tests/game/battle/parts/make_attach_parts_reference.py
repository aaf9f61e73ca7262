#!/usr/bin/env python3
"""Writes the rotation an attached-part node ends with after a limited turn,
computed with numpy in double precision, independently of the part code.

Matrices act on row vectors (p' = p M). A turn by angles (x, y, z) applies
the x turn first: M = Rx(x) Ry(y) Rz(z), Rx = [[1,0,0],[0,c,s],[0,-s,c]] and
so on, which as a column-vector rotation is Cz Cy Cx (extrinsic x, y, z).
The turn: M1 = T(a) M0; its angles e (decomposed in the same order) are
clamped to ref + upper and ref - lower (bounds formed in float32), free axes
take the given angle, each angle goes through the 16-bit angle range (k =
e * units in float32, truncated, the low 16 bits signed, times unit in
float32); the rotation of the wrapped angles is blended toward the reference
quaternion by t (normalised lerp, the reference negated when its dot product
with the turn's quaternion is negative) and written as a row matrix.

A collision case turns a node by the shortest arc from d_old to d_new (the
old and pushed directions) given as Euler angles, the same limited turn.

Every case keeps its float32 angle products at least 0.02 units away from a
whole unit, so the truncation is the same whatever the rounding.

Lines of the output (floats as repr of doubles):
  turn NAME M0[9] REFQ[4] A[3] REFANG[3] UPPER[3] LOWER[3] AXES T OUT[9]
  collide NAME P[3] CENTRE[3] RADIUS NODE[3] OUT[9]   (M0 = identity, ref identity, limits wide, t 0)
"""
import argparse
import math

import numpy as np

f32 = np.float32
UNITS = f32(65536.0 / (2.0 * math.pi))
UNIT = f32(2.0 * math.pi / 65536.0)


def rx(t):
    c, s = math.cos(t), math.sin(t)
    return np.array([[1, 0, 0], [0, c, s], [0, -s, c]])


def ry(t):
    c, s = math.cos(t), math.sin(t)
    return np.array([[c, 0, -s], [0, 1, 0], [s, 0, c]])


def rz(t):
    c, s = math.cos(t), math.sin(t)
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def turn(a):
    return rx(a[0]) @ ry(a[1]) @ rz(a[2])


def euler(m):
    c = m.T
    return [math.atan2(c[2, 1], c[2, 2]), math.asin(max(-1.0, min(1.0, -c[2, 0]))), math.atan2(c[1, 0], c[0, 0])]


def quat_of(m):
    """The quaternion (x, y, z, w) of a row matrix."""
    c = m.T
    w = math.sqrt(max(0.0, 1.0 + c[0, 0] + c[1, 1] + c[2, 2])) / 2.0
    x = math.copysign(math.sqrt(max(0.0, 1.0 + c[0, 0] - c[1, 1] - c[2, 2])) / 2.0, c[2, 1] - c[1, 2])
    y = math.copysign(math.sqrt(max(0.0, 1.0 - c[0, 0] + c[1, 1] - c[2, 2])) / 2.0, c[0, 2] - c[2, 0])
    z = math.copysign(math.sqrt(max(0.0, 1.0 - c[0, 0] - c[1, 1] + c[2, 2])) / 2.0, c[1, 0] - c[0, 1])
    return np.array([x, y, z, w])


def matrix_of(q):
    x, y, z, w = q / np.linalg.norm(q)
    c = np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)],
                  [2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)],
                  [2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)]])
    return c.T


def shortest_arc(a, b):
    a = a / np.linalg.norm(a)
    b = b / np.linalg.norm(b)
    axis = np.cross(a, b)
    angle = math.atan2(np.linalg.norm(axis), float(np.dot(a, b)))
    if np.linalg.norm(axis) == 0.0:
        return np.array([0.0, 0.0, 0.0, 1.0])
    axis = axis / np.linalg.norm(axis)
    return np.concatenate([axis * math.sin(angle / 2), [math.cos(angle / 2)]])


def wrap(e, name):
    k = f32(f32(e) * UNITS)
    whole = math.trunc(float(k))
    if round(float(k)) != 0 and abs(float(k) - round(float(k))) < 0.02 and abs(float(k)) < 2e9:
        raise SystemExit(f"case {name}: {float(k)} units lies too near a whole unit")
    n = max(-2**31, min(2**31 - 1, whole))
    s = ((n & 0xFFFF) ^ 0x8000) - 0x8000
    return float(f32(f32(s) * UNIT))


def limited_turn(name, m0, refq, a, refang, upper, lower, axes, t):
    e = euler(turn(a) @ m0)
    out = []
    for i in range(3):
        angle = e[i]
        u = float(f32(f32(refang[i]) + f32(upper[i])))
        low = float(f32(f32(refang[i]) - f32(lower[i])))
        if angle > u:
            angle = u
        if low > angle:
            angle = low
        if axes & (1 << i):
            angle = float(f32(a[i]))
        out.append(wrap(angle, name))
    q = quat_of(turn(out))
    r = np.array(refq, dtype=float)
    if np.dot(q, r) < 0:
        r = -r
    blended = (1 - t) * q + t * r
    return matrix_of(blended)


def fmt(values):
    return " ".join(repr(float(v)) for v in values)


def turn_cases():
    ident = np.eye(3)
    quarter = turn([0.0, 0.0, math.pi / 2 + 3e-5])
    wide = [3.0, 3.0, 3.0]
    ref_half = quat_of(turn([0.3, -0.2, 0.1]))
    return [
        # name, m0, refq, a, refang, upper, lower, axes, t
        ("free_small", ident, [0, 0, 0, 1], [0.10003, 0.20003, -0.30003], [0, 0, 0], wide, wide, 0, 0.0),
        ("composed", quarter, [0, 0, 0, 1], [0.25003, 0.0, 0.0], [0, 0, 0], wide, wide, 0, 0.0),
        ("upper_bound", ident, [0, 0, 0, 1], [0.9, 0.0, 0.0], [0.1, 0, 0], [0.3, 3, 3], wide, 0, 0.0),
        ("lower_bound", ident, [0, 0, 0, 1], [0.0, -0.8, 0.0], [0, 0.05, 0], wide, [3, 0.25, 3], 0, 0.0),
        ("free_axis_outside_limits", ident, [0, 0, 0, 1], [0.0, 0.0, 1.20003], [0, 0, 0], [0.1] * 3, [0.1] * 3,
         4, 0.0),
        ("wrap_40000", ident, [0, 0, 0, 1], [40000.5 * float(UNIT), 0.0, 0.0], [0, 0, 0], wide, wide, 1, 0.0),
        ("wrap_minus_32769", ident, [0, 0, 0, 1], [0.0, -32769.5 * float(UNIT), 0.0], [0, 0, 0], wide, wide, 2,
         0.0),
        ("blend_half", ident, list(ref_half), [0.5, 0.0, 0.0], [0, 0, 0], [0.2] * 3, [0.2] * 3, 0, 0.5),
        ("blend_sign_flip", ident, list(-quat_of(turn([0.0, 0.4, 0.0]))), [0.0, 0.3, 0.0], [0, 0, 0], wide, wide,
         2, 0.25),
        ("blend_all", ident, list(ref_half), [1.0, 1.0, 1.0], [0, 0, 0], wide, wide, 7, 1.0),
    ]


def collide_cases():
    # A node at the origin with its tip (the point) on +x; a sphere of radius 1 whose centre
    # lies below the tip pushes it up.
    return [("push_up", [1.0, 0.0, 0.0], [1.0, -0.6, 0.0], 1.0, [0.0, 0.0, 0.0]),
            ("push_sideways", [0.0, 0.0, 2.0], [0.3, 0.0, 2.0], 0.5, [0.0, 0.0, 0.0])]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = open(parser.parse_args().out, "w")
    for name, m0, refq, a, refang, upper, lower, axes, t in turn_cases():
        result = limited_turn(name, m0, refq, a, refang, upper, lower, axes, t)
        out.write(f"turn {name} {fmt(m0.flatten())} {fmt(refq)} {fmt(a)} {fmt(refang)} {fmt(upper)} "
                  f"{fmt(lower)} {axes} {t!r} {fmt(result.flatten())}\n")
    for name, p, centre, radius, node in collide_cases():
        p, centre, node = np.array(p), np.array(centre), np.array(node)
        u = p - centre
        push = u / np.linalg.norm(u) * (radius - np.linalg.norm(u))
        d_old = p - node
        d_new = d_old + push
        angles = euler(matrix_of(shortest_arc(d_old, d_new)))
        result = limited_turn(name, np.eye(3), [0, 0, 0, 1], angles, [0, 0, 0], [3.0] * 3, [3.0] * 3, 0, 0.0)
        out.write(f"collide {name} {fmt(p)} {fmt(centre)} {radius!r} {fmt(node)} {fmt(result.flatten())}\n")


if __name__ == "__main__":
    main()
