#!/usr/bin/env python3
"""Writes the spark burst of a blast request computed with numpy in single
precision, independently of the camera code.

The C runtime's generator: seed = seed x 214013 + 2531011 (mod 2^32), each
draw (seed >> 16) & 0x7FFF. A fraction is a draw times 1/32768. A random
direction takes three draws: x, y, z = draw x 1/32768 - 0.5 each as one fused
multiply-subtract (formed in double, rounded once to single), then scaled to
unit length: the squared length is y*y, then x*x and z*z added by fused
multiply-adds, its single square root, the single reciprocal, and each
component times it. Every other step is one float32 operation.

The burst, after srand(SEED), for the blast's mode (spread index 0: size
spread 1.0, speed spread 2.0): twelve spark nodes, each a lifetime draw
(u x 10 + 10), a size draw (u x 1.0 + 0.5; end x 0.5), and for four sprites a
direction and a speed draw (u x 2.0 + 1.0; end x 0.5); then eight streak
nodes, each a lifetime draw (10 x (1 + u)) and for two streaks a direction,
end A = P + axis x 1.0 and end B = P + axis x 0.5.

Lines of the output (floats as written by repr of their float32 value):
  seed SEED PX PY PZ
  spark I LIFETIME SIZE_START SIZE_END
  sprite I K DX DY DZ SPEED_START SPEED_END
  streak I LIFETIME
  axis I K AX AY AZ AX_A AY_A AZ_A BX BY BZ
"""
import argparse

import numpy as np

F = np.float32
SEED = 1234
POSITION = (F(1.0), F(2.0), F(3.0))


class Rand:
    def __init__(self, seed):
        self.seed = seed & 0xFFFFFFFF

    def draw(self):
        self.seed = (self.seed * 214013 + 2531011) & 0xFFFFFFFF
        return (self.seed >> 16) & 0x7FFF


def fma(p, q, r):
    return F(np.float64(p) * np.float64(q) + np.float64(r))


def fraction(rng):
    return F(F(rng.draw()) * F(1.0 / 32768.0))


def direction(rng):
    x = fma(F(rng.draw()), F(1.0 / 32768.0), -F(0.5))
    y = fma(F(rng.draw()), F(1.0 / 32768.0), -F(0.5))
    z = fma(F(rng.draw()), F(1.0 / 32768.0), -F(0.5))
    total = F(y * y)
    total = fma(x, x, total)
    total = fma(z, z, total)
    length = np.sqrt(total, dtype=F)
    if length == F(0.0):
        return x, y, z
    reciprocal = F(F(1.0) / length)
    return F(x * reciprocal), F(y * reciprocal), F(z * reciprocal)


def text(values):
    return " ".join(repr(float(v)) for v in values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    rng = Rand(SEED)
    lines = [f"seed {SEED} {text(POSITION)}"]
    for i in range(12):
        lifetime = F(F(fraction(rng) * F(10.0)) + F(10.0))
        size = F(F(fraction(rng) * F(1.0)) + F(0.5))
        lines.append(f"spark {i} {text([lifetime, size, F(size * F(0.5))])}")
        for k in range(4):
            d = direction(rng)
            speed = F(F(fraction(rng) * F(2.0)) + F(1.0))
            lines.append(f"sprite {i} {k} {text([*d, speed, F(speed * F(0.5))])}")
    for i in range(8):
        lifetime = F(F(10.0) * F(F(1.0) + fraction(rng)))
        lines.append(f"streak {i} {text([lifetime])}")
        for k in range(2):
            a = direction(rng)
            end_a = [F(p + F(c * F(1.0))) for p, c in zip(POSITION, a)]
            end_b = [F(p + F(c * F(0.5))) for p, c in zip(POSITION, a)]
            lines.append(f"axis {i} {k} {text([*a, *end_a, *end_b])}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
