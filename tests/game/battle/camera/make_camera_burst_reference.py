#!/usr/bin/env python3
"""Writes the spark burst of a blast request, the spark spray and the streak
cone computed with numpy in single precision, independently of the camera
code.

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

The spray, after srand(SPRAY_SEED), at P along D = (0, 0.6, 0.8): the
template node's lifetime draw (8 x (1 + u)), then for each of its four
sprites a tilt (six draws: a sign draw and a step draw per angle), a size
start (u x 0.5 + 1), a size end (u x 0.5 + 0.5) and a speed (u x 2 + 1; end
x 0.3); then five clones, each a lifetime draw (u x 8 + 8) and for each
sprite a tilt, the two sizes and a speed (u x 1.5 + 1).

The streak cone, after srand(CONE_SEED), at P along D: six nodes of two
streaks, each streak a roll draw (the current matrix turns about z by
(u x 20 + 20) degrees, adding up), a draw for the speed of end A (u x 1 + 2)
and one for the streak speed s (u x 2 + 1): end A's speed ends at s, end B's
runs s x 0.5 to s x 0.25, and end B lies s x 0.25 out along the axis. The
axis is x turned by the rolls so far, then by the shortest turn of z onto D,
halfway toward D and normalised; it is computed here in double precision
(the sine and cosine of the runtime are not transcribed), so the suite
compares it within a tolerance; every other value is exact.

Lines of the output (floats as written by repr of their float32 value):
  seed SEED PX PY PZ
  spark I LIFETIME SIZE_START SIZE_END
  sprite I K DX DY DZ SPEED_START SPEED_END
  streak I LIFETIME
  axis I K AX AY AZ AX_A AY_A AZ_A BX BY BZ
  sprayseed SEED
  spray I LIFETIME
  spraysprite I K SIZE_START SIZE_END SPEED_START SPEED_END
  coneseed SEED
  cone I K SPEED_A_START SPEED_A_END SPEED_B_START SPEED_B_END AX AY AZ
"""
import argparse
import pathlib
import sys

import numpy as np

sys.dont_write_bytecode = True  # importing the core's model leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core"))
from make_math_reference import Rand  # noqa: E402

F = np.float32
SEED = 1234
SPRAY_SEED = 4321
CONE_SEED = 777
POSITION = (F(1.0), F(2.0), F(3.0))
DIRECTION = (0.0, 0.6, 0.8)


def fma(p, q, r):
    return F(np.float64(p) * np.float64(q) + np.float64(r))


def fraction(rng):
    return F(F(rng()) * F(1.0 / 32768.0))


def direction(rng):
    x = fma(F(rng()), F(1.0 / 32768.0), -F(0.5))
    y = fma(F(rng()), F(1.0 / 32768.0), -F(0.5))
    z = fma(F(rng()), F(1.0 / 32768.0), -F(0.5))
    total = F(y * y)
    total = fma(x, x, total)
    total = fma(z, z, total)
    length = np.sqrt(total, dtype=F)
    if length == F(0.0):
        return x, y, z
    reciprocal = F(F(1.0) / length)
    return F(x * reciprocal), F(y * reciprocal), F(z * reciprocal)


def spray(lines):
    rng = Rand(SPRAY_SEED)
    lines.append(f"sprayseed {SPRAY_SEED}")

    def sprite(i, k, speed_spread):
        for _ in range(6):  # the tilt's sign and step draws
            rng()
        size_start = F(F(1.0) + F(fraction(rng) * F(0.5)))
        size_end = F(F(0.5) + F(fraction(rng) * F(0.5)))
        speed = F(F(1.0) + F(fraction(rng) * F(speed_spread)))
        lines.append(f"spraysprite {i} {k} {text([size_start, size_end, speed, F(speed * F(0.3))])}")

    lines.append(f"spray 0 {text([F(F(8.0) * F(F(1.0) + fraction(rng)))])}")
    for k in range(4):
        sprite(0, k, 2.0)
    for i in range(1, 6):
        lines.append(f"spray {i} {text([F(F(8.0) + F(fraction(rng) * F(8.0)))])}")
        for k in range(4):
            sprite(i, k, 1.5)


def cone(lines):
    rng = Rand(CONE_SEED)
    lines.append(f"coneseed {CONE_SEED}")
    d = np.array(DIRECTION)
    # The shortest turn of z onto D: about z x D by the angle between them.
    z = np.array([0.0, 0.0, 1.0])
    pivot = np.cross(z, d)
    pivot /= np.linalg.norm(pivot)
    angle = np.arccos(np.dot(z, d))
    roll = 0.0
    for i in range(6):
        for k in range(2):
            roll += float(F(F(F(20.0) + F(fraction(rng) * F(20.0))) * F(0.017453292)))
            speed_a = F(F(2.0) + F(fraction(rng) * F(1.0)))
            speed = F(F(1.0) + F(fraction(rng) * F(2.0)))
            half = F(speed * F(0.5))
            v = np.array([np.cos(roll), np.sin(roll), 0.0])
            v = (v * np.cos(angle) + np.cross(pivot, v) * np.sin(angle)
                 + pivot * np.dot(pivot, v) * (1.0 - np.cos(angle)))
            v = (v + d) * 0.5
            v /= np.linalg.norm(v)
            lines.append(f"cone {i} {k} {text([speed_a, speed, half, F(half * F(0.5)), *v])}")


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
    spray(lines)
    cone(lines)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
