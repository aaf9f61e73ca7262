#!/usr/bin/env python3
"""Writes the expected results of the script engine's integer and float
opcodes, computed from an independent model: Python integers for the 32-bit
two's-complement arithmetic, numpy float32 for single precision and the
double-precision math library for the power and angle functions.

Each line: <handler name> <destination bits> <source bits> <result bits>, in
hex; for the angle functions the source is the integer angle operand."""
import argparse
import math
import struct

import numpy as np

MASK = 0xFFFFFFFF
INT_MIN = -(1 << 31)


def s32(x):
    x &= MASK
    return x - (1 << 32) if x & 0x80000000 else x


def u32(x):
    return x & MASK


def bits(f):
    return struct.unpack(">I", struct.pack(">f", float(np.float32(f))))[0]


def flt(b):
    return np.float32(struct.unpack(">f", struct.pack(">I", b))[0])


def sat(value):
    """Truncation toward zero with saturation; NaN gives INT_MIN."""
    v = float(value)
    if math.isnan(v):
        return INT_MIN
    if v >= 2147483648.0:
        return 2147483647
    if v <= -2147483649.0:
        return INT_MIN
    return int(v)


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def i_div(a, b):
    a, b = s32(a), s32(b)
    if b == 0 or (a == INT_MIN and b == -1):
        return 0
    return trunc_div(a, b)


def i_mod(a, b):
    a, b = s32(a), s32(b)
    if b == 0:
        return 0
    if a == INT_MIN and b == -1:
        return a
    return a - b * trunc_div(a, b)


def c_pow(x, y):
    """The C library's pow in double precision, with its infinities."""
    odd = math.isfinite(y) and y == math.floor(y) and abs(y) < 2**53 and int(y) % 2 == 1
    try:
        return math.pow(x, y)
    except OverflowError:
        return -math.inf if x < 0 and odd else math.inf
    except ValueError:
        if x == 0:  # zero to a negative power
            return -math.inf if odd and math.copysign(1.0, x) < 0 else math.inf
        return math.nan


def i_pow(a, b):
    base, exponent = np.float32(s32(a)), np.float32(s32(b))
    return sat(np.float32(c_pow(float(base), float(exponent))))


def rot_left(a, n):
    n = s32(n) % 32
    return ((a << n) | (u32(a) >> (32 - n))) if n else a


INT_OPS = {
    "ScriptOpAdd": lambda a, b: a + b,
    "ScriptOpSub": lambda a, b: a - b,
    "ScriptOpMul": lambda a, b: s32(a) * s32(b),
    "ScriptOpDiv": i_div,
    "ScriptOpMod": i_mod,
    "ScriptOpPow": i_pow,
    "ScriptOpAnd": lambda a, b: a & b,
    "ScriptOpOr": lambda a, b: a | b,
    "ScriptOpXor": lambda a, b: a ^ b,
    "ScriptOpShiftLeft": lambda a, n: 0 if n % 64 >= 32 else a << (n % 64),
    "ScriptOpShiftRight": lambda a, n: 0 if n % 64 >= 32 else u32(a) >> (n % 64),
    "ScriptOpShiftRightArith": lambda a, n: s32(a) >> min(n % 64, 31),
    "ScriptOpRotateLeft": rot_left,
    "ScriptOpRotateRight": lambda a, n: rot_left(a, -s32(n)),
}

INT_VALUES = [0, 1, 2, 3, 7, 10, 31, 32, 33, 63, 64, 0x7FFFFFFF, 0x80000000, 0x80000001, u32(-1), u32(-2),
              u32(-7), u32(-8), u32(-40), 0x12345678, 40]


def f_mod(a, b):
    if b == 0:
        return b
    x, y = sat(a), sat(b)
    if y == 0 or (x == INT_MIN and y == -1):
        return np.float32(x)
    return np.float32(x - y * trunc_div(x, y))


def f_pow(a, b):
    return np.float32(c_pow(float(a), float(b)))


FLOAT_OPS = {
    "ScriptOpFloatAdd": lambda a, b: a + b,
    "ScriptOpFloatSub": lambda a, b: a - b,
    "ScriptOpFloatMul": lambda a, b: a * b,
    "ScriptOpFloatDiv": lambda a, b: b if b == 0 else a / b,
    "ScriptOpFloatMod": f_mod,
    "ScriptOpFloatPow": f_pow,
}

FLOAT_VALUES = [0.0, -0.0, 1.0, -1.0, 0.5, 2.5, 7.9, -7.5, 3.0e9, -3.0e9, 1e-30, 1e30, 0.1, math.pi,
                math.inf, -math.inf, math.nan]

ANGLE_UNIT = np.float32(2.0 * math.pi / 65536.0)
ANGLE_SCALE = np.float32(65536.0 / (2.0 * math.pi))
ANGLES = [0, 1, 0x2345, 0x12345, 0x4000, 0x8000, 0xC000, 0xFFFF, 0x10000, u32(-1), 12345]


def angle_units(radians):
    scaled = np.float32(np.float32(radians) * ANGLE_SCALE)
    return u32(sat(scaled)) & 0xFFFF


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.parse_args()
    out = []
    with np.errstate(all="ignore"):
        for name, op in INT_OPS.items():
            for a in INT_VALUES:
                for b in INT_VALUES:
                    out.append((name, a, b, u32(op(a, b))))
        for a in INT_VALUES:
            out.append(("ScriptOpNeg", a, 0, u32(-a)))
            out.append(("ScriptOpNot", a, 0, u32(~a)))
        for name, op in FLOAT_OPS.items():
            for a in FLOAT_VALUES:
                for b in FLOAT_VALUES:
                    out.append((name, bits(a), bits(b), bits(op(np.float32(a), np.float32(b)))))
        for a in FLOAT_VALUES + [2.0, 16.0, -4.0]:
            fa = np.float32(a)
            out.append(("ScriptOpFloatSqrt", bits(a), 0, bits(np.sqrt(fa) if fa >= 0 or math.isnan(a) else math.nan)))
            out.append(("ScriptOpFloatIncrement", bits(a), 0, bits(fa + np.float32(1.0))))
            out.append(("ScriptOpFloatDecrement", bits(a), 0, bits(fa - np.float32(1.0))))
            out.append(("ScriptOpFloatNeg", bits(a), 0, bits(-fa)))
            out.append(("ScriptOpFloatToInt", 0, bits(a), u32(sat(fa))))
            for fn, name in ((math.asin, "ScriptOpAsin"), (math.acos, "ScriptOpAcos"), (math.atan, "ScriptOpAtan")):
                try:
                    r = fn(float(fa))
                except ValueError:
                    r = math.nan
                out.append((name, 0, bits(a), angle_units(r)))
        for v in INT_VALUES:
            out.append(("ScriptOpIntToFloat", 0, v, bits(np.float32(s32(v)))))
        for angle in ANGLES:
            radians = np.float32(np.float32(angle & 0xFFFF) * ANGLE_UNIT)
            for fn, name in ((math.sin, "ScriptOpSin"), (math.cos, "ScriptOpCos"), (math.tan, "ScriptOpTan")):
                out.append((name, 0, angle, bits(fn(float(radians)))))
    with open(parser.parse_args().out, "w", encoding="ascii") as file:
        for name, a, b, r in out:
            file.write(f"{name} {u32(a):08X} {u32(b):08X} {u32(r):08X}\n")


if __name__ == "__main__":
    main()
