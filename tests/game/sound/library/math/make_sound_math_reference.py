#!/usr/bin/env python3
"""Writes reference results of the sound library's single-precision routines
(degree wrapping, levels, power sums, pitch, the angle curve, sine, square
root, the sums and ratios of the parameter math, the random variation),
computed independently with numpy float32 arithmetic and a double-precision
fused multiply-add rounded to float32, over the values the library's
description lists and random ones.

Each line: name, five input words and the result word, as hexadecimal bits
(single-precision floats, or 32-bit integers where the routine takes one).
The library runs without its manager, so its level floor is its default.
"""
import argparse
import fractions
import math
import random
import struct

import numpy as np

f = np.float32
FLOOR = f(-100.0)
CURVE = [f(v) for v in (1.0, 0.9, 0.7, 0.5, 0.3, 0.2, 0.1)]
PI = f(math.pi)
TWO_PI = f(2.0 * math.pi)
INV_TWO_PI = f(1.0 / (2.0 * math.pi))
LN10_20 = f(math.log(10.0) / 20.0)
LN10_10 = f(math.log(10.0) / 10.0)
LN2_N = f(math.log(2.0) / 1200.0)
LOG2E = f(1.0 / math.log(2.0))


def fma(p, q, r):
    p, q, r = float(p), float(q), float(r)
    if hasattr(math, "fma"):
        return f(math.fma(p, q, r))
    if all(math.isfinite(v) for v in (p, q, r)):
        exact = fractions.Fraction(p) * fractions.Fraction(q) + fractions.Fraction(r)
        if exact != 0:
            return f(float(exact))
    return f(p * q + r)


def fbits(value):
    return struct.unpack(">I", struct.pack(">f", float(value)))[0]


def ibits(value):
    return value & 0xFFFFFFFF


def trunc_sat(value):
    value = float(value)
    if math.isnan(value):
        return -2 ** 31
    if value >= 2.0 ** 31:
        return 2 ** 31 - 1
    if value <= -(2.0 ** 31) - 1:
        return -2 ** 31
    return int(value)


def int32(value):
    value &= 0xFFFFFFFF
    return value - 2 ** 32 if value >= 2 ** 31 else value


def lib_log10(x):
    return f(np.log10(np.float64(x)))


def lib_exp(x):
    return f(np.exp(np.float64(x)))


def wrap(x):
    n = trunc_sat(x)
    whole = (abs(n) // 360) * 360 * (1 if n >= 0 else -1)
    rest = f(x) - f(whole)
    if rest < f(0):
        rest = rest + f(360)
    return rest


def wrap_signed(x):
    w = wrap(x)
    return w - f(360) if w > f(180) else w


def amplitude_to_level(a):
    return f(20) * lib_log10(a) if a > f(0) else FLOOR


def level_to_amplitude(level):
    return lib_exp(level * LN10_20) if FLOOR < level else f(0)


def level_sum(a, b):
    if not a > FLOOR:
        return b
    if not b > FLOOR:
        return a
    pa = lib_exp(a * LN10_10)
    pb = lib_exp(b * LN10_10)
    s = pb + pa
    return FLOOR if s <= f(0) else f(10) * lib_log10(s)


def ratio_to_pitch(r):
    return (f(np.log(np.float64(r))) * LOG2E) * f(1200)


def pitch_to_ratio(p):
    return lib_exp(p * LN2_N)


def angle_curve(angle, offset):
    a = abs(wrap_signed(angle))
    i = trunc_sat(a * f(1.0 / 30.0))
    if i == 6:
        v = CURVE[6]
    else:
        x0, x1 = f(30 * i), f(30 * i + 30)
        v = CURVE[i] + ((a - x0) * (CURVE[i + 1] - CURVE[i])) / (x1 - x0)
    return v + offset


def sine(x):
    y = x + PI
    t = abs(y)
    k = f(trunc_sat(t * INV_TWO_PI))
    t = -fma(k, TWO_PI, -t)
    t = t - PI
    if y < f(0):
        t = -t
    return f(np.sin(np.float64(t)))


def accumulate(total, i, j, x, scale):
    s = f(int32(i + j)) + x
    return total + s if scale < f(0) else total + scale * s


def progress(a, b):
    if a <= 0 or a < b:
        return f(1)
    v = (f(1) / f(a)) * f(b)
    return v if v < f(1) else f(1)


def remaining(a, b):
    if a <= 0 or a < b:
        return f(0)
    part = f(1) / f(a)
    if fma(part, f(b), f(-1)) > f(0):
        return f(0)
    return f(1) - part * f(b)


def random_float(seed, x, mode):
    if x == f(0):
        return f(0)

    def draw():
        nonlocal seed
        seed = (seed * 110515245 + 12345) & 0xFFFFFFFF
        return (seed >> 16) & 0x7FFF

    v = abs(x) * (f(draw()) / f(0x7FFF))
    if mode == 1:
        if draw() & 1:
            v = v * f(-1)
    elif x < f(0):
        v = v * f(-1)
    return v


EDGES = [0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 2.0, 30.0, 45.0, -45.0, 90.0, 179.5, 180.0, -180.0, 181.0, 359.75,
         360.0, -360.0, 540.0, 720.0, 1e-7, -1e-7, 1e-30, 3e9, -3e9, 1e38, math.inf, -math.inf, math.nan]


def uniform(rng, low, high):
    return f(rng.uniform(low, high))


def cases(rng, count):
    """(name, inputs as (kind, value) pairs, result) for every routine."""
    floats = lambda *values: [("f", f(v)) for v in values]
    out = []
    for x in EDGES + [rng.uniform(-4000, 4000) for _ in range(count)]:
        out.append(("WrapDegrees", floats(x), wrap(f(x))))
        out.append(("WrapDegreesSigned", floats(x), wrap_signed(f(x))))
        if 0 <= trunc_sat(abs(wrap_signed(f(x))) * f(1.0 / 30.0)) <= 6:  # others leave the curve (failure)
            offset = uniform(rng, -2, 2)
            out.append(("AngleCurveValue", floats(x, offset), angle_curve(f(x), offset)))
        out.append(("Sin", floats(x), sine(f(x))))
    for a in [1.0, 0.0, -1.0, 0.1, 0.5, 2.0, 1e-45, 1e-20, math.inf, math.nan] + [
            10 ** rng.uniform(-8, 3) for _ in range(count)]:
        out.append(("AmplitudeToLevel", floats(a), amplitude_to_level(f(a))))
        out.append(("Sqrt", floats(a), np.sqrt(f(a))))
    for level in [0.0, -100.0, -99.99, -6.0, 6.0, 20.0, -120.0, 500.0, math.inf, -math.inf, math.nan] + [
            rng.uniform(-110, 30) for _ in range(count)]:
        out.append(("LevelToAmplitude", floats(level), level_to_amplitude(f(level))))
    pairs = [(-100.0, -6.0), (-6.0, -100.0), (-6.0, -6.0), (0.0, 0.0), (-99.0, -100.5), (math.nan, -3.0),
             (-3.0, math.nan), (200.0, 200.0)] + [(rng.uniform(-110, 20), rng.uniform(-110, 20)) for _ in range(count)]
    for a, b in pairs:
        out.append(("LevelSum", floats(a, b), level_sum(f(a), f(b))))
    for r in [2.0, 1.0, 0.5, 4.0, 0.0, -1.0, math.inf] + [2 ** rng.uniform(-10, 10) for _ in range(count)]:
        out.append(("RatioToPitch", floats(r), ratio_to_pitch(f(r))))
    for p in [1200.0, 0.0, -1200.0, 2400.0, -12000.0, 1e6] + [rng.uniform(-6000, 6000) for _ in range(count)]:
        out.append(("PitchToRatio", floats(p), pitch_to_ratio(f(p))))
    for _ in range(count):
        a, b, c, d, k = (uniform(rng, -60, 20) for _ in range(5))
        out.append(("Sum3", floats(a, b, c), (a + b) + c))
        out.append(("Sum3Knee", floats(a, b, c, d, k), ((a + b) + c) + d if ((a + b) + c) > k else (a + b) + c))
        total, x = uniform(rng, -100, 100), uniform(rng, -50, 50)
        scale = f(rng.choice([-1.0, 0.0, 0.5, rng.uniform(-2, 2)]))
        i, j = rng.randint(-2 ** 31, 2 ** 31 - 1), rng.randint(-5000, 5000)
        out.append(("Accumulate", [("f", total), ("i", i), ("i", j), ("f", x), ("f", scale)],
                    accumulate(total, i, j, x, scale)))
    integer_pairs = [(0, 3), (100, 25), (10, 20), (3, 3), (7, 7), (-5, -10), (1, 0), (2 ** 31 - 1, 2 ** 31 - 2)] + [
        (rng.randint(-10, 100000), rng.randint(-10, 100000)) for _ in range(count)]
    for a, b in integer_pairs:
        out.append(("Progress", [("i", a), ("i", b)], progress(a, b)))
        out.append(("Remaining", [("i", a), ("i", b)], remaining(a, b)))
    for _ in range(count):
        seed = rng.randint(0, 2 ** 32 - 1)
        x = f(rng.choice([0.0, rng.uniform(-12, 12), -3.5, 1e-3]))
        mode = rng.choice([0, 1, 2])
        out.append(("RandomFloat", [("u", seed), ("f", x), ("i", mode)], random_float(seed, x, mode)))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--cases", type=int, default=300)
    args = parser.parse_args()
    rng = random.Random(20250611)
    lines = []
    with np.errstate(all="ignore"):
        for name, inputs, result in cases(rng, args.cases):
            words = [fbits(v) if kind == "f" else ibits(v) for kind, v in inputs]
            words += [0] * (5 - len(words))
            lines.append(name + " " + " ".join(f"{w:08X}" for w in words) + f" {fbits(f(result)):08X}")
    with open(args.out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
