#!/usr/bin/env python3
"""Writes the start of sprite bursts computed with numpy in single precision,
independently of the effect code.

The C runtime's generator: seed = seed x 214013 + 2531011 (mod 2^32), each
draw (seed >> 16) & 0x7FFF. The random tilt of a direction (+z when none):
n = the spread's integer part; when n is not 0, three angles, each two draws:
an odd first draw flips the running sign, then (second draw mod n) x sign x
the tilt unit. The angles make a quaternion (half angles, sines and cosines in
double rounded to single, the products and fused steps of the game core's
reference model), which turns the direction. A burst of COUNT sprites makes
COUNT / 4 nodes of four sprites, whose velocities are the tilted directions
set to length SPEED, and one node of the rest, whose velocities are the
tilted directions times SPEED. A count of 0 or less makes no node.

Lines of the output (floats as the hexadecimal bits of their float32 value):
  burst COUNT SPREAD DX DY DZ NODES SPRITES_OF_NODE_0 ...
  sprite COUNT SPREAD DX DY DZ NODE K VX VY VZ
"""
import argparse
import importlib.util
import pathlib

import numpy as np

_core_path = pathlib.Path(__file__).resolve().parents[2] / "core" / "make_math_reference.py"
_spec = importlib.util.spec_from_file_location("make_math_reference", _core_path)
core = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(core)

f = np.float32
fma, bits = core.fma, core.bits
SEED = 77
SPEED = f(2.5)
TILT_UNIT = f(0.017453292)
COUNTS = (-3, 0, 1, 3, 4, 5, 9)
SPREADS = (f(0.0), f(0.5), f(3.0))
DIRECTIONS = (None, (f(0.0), f(2.0), f(0.0), f(0.0)))


def tilt(rand, direction, spread):
    base = list(direction) if direction else [f(0), f(0), f(1), f(1)]
    angles = [f(0), f(0), f(0)]
    n = int(spread)
    if n != 0:
        sign = f(1)
        for i in range(3):
            if rand() & 1:
                sign = f(sign * f(-1))
            angles[i] = f(f(f(rand() % n) * sign) * TILT_UNIT)
    out = [f(0)] * 4
    core.quat_rotate_vec(base, core.quat_from_euler(*angles), None, out)
    return out


def burst(count, spread, direction):
    rand = core.Rand(SEED)
    nodes = []
    if count > 0:
        nodes = [4] * (count // 4) + ([count % 4] if count % 4 else [])
    velocities = []
    for sprites in nodes:
        for _ in range(sprites):
            v = tilt(rand, direction, spread)
            out = [f(0)] * 4
            if sprites == 4:
                core.vec_set_length_to(v, None, [SPEED], out)
            else:
                core.vec_scale_to(v, None, [SPEED], out)
            velocities.append(out)
    return nodes, velocities


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for direction in DIRECTIONS:
        d = direction or (f(0), f(0), f(0), f(0))
        for count in COUNTS:
            for spread in SPREADS:
                head = f"{count} {bits(spread):08x} " + " ".join(f"{bits(c):08x}" for c in d[:3])
                nodes, velocities = burst(count, spread, direction)
                lines.append(f"burst {head} {len(nodes)} " + " ".join(str(s) for s in nodes))
                k = 0
                for node, sprites in enumerate(nodes):
                    for i in range(sprites):
                        v = velocities[k]
                        k += 1
                        lines.append(f"sprite {head} {node} {i} " + " ".join(f"{bits(c):08x}" for c in v[:3]))
    pathlib.Path(args.out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
