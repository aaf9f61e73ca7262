#!/usr/bin/env python3
"""Writes reference results of the game's single-precision vector, matrix and
quaternion routines, computed independently with numpy float32 arithmetic and
a double-precision fused multiply-add rounded to float32.

Each line: name, then 16 words of input A, 16 of input B, 2 scalar inputs,
16 words of the output record and 1 word of the scalar result, all as the
hexadecimal bits of single-precision floats. The output record starts as a
copy of B (so a routine that writes nothing leaves B there).
"""
import argparse
import fractions
import math
import random
import struct

import numpy as np

f = np.float32


def fma_double(p, q, r):
    if hasattr(math, "fma"):
        return math.fma(p, q, r)
    if all(math.isfinite(v) for v in (p, q, r)):
        exact = fractions.Fraction(p) * fractions.Fraction(q) + fractions.Fraction(r)
        # A zero sum takes its sign from IEEE arithmetic, which rationals do not carry.
        if exact != 0:
            return float(exact)
    return p * q + r


def fma(p, q, r):
    return f(fma_double(float(p), float(q), float(r)))


def bits(value):
    return struct.unpack(">I", struct.pack(">f", float(value)))[0]


def length_sq(x, y, z):
    s = y * y
    s = fma(x, x, s)
    return fma(z, z, s)


def vec_add_to(a, b, s, out):
    out[:4] = [a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3]]


def vec_sub_to(a, b, s, out):
    out[:4] = [a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3]]


def vec_lerp(a, b, s, out):
    u = f(1) - s[0]
    out[:4] = [fma(a[i], u, b[i] * s[0]) for i in range(3)] + [a[3]]


def vec4_lerp(a, b, s, out):
    u = f(1) - s[0]
    out[:4] = [fma(a[i], u, b[i] * s[0]) for i in range(4)]


def vec_weighted_sum(a, b, s, out):
    out[:4] = [fma(a[i], s[0], b[i] * s[1]) for i in range(3)] + [a[3]]


def vec_distance_sq(a, b, s, out):
    return length_sq(a[0] - b[0], a[1] - b[1], a[2] - b[2])


def vec_distance(a, b, s, out):
    return np.sqrt(vec_distance_sq(a, b, s, out))


def vec_length(a, b, s, out):
    return np.sqrt(length_sq(a[0], a[1], a[2]))


def vec_dot(a, b, s, out):
    r = a[1] * b[1]
    r = fma(a[2], b[2], r)
    return fma(a[0], b[0], r)


def vec_cross(a, b, s, out):
    out[:4] = [fma(a[1], b[2], -(a[2] * b[1])), fma(a[2], b[0], -(a[0] * b[2])),
               fma(a[0], b[1], -(a[1] * b[0])), a[3]]


def vec_scale_to(a, b, s, out):
    out[:4] = [a[0] * s[0], a[1] * s[0], a[2] * s[0], a[3]]


def vec4_mul_to(a, b, s, out):
    out[:4] = [a[i] * b[i] for i in range(4)]


def vec4_add_to(a, b, s, out):
    out[:4] = [a[i] + b[i] for i in range(4)]


def vec4_clamp_max_to(a, b, s, out):
    out[:4] = [a[i] if a[i] < s[0] else s[0] for i in range(4)]


def vec_normalize_to(a, b, s, out):
    length = np.sqrt(length_sq(a[0], a[1], a[2]))
    if length == f(0):
        return length
    r = f(1) / length
    out[:4] = [a[0] * r, a[1] * r, a[2] * r, a[3]]
    return length


def vec_set_length_to(a, b, s, out):
    length = np.sqrt(length_sq(a[0], a[1], a[2]))
    if length == f(0):
        out[:4] = a[:4]
        return length
    r = f(1) / length
    k = r * s[0]
    out[:4] = [(a[0] * r) * s[0], a[1] * k, a[2] * k, a[3]]
    return length


def matrix_multiply(a, b, s, out):
    for i in range(4):
        for j in range(4):
            total = f(0)
            for k in range(4):
                total = total + a[4 * i + k] * b[4 * k + j]
            out[4 * i + j] = total


def matrix_transform_point(a, b, s, out):
    # a is the current matrix, b the point; x*m0 + y*m4 + z*m8 + m12 as
    # fused steps starting from the translation element.
    for j in range(4):
        total = fma(b[0], a[j], a[12 + j])
        total = fma(b[1], a[4 + j], total)
        out[j] = fma(b[2], a[8 + j], total)


def quat_product(a, b):
    return [fma(b[3], a[0], fma(b[2], a[1], fma(b[0], a[3], -(b[1] * a[2])))),
            -fma(b[2], a[0], -fma(b[0], a[2], fma(b[1], a[3], b[3] * a[1]))),
            fma(b[1], a[0], -fma(b[0], a[1], -fma(b[2], a[3], b[3] * a[2]))),
            -fma(b[0], a[0], fma(b[1], a[1], -fma(b[3], a[3], -(a[2] * b[2]))))]


def quat_multiply(a, b, s, out):
    out[:4] = quat_product(a, b)


def quat_rotate_vec(a, b, s, out):
    conjugate = [-b[0], -b[1], -b[2], b[3]]
    out[:4] = quat_product(b, quat_product(a, conjugate))


def quat_nlerp(a, b, s, out):
    d = fma(b[0], a[0], fma(b[1], a[1], fma(b[3], a[3], b[2] * a[2])))
    q = [-v for v in b[:4]] if d < f(0) else b[:4]
    u = f(1) - s[0]
    out[:4] = [fma(u, a[i], q[i] * s[0]) for i in range(4)]


def quat_to_matrix(a, b, s, out):
    x, y, z, w = a[:4]
    n = fma(w, w, fma(z, z, fma(x, x, y * y)))
    sc = f(2) / n if n > f(0) else f(0)
    xs, ys, zs = x * sc, y * sc, z * sc
    xx, yy, zz = x * xs, y * ys, z * zs
    xy, xz, yz = x * ys, x * zs, y * zs
    wx, wy, wz = xs * w, ys * w, zs * w
    one, zero = f(1), f(0)
    out[:16] = [one - (yy + zz), xy + wz, xz - wy, zero,
                xy - wz, one - (xx + zz), yz + wx, zero,
                xz + wy, yz - wx, one - (xx + yy), zero,
                zero, zero, zero, one]


OPERATIONS = [
    ("VecAddTo", vec_add_to), ("VecSubTo", vec_sub_to), ("VecLerp", vec_lerp), ("Vec4Lerp", vec4_lerp),
    ("VecWeightedSum", vec_weighted_sum), ("VecDistanceSq", vec_distance_sq), ("VecDistance", vec_distance),
    ("VecLength", vec_length), ("VecDot", vec_dot), ("VecCross", vec_cross), ("VecScaleTo", vec_scale_to),
    ("Vec4MulTo", vec4_mul_to), ("Vec4AddTo", vec4_add_to), ("Vec4ClampMaxTo", vec4_clamp_max_to),
    ("VecNormalizeTo", vec_normalize_to), ("VecSetLengthTo", vec_set_length_to),
    ("MatrixMultiply", matrix_multiply), ("MatrixTransformPoint", matrix_transform_point),
    ("QuatMultiply", quat_multiply), ("QuatRotateVec", quat_rotate_vec), ("QuatNlerp", quat_nlerp),
    ("QuatToMatrix", quat_to_matrix),
]

EDGES = [0.0, -0.0, 1.0, -1.0, 0.5, 2.0 ** -149, -2.0 ** -149, 1e-40, -3e-39, 2.0 ** -75, 1e-20, -1e-19,
         3e38, -3e38, 1e19, math.inf, -math.inf, math.nan]


class Rand:
    """The runtime's rand: seed * 214013 + 2531011, bits 16-30 of the seed."""

    def __init__(self, seed):
        self.seed = seed

    def __call__(self):
        self.seed = (self.seed * 214013 + 2531011) & 0xFFFFFFFF
        return (self.seed >> 16) & 0x7FFF


def quat_from_euler(a, b, c):
    """The rotation of three angles: each half angle's sine and cosine in double
    precision rounded to float32, combined with fused steps."""
    half = f(0.5)
    ha, hb, hc = f(a * half), f(half * b), f(c * half)
    sa, sb, sc = (f(math.sin(float(v))) for v in (ha, hb, hc))
    ca, cb, cc = (f(math.cos(float(v))) for v in (ha, hb, hc))
    return [fma(f(cb * cc), sa, -f(ca * f(sc * sb))), fma(f(cc * ca), sb, f(f(cb * sc) * sa)),
            fma(f(cb * ca), sc, -f(f(sb * cc) * sa)), fma(f(cb * cc), ca, f(f(sc * sb) * sa))]


def random_value(rng):
    roll = rng.random()
    if roll < 0.15:
        return f(rng.choice(EDGES))
    if roll < 0.55:
        return f(rng.uniform(-10.0, 10.0))
    return f(math.copysign(10.0 ** rng.uniform(-30, 30), rng.random() - 0.5))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--cases", type=int, default=200)
    args = parser.parse_args()
    rng = random.Random(20240607)
    lines = []
    with np.errstate(all="ignore"):
        for name, operation in OPERATIONS:
            for _ in range(args.cases):
                a = [random_value(rng) for _ in range(16)]
                b = [random_value(rng) for _ in range(16)]
                s = [random_value(rng) for _ in range(2)]
                out = list(b)
                result = operation(a, b, s, out)
                result = f(0) if result is None else f(result)
                words = a + b + s + out + [result]
                lines.append(name + " " + " ".join(f"{bits(v):08X}" for v in words))
    with open(args.out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
