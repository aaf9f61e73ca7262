#!/usr/bin/env python3
"""Writes the start of streak pairs and the frames of model sub-effects,
computed with numpy in single precision, independently of the effect code.

Streaks: a request of COUNT streaks makes COUNT / 2 nodes (none below 2);
each node draws two random tilts of the direction (the sprite bursts'
reference model gives the tilt), kept as they are; a spinning pair then draws
one more number, whose odd value keeps the spin speed's sign and whose even
value flips it.

Model frames: a node run once per frame with time step S: unless it ends,
life = fma(rate, S, life), and it ends (undrawn) once life < 0; the spin
angle = fma(spin, S, angle); each scale part += float32(velocity x S); the
scroll offsets of F = fma(speed, S, offset), then one step of 1 back into
[0, 1]; the colour is A x (1 - t) + B x t with t = age / lifetime, each
product and sum rounded, and the alpha min(life, 1); the age then grows by S.

Lines (floats as the hexadecimal bits of their float32 value):
  streaks KIND COUNT SPREAD NODES
  streak KIND COUNT SPREAD NODE K DX DY DZ SIGN
  model KIND FRAME dead
  model KIND FRAME ANGLE SX SY SZ R G B A U V
"""
import argparse
import importlib.util
import pathlib

import numpy as np

_here = pathlib.Path(__file__).resolve().parent
_spec = importlib.util.spec_from_file_location("make_sprite_burst_reference", _here / "make_sprite_burst_reference.py")
burst = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(burst)
core = burst.core

f = np.float32
fma, bits = core.fma, core.bits
SEED = 91
COUNTS = (-2, 0, 1, 3, 4, 5, 9)
SPREADS = (f(0.0), f(0.5), f(3.0))
STEP = f(0.7)
FRAMES = 30
LIFETIME = f(40.0)
COLOUR_A = (f(1.0), f(0.5), f(0.25))
COLOUR_B = (f(0.0), f(1.0), f(0.75))
LIFE = f(1.2)
LIFE_RATE = f(-0.0625)
SPIN = f(37.5)
SCALE = (f(1.0), f(1.5), f(2.0))
SCALE_SPEED = (f(0.25), f(-0.125), f(0.5))
SCROLL_SPEED = (f(0.3), f(-0.45))


def streaks(kind, count, spread):
    rand = core.Rand(SEED)
    nodes = []
    for _ in range(max(count, 0) // 2):
        directions = [burst.tilt(rand, None, spread) for _ in range(2)]
        sign = 1
        if kind == "C":
            sign = 1 if rand() & 1 else -1
        nodes.append((directions, sign))
    return nodes


def wrap(offset):
    if offset > f(1.0):
        return f(offset - f(1.0))
    if offset < f(0.0):
        return f(offset + f(1.0))
    return offset


def model_frames(kind):
    life, age, angle = LIFE, f(0.0), f(0.0)
    scale = list(SCALE)
    scroll = [f(0.0), f(0.0)]
    lines = []
    for frame in range(FRAMES):
        life = fma(LIFE_RATE, STEP, life)
        if life < f(0.0):
            lines.append(f"model {kind} {frame} dead")
            break
        if kind == "F":
            scroll = [wrap(fma(SCROLL_SPEED[i], STEP, scroll[i])) for i in range(2)]
        else:
            angle = fma(SPIN, STEP, angle)
        scale = [f(scale[i] + f(SCALE_SPEED[i] * STEP)) for i in range(3)]
        t = f(age / LIFETIME)
        keep = f(f(1.0) - t)
        colour = [f(f(COLOUR_A[i] * keep) + f(COLOUR_B[i] * t)) for i in range(3)]
        alpha = min(life, f(1.0))
        values = [angle] + scale + colour + [alpha] + scroll
        lines.append(f"model {kind} {frame} " + " ".join(f"{bits(v):08x}" for v in values))
        age = f(age + STEP)
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for kind in ("B", "C"):
        for count in COUNTS:
            for spread in SPREADS:
                head = f"{kind} {count} {bits(spread):08x}"
                nodes = streaks(kind, count, spread)
                lines.append(f"streaks {head} {len(nodes)}")
                for n, (directions, sign) in enumerate(nodes):
                    for k, d in enumerate(directions):
                        lines.append(f"streak {head} {n} {k} " + " ".join(f"{bits(c):08x}" for c in d[:3]) + f" {sign}")
    for kind in ("D", "E", "F"):
        lines += model_frames(kind)
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
