#!/usr/bin/env python3
"""Writes where the top menu's carousel items stand, evaluated from the ring
formulas in single precision: sine and cosine in double precision of the
single argument, rounded to single; every product, sum and quotient rounded;
each step written a x b + c (or c - a x b) rounded once, at its end.

The ring: depth offset D 480, start radius 900, ring radius R 150, ring tilt
0.35, view tilt 0.1, approach step 0.05 a frame, full turn 6.2831855; the ring
stands about (320, 300). Values are written as the bits of single floats.

Lines:
  PLACE n slot -- x y z scale shade          (an item at its slot's angle)
  APPROACH n slot frame -- x y z scale       (flying in over 20 frames)
  TURN n from to direction frame -- angle x y z scale   (the first turn of
      15 frames after the items flew in: the flight leaves each item near,
      not at, its slot's angle; a turn ends at it)
"""
import argparse
import struct

import numpy as np

f = np.float32
DEPTH, START_RADIUS, RADIUS = f(480.0), f(900.0), f(150.0)
RING_TILT, VIEW_TILT, STEP, TURN = f(0.35), f(0.1), f(0.05), f(6.2831855)
CENTRE_X, CENTRE_Y = f(320.0), f(300.0)
APPROACH_FRAMES, TURN_FRAMES = 20, 15


def bits(value):
    return "%08x" % struct.unpack(">I", struct.pack(">f", float(value)))[0]


def sin(a):
    return f(np.sin(np.float64(a)))


def cos(a):
    return f(np.cos(np.float64(a)))


def fused(p, q, r):
    """p x q + r rounded once (the product of two singles is exact in double)."""
    return f(np.float64(p) * np.float64(q) + np.float64(r))


def slot_angle(slot, n):
    return f(f(slot) * TURN) / f(n)


def place(r, tilt, angle):
    a = r * sin(angle)
    b = r * cos(angle)
    ring_sin = RADIUS * sin(RING_TILT)
    u = fused(-b, sin(tilt), ring_sin)
    z = (fused(u, cos(VIEW_TILT), a * sin(VIEW_TILT)) + DEPTH) + (-ring_sin)
    scale = (DEPTH - ring_sin) / z
    x = fused(fused(-u, sin(VIEW_TILT), a * cos(VIEW_TILT)), scale, CENTRE_X)
    y = fused(scale * b, cos(tilt), CENTRE_Y - RADIUS * cos(RING_TILT))
    if angle == f(0.0):
        scale = f(1.0)
    shade = scale if scale < f(1.0) else f(1.0)
    return x, y, z, scale, shade


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = []
    for n in (6, 7):
        for slot in range(n):
            x, y, z, scale, shade = place(RADIUS, RING_TILT, slot_angle(slot, n))
            out.append(f"PLACE {n} {slot} -- {bits(x)} {bits(y)} {bits(z)} {bits(scale)} {bits(shade)}")
        landed = {}
        for slot in range(n):
            r, tilt = START_RADIUS, f(0.0)
            angle = fused(-f(APPROACH_FRAMES), STEP, slot_angle(slot, n))
            for frame in range(1, APPROACH_FRAMES + 1):
                k = f(1.0) / f(APPROACH_FRAMES - frame + 1)
                r = fused(RADIUS - r, k, r)
                tilt = fused(RING_TILT - tilt, k, tilt)
                angle = angle + STEP
                if frame == APPROACH_FRAMES:
                    r, tilt = RADIUS, RING_TILT
                x, y, z, scale, _ = place(r, tilt, angle)
                out.append(f"APPROACH {n} {slot} {frame} -- {bits(x)} {bits(y)} {bits(z)} {bits(scale)}")
            landed[slot] = angle
        for start, goal, direction in ((n - 1, 0, 1), (0, 1, 1), (0, n - 1, -1), (1, 0, -1)):
            angle = landed[start]
            for frame in range(1, TURN_FRAMES + 1):
                k = f(1.0) / f(TURN_FRAMES - frame + 1)
                target = slot_angle(goal, n)
                if goal == 0 and direction > 0:
                    target = TURN
                elif goal == n - 1 and direction < 0:
                    target = slot_angle(goal, n) - TURN
                angle = fused(target - angle, k, angle)
                if frame == TURN_FRAMES:
                    angle = slot_angle(goal, n)
                x, y, z, scale, _ = place(RADIUS, RING_TILT, angle)
                out.append(f"TURN {n} {start} {goal} {direction} {frame} -- "
                           f"{bits(angle)} {bits(x)} {bits(y)} {bits(z)} {bits(scale)}")
    with open(parser.parse_args().out, "w") as file:
        file.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
