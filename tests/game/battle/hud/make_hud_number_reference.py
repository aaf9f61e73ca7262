#!/usr/bin/env python3
"""Writes the rectangles of numbers drawn from the HUD's digit atlas, computed
with numpy in single precision. Digit d sits in column d mod 5 and row d div 5
of its style's atlas; digits go from the units digit leftwards, a cell wide
each; the texture rectangle of a cell is inset by 0.5 at its far corner.

Lines of the output (floats as written by repr):
  case VALUE FLAGS STYLE X Y ADVANCE HEIGHT FAR_END DIGITS
  rect X0 Y0 X1 Y1 U0 V0 U1 V1      (DIGITS lines, units digit first)
"""
import argparse

import numpy as np

f32 = np.float32
INSET = f32(0.5)
# cell u, cell v, origin u, origin v of each digit style
STYLES = [(16.0, 24.0, 0.0, 0.0), (12.0, 16.0, 0.0, 48.0), (20.0, 28.0, 128.0, 0.0), (10.0, 14.0, 128.0, 56.0)]
# value, flags (bit 0 left-aligned), style, x, y, advance, height
CASES = [
    (0, 0, 0, 100.0, 20.0, 16.0, 24.0),
    (9, 1, 1, 10.0, 5.5, 12.0, 16.0),
    (10, 0, 2, 300.25, 40.0, 20.0, 28.0),
    (-5, 1, 0, 50.0, 0.0, 16.0, 24.0),
    (1234567, 0, 3, 640.0, 100.0, 10.5, 14.0),
    (70, 3, 1, -20.0, 7.0, 12.0, 16.0),
    (987, 5, 2, 0.1, 0.3, 9.75, 13.0),
]


def number(value, flags, style, x, y, advance, height):
    cell_u, cell_v, origin_u, origin_v = (f32(v) for v in STYLES[style])
    x, y, advance, height = f32(x), f32(y), f32(advance), f32(height)
    v = max(value, 0)
    count = len(str(v))
    if flags & 1:
        edge = f32(x + f32(count - 1) * advance)
        far = f32(x + f32(count) * advance)
    else:
        edge = f32(x - advance)
        far = f32(x - f32(count) * advance)
    rects = []
    for _ in range(count):
        d = v % 10
        u = f32(origin_u + f32(d % 5) * cell_u)
        w = f32(origin_v + f32(d // 5) * cell_v)
        rects.append((edge, y, f32(edge + advance), f32(y + height), u, w, f32(u + f32(cell_u - INSET)),
                      f32(w + f32(cell_v - INSET))))
        edge = f32(edge - advance)
        v //= 10
    return far, rects


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    with open(args.out, "w") as out:
        for case in CASES:
            far, rects = number(*case)
            value, flags, style, x, y, advance, height = case
            out.write(f"case {value} {flags} {style} {x!r} {y!r} {advance!r} {height!r} {float(far)!r} {len(rects)}\n")
            for r in rects:
                out.write("rect " + " ".join(repr(float(c)) for c in r) + "\n")


if __name__ == "__main__":
    main()
