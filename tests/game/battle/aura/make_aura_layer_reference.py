#!/usr/bin/env python3
"""Writes the scale and alpha of the aura's four layers frame by frame,
computed with numpy in single precision, independently of the aura code.

A layer's timer t counts its state's frames from 0 (read before it advances).
Layered aura, layer 0: the intro's 32 frames take scale = t A1 + A2 (one
fused multiply-add, formed in double and rounded once) and alpha = t A3; the
run takes alpha 1 and scale = sin(t W) S2 + S1, the sine in double rounded to
single, t counting modulo 32; the end takes scale = 1 + t E1 and alpha =
1 - t E1 for 16 frames. Layer 1: the intro takes g = t A3, scale = g g + A2
and alpha = C (1 - g); the run scale S3 and alpha t R, t held at 100; the end
alpha = alpha - t A3 while above 0, then 0, for 32 frames, its scale kept.
Burst, layer 0: scale = 1 + t E2 and alpha = 1 - t E2 for 8 frames; layer 1:
its alpha starts at 0 and stays there for 16 frames, its scale at Z.
Every other step is one float32 operation.

The schedule: the layered aura runs RUN_FRAMES frames after its intros before
it is stopped; each layer's lines end with its last frame.

Lines of the output (floats as written by repr of their float32 value):
  LAYER FRAME SCALE ALPHA     (LAYER: layered0, layered1, burst0, burst1)
"""
import argparse

import numpy as np

f32 = np.float32
RUN_FRAMES = 40
Z = f32(1.0)
A1, A2, A3 = f32(0.015873017), f32(0.5), f32(0.032258064)
W, S1, S2, S3 = f32(0.19634954), f32(1.0), f32(0.05), f32(1.1)
R, C, E1, E2 = f32(0.01), f32(0.6), f32(0.06666667), f32(0.14285715)


def fma(p, q, r):
    return f32(np.float64(p) * np.float64(q) + np.float64(r))


def layered0():
    rows = []
    for t in range(32):
        rows.append((fma(f32(t), A1, A2), f32(t) * A3))
    for k in range(RUN_FRAMES):
        t = f32(k % 32)
        rows.append((f32(np.sin(np.float64(t * W))) * S2 + S1, f32(1.0)))
    for t in range(16):
        rows.append((f32(1.0) + f32(t) * E1, f32(1.0) - f32(t) * E1))
    return rows


def layered1():
    rows = []
    for t in range(32):
        g = f32(t) * A3
        rows.append((g * g + A2, C * (f32(1.0) - g)))
    for k in range(RUN_FRAMES):
        rows.append((S3, f32(min(k, 100)) * R))
    scale, alpha = rows[-1]
    for t in range(32):
        if alpha > f32(0.0):
            alpha = alpha - f32(t) * A3
            if alpha < f32(0.0):
                alpha = f32(0.0)
        rows.append((scale, alpha))
    return rows


def burst0():
    return [(f32(1.0) + f32(t) * E2, f32(1.0) - f32(t) * E2) for t in range(8)]


def burst1():
    return [(Z, f32(0.0)) for _ in range(16)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = []
    for name, rows in (("layered0", layered0()), ("layered1", layered1()), ("burst0", burst0()),
                       ("burst1", burst1())):
        for frame, (scale, alpha) in enumerate(rows):
            lines.append(f"{name} {frame} {float(scale)!r} {float(alpha)!r}")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
