#!/usr/bin/env python3
"""Writes the particle aura's particles frame by frame for a seeded C runtime
generator, computed with numpy in single precision, independently of the
aura code.

Every frame the counter advances; on every 8th frame three particles are
emitted with the parameters P1, P2 and P3, then every live particle moves.
An emission finds the lowest y of reference points 0 to 11 (from Ky), lists
the points below that plus Kl, takes the leftmost L and rightmost R of them
(the camera looks along -z, so its x is the world's), and a fraction: p, or
for p below 0 a draw (the runtime's rand: seed x 214013 + 2531011, bits
16-30) and 0xFF times Kr. The particle starts at x = (L.x - R.x) frac + R.x
and z alike (fused multiply-adds, formed in double and rounded once), y the
lowest, all relative to point 0; its sideways speed s = (p - Kh) Ks P1
(times Kp when above 0) on x and z, its rising speed (p2.y - p0.y) Ka +
gauge Kg (one fused multiply-add), size Kw, fade 0, life 26. A move ages
the particle (freed at its life), moves x and z toward the axis (x + s when
below 0, else x - s), adds Ka to the sideways speeds, the rising speed to y
and Kb to it, shrinks the width by Kc, grows the height by Ke and fades in by
Kc below age 10, out by Kf from then. Every other step is one float32
operation.

Lines of the output (floats as written by repr of their float32 value):
  seed SEED
  particle FRAME SLOT AGE X Y Z SX SY SZ WIDTH HEIGHT FADE
  next DRAW        (the generator's next draw after the last frame)
"""
import argparse
import pathlib
import sys

import numpy as np

sys.dont_write_bytecode = True  # importing the core's model leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core"))
from make_math_reference import Rand  # noqa: E402

f32 = np.float32
SEED = 4321
FRAMES = 48
GAUGE = f32(2.0)
P = [f32(-1.0), f32(0.5), f32(1.0)]
KY, KL, KR, KW = f32(1000.0), f32(0.3), f32(0.00390625), f32(0.4)
KH, KS, KP, KG = f32(0.5), f32(0.03), f32(0.7), f32(0.0003)
KA, KB, KC, KE, KF = f32(0.0011), f32(-0.0013), f32(0.011), f32(0.021), f32(0.061)
# The fighter's reference points (the test's table); 12 to 19 are never searched.
POINTS = [(0.0, 1.0, 0.0), (-0.6, 0.1, 0.2), (0.0, 1.8, 0.0), (0.5, 0.15, -0.1), (-0.3, 0.9, 0.1),
          (0.3, 0.9, 0.1), (0.2, 0.05, 0.3), (-0.2, 0.3, -0.3), (0.7, 0.5, 0.0), (-0.7, 0.5, 0.0),
          (0.1, 0.02, -0.2), (0.4, 1.2, 0.0)] + [(5.0, -5.0, 0.0)] * 8
PTS = [tuple(f32(c) for c in p) for p in POINTS]


def fma(p, q, r):
    return f32(np.float64(p) * np.float64(q) + np.float64(r))


def emit(slots, rand, p):
    if sum(1 for s in slots if s is not None) >= 15:
        return
    low = KY
    for k in range(12):
        if PTS[k][1] < low:
            low = PTS[k][1]
    band = [k for k in range(12) if PTS[k][1] < low + KL]
    left = min(band, key=lambda k: (PTS[k][0], k))
    right = max(band, key=lambda k: (PTS[k][0], -k))
    frac = p if p >= f32(0.0) else f32(rand() & 0xFF) * KR
    lp, rp, p0, p2 = PTS[left], PTS[right], PTS[0], PTS[2]
    x = fma(lp[0] - rp[0], frac, rp[0])
    z = fma(lp[2] - rp[2], frac, rp[2])
    side = (p - KH) * KS * P[0]
    if side > f32(0.0):
        side = side * KP
    rise = fma(p2[1] - p0[1], KA, GAUGE * KG)
    particle = {"age": 0, "pos": [x - p0[0], low - p0[1], z - p0[2]], "speed": [side, rise, side],
                "w": KW, "h": KW, "fade": f32(0.0)}
    slots[slots.index(None)] = particle


def update(slots):
    for i, a in enumerate(slots):
        if a is None:
            continue
        a["age"] += 1
        if a["age"] >= 26:
            slots[i] = None
            continue
        for axis in (0, 2):
            x = a["pos"][axis]
            a["pos"][axis] = x + a["speed"][axis] if x < f32(0.0) else x - a["speed"][axis]
            a["speed"][axis] = a["speed"][axis] + KA
        a["pos"][1] = a["pos"][1] + a["speed"][1]
        a["speed"][1] = a["speed"][1] + KB
        a["w"] = a["w"] - KC
        a["h"] = a["h"] + KE
        a["fade"] = a["fade"] + KC if a["age"] < 10 else a["fade"] - KF


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    rand = Rand(SEED)
    slots = [None] * 16
    lines = [f"seed {SEED}"]
    for frame in range(1, FRAMES + 1):
        if frame % 8 == 0:
            for p in P:
                emit(slots, rand, p)
        update(slots)
        for i, a in enumerate(slots):
            if a is None:
                continue
            values = a["pos"] + a["speed"] + [a["w"], a["h"], a["fade"]]
            lines.append(f"particle {frame} {i} {a['age']} " + " ".join(repr(float(v)) for v in values))
    lines.append(f"next {rand()}")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
