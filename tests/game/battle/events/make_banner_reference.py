#!/usr/bin/env python3
"""Writes reference values of the banners that follow a generator or a sine.

The HUD shake's portrait offsets for a seeded C runtime generator:
seed = seed x 214013 + 2531011 (mod 2^32), a draw is (seed >> 16) & 0x7FFF;
each frame draws twice, x first, and moves the portrait from its home by
draw mod 5 - 2 in x, then in y.

The low life pulse of frame n (0 to 99): q = n // 50, r = n - 50 q,
v = sin(Kp r) in double rounded to single (1 - v when q is not 0), and the
colour of the pulsed slots, the rest colour (1, 1, 1) moved toward the pulse
colour by v, each component p (1 - v) + q v with q v rounded to single and
the sum rounded once.

The side swap's swing of count n (0 to 48): t = min(n Ks, 1) in single,
s = sin(Ka t) in double rounded to single, and 1 - s, the alpha of the
faded entries.

Lines of the output:
  shake SEED FRAME DX DY
  pulse FRAME X Y Z
  swing COUNT ALPHA
"""
import argparse

import numpy as np

SEEDS = [1, 12345, 0xDEADBEEF]
SHAKE_FRAMES = 6

f32 = np.float32
PI = f32(3.14159265)
PULSE_STEP = PI / f32(100.0)
PULSE_HALF = 50
REST = [f32(1.0), f32(1.0), f32(1.0)]
PULSE = [f32(1.0), f32(0.25), f32(0.2)]
SWAP_STEP = f32(1.0) / f32(48.0)
SWAP_LAST = 48


def single_sin(x):
    return f32(np.sin(np.float64(x)))


def lerp_component(p, q, t):
    u = f32(1.0) - t
    return f32(np.float64(p) * np.float64(u) + np.float64(f32(q * t)))


def shake_lines():
    lines = []
    for seed in SEEDS:
        state = seed

        def draw():
            nonlocal state
            state = (state * 214013 + 2531011) & 0xFFFFFFFF
            return (state >> 16) & 0x7FFF

        for frame in range(SHAKE_FRAMES):
            dx = draw() % 5 - 2
            dy = draw() % 5 - 2
            lines.append(f"shake {seed} {frame} {dx} {dy}")
    return lines


def pulse_lines():
    lines = []
    for n in range(2 * PULSE_HALF):
        q, r = divmod(n, PULSE_HALF)
        v = single_sin(PULSE_STEP * f32(r))
        if q != 0:
            v = f32(1.0) - v
        colour = [lerp_component(p, c, v) for p, c in zip(REST, PULSE)]
        lines.append("pulse {} {}".format(n, " ".join(f"{c:.9g}" for c in colour)))
    return lines


def swing_lines():
    lines = []
    for n in range(SWAP_LAST + 1):
        t = min(f32(n) * SWAP_STEP, f32(1.0))
        s = single_sin(PI * t)
        lines.append(f"swing {n} {f32(1.0) - s:.9g}")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = shake_lines() + pulse_lines() + swing_lines()
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
