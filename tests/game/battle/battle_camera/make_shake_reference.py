#!/usr/bin/env python3
"""Writes the frames of camera shakes worked out with numpy in single
precision, apart from the camera code.

A shake starts with displacement 0 and velocity V; each frame the velocity
loses the displacement times the stiffness K and is then scaled by the damping
D, the displacement gains the velocity, and the frame's shake offset is the
displacement; the shake ends on the frame when neither the velocity's nor the
displacement's squared length (x, y and z, summed in order) exceeds the
settle threshold T. Every product and sum is rounded to float32.

Cases: the defaults (velocity (0, 0.8, 0), stiffness 0.3, damping 0.9, as the
test image holds them) and given blocks.

Lines of the output (floats as the hexadecimal bits of their float32 value):
  shake CASE frame N X Y Z        the offset of frame N
  shake CASE ends N               the frame on which the shake ends
"""
import argparse
import pathlib

import numpy as np

f = np.float32
SETTLE = f(1e-4)
CASES = {
    "default": ((f(0.0), f(0.8), f(0.0)), f(0.3), f(0.9)),
    "given": ((f(0.5), f(-1.0), f(2.0)), f(0.2), f(0.75)),
}
LIMIT = 1000


def bits(x):
    return int(np.array(x, dtype=np.float32).view(np.uint32))


def length_squared(v):
    return f(f(f(v[0] * v[0]) + f(v[1] * v[1])) + f(v[2] * v[2]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for name, (velocity, stiffness, damping) in CASES.items():
        d = [f(0.0)] * 3
        v = list(velocity)
        for frame in range(LIMIT):
            v = [f(f(v[i] - f(d[i] * stiffness)) * damping) for i in range(3)]
            d = [f(d[i] + v[i]) for i in range(3)]
            lines.append(f"shake {name} frame {frame} " + " ".join(f"{bits(c):08x}" for c in d))
            if not length_squared(v) > SETTLE and not length_squared(d) > SETTLE:
                lines.append(f"shake {name} ends {frame}")
                break
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
