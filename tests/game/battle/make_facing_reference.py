#!/usr/bin/env python3
"""Writes the facing of a fighter turned toward its opponent, computed with
numpy in single precision: the angle toward the opponent is arctan2(dx, dz)
rounded to float32, times the radians-to-units constant, truncated to a
16-bit angle; facingDelta is that angle minus the facing, as 16 bits; the turn
by a fraction t (at the normal time step) steps delta x t units, formed as
single-precision products with one rounding for the final multiply-add.

Lines of the output (integers, and floats as written by repr):
  case DX DZ FACING RATE TARGET_DELTA NEW_FACING
"""
import argparse
import math

import numpy as np

UNIT = np.float32(2.0 * math.pi / 65536.0)
UNITS_PER_RADIAN = np.float32(65536.0 / (2.0 * math.pi))


def trunc16(value):
    v = int(math.trunc(float(value)))
    return v & 0xFFFF


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def case(dx, dz, facing, rate):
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
                    delta_word, new_facing = case(dx, dz, facing, rate)
                    lines.append(f"case {dx!r} {dz!r} {facing} {rate!r} {delta_word} {new_facing}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
