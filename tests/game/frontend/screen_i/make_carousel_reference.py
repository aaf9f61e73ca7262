#!/usr/bin/env python3
"""Writes the carousel of the item-choice screen as its description places it:
the place table the test sheet holds, and for each turn (selection before and
after, highest item that may be chosen) every item's placement on each of the
30 frames of its move, then its x on each of the 30 frames of the slide to the
centre that a choice starts. Sine and cosine are taken in double precision and
narrowed to single; each fused multiply-add is the core model's (exact, then
rounded to double and to single), every other step is rounded to single.

Lines (floats as the hex of their single-precision bits):
  PLACE k x y depth scale_x scale_y brightness
  TURN from to highest
  MOVE frame item x y depth scale_x scale_y brightness alpha
  SLIDE frame item x
"""
import argparse
import math
import pathlib
import struct
import sys

import numpy as np

sys.dont_write_bytecode = True  # importing the core's model leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core"))
from make_math_reference import fma  # noqa: E402

f32 = np.float32

A = f32(f32(1.0) / f32(30.0))  # one step of a move
B = f32(f32(1.0) / f32(3.0))  # a place is a third of a turn
C = f32(6.28318530717958647692)  # a turn
RX, CX = f32(200.0), f32(480.0)  # the circle about the middle of the 960-wide layout
RS, CS = f32(0.25), f32(0.75)
CB, D = f32(0.6), f32(0.4)

# x, y, depth, scale x, scale y, brightness of places 0 (the front), 1 and 2.
PLACES = [
    (f32(480.0), f32(420.0), f32(12.0), f32(1.0), f32(0.96875), f32(1.0)),
    (f32(653.25), f32(356.5), f32(24.0), f32(0.625), f32(0.59375), f32(0.4)),
    (f32(306.75), f32(350.25), f32(26.0), f32(0.5625), f32(0.625), f32(0.375)),
]

TURNS = [(0, 1, 2), (1, 0, 2), (0, 2, 0), (2, 0, 1), (1, 2, 1)]


def bits(value):
    return "%08x" % struct.unpack(">I", struct.pack(">f", float(value)))[0]


def place_of(item, selection):
    return (item - selection + 3) % 3


def move(item, start, end, highest):
    p, q = place_of(item, start), place_of(item, end)
    cur, tgt = PLACES[p], PLACES[q]
    alpha = D if highest < item else f32(1.0)
    rows = []
    for s in range(1, 31):
        if s == 30:
            rows.append(tgt + (alpha,))
            continue
        f = f32(f32(s) * A)
        t = f32(f32(p) - f) if p == (q + 1) % 3 else f32(f32(p) + f)
        theta = f32(f32(t * B) * C)
        sine, cosine = f32(math.sin(float(theta))), f32(math.cos(float(theta)))
        x = fma(sine, RX, CX)
        scale = fma(cosine, RS, CS)
        brightness = fma(cosine, D, CB)
        y = fma(f32(tgt[1] - cur[1]), f, cur[1])
        depth = fma(f32(tgt[2] - cur[2]), f, cur[2])
        rows.append((x, y, depth, scale, scale, brightness, alpha))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for k, place in enumerate(PLACES):
        lines.append(" ".join(["PLACE", str(k)] + [bits(v) for v in place]))
    for start, end, highest in TURNS:
        lines.append("TURN %d %d %d" % (start, end, highest))
        rows = {item: move(item, start, end, highest) for item in range(3)}
        for s in range(30):
            for item in range(3):
                lines.append(" ".join(["MOVE", str(s + 1), str(item)] + [bits(v) for v in rows[item][s]]))
        for s in range(1, 31):
            for item in range(3):
                x0 = PLACES[place_of(item, end)][0]
                lines.append("SLIDE %d %d %s" % (s, item, bits(fma(f32(CX - x0), f32(f32(s) * A), x0))))
    with open(args.out, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
