#!/usr/bin/env python3
"""Writes the effect helpers' answers, computed with numpy in single precision
(every step rounded to float32, fused steps formed exactly and rounded once):

  project VIEW(16) PROJ(16) SCREEN_W SCREEN_H FRAME_W FRAME_H POINT(4) -- OUT(4)
  facing VIEW(16) POSITION(4) AXES -- OUT(16)
  random SEED COUNT BOUNDS(3) BASE(4) ANGLE_SCALE -- OUT(4 x COUNT) NEXT_RAND

Numbers are the hexadecimal bits of single-precision floats, except SCREEN_W,
SCREEN_H, AXES, SEED, COUNT and NEXT_RAND, which are decimal integers. The
vector and quaternion steps come from the game core's reference model.
"""
import argparse
import importlib.util
import math
import pathlib
import random

import numpy as np

_core_path = pathlib.Path(__file__).resolve().parents[1] / "core" / "make_math_reference.py"
_spec = importlib.util.spec_from_file_location("make_math_reference", _core_path)
core = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(core)

f = np.float32
fma, bits = core.fma, core.bits
HALF = f(0.5)
RAND_HALF = 0x3FFF


def transform_point(matrix, point):
    out = [f(0)] * 4
    core.matrix_transform_point(matrix, point, None, out)
    return out


def project(view, proj, screen_w, screen_h, frame_w, frame_h, point):
    p = transform_point(view, point)
    p[1] = -p[1]
    p = transform_point(proj, p)
    iw = f(f(1) / p[3])
    ix, iy = f(screen_w), f(screen_h)
    x = fma(frame_w, HALF, f(f(f(f(f(ix * HALF) * p[0]) * iw) * frame_w) / ix))
    y = fma(frame_h, HALF, f(f(f(f(f(iy * HALF) * p[1]) * iw) * frame_h) / iy))
    return [x, y, p[2], p[3]]


def invert_ortho(m):
    a = list(m)
    a[12:16] = [-v for v in a[12:16]]
    tx, ty, tz = a[12], a[13], a[14]
    row3 = []
    for j in range(3):
        s = f(tx * a[4 * j])
        s = fma(ty, a[4 * j + 1], s)
        row3.append(fma(tz, a[4 * j + 2], s))
    w = fma(tx, a[3], a[15])
    w = fma(ty, a[7], w)
    row3.append(fma(tz, a[11], w))
    a[1], a[4] = a[4], a[1]
    a[2], a[8] = a[8], a[2]
    a[6], a[9] = a[9], a[6]
    a[12:16] = row3
    return a


def facing(view, position, axes):
    camera = list(view)
    for e in (1, 2, 5, 6, 9, 10, 13, 14):
        camera[e] = -camera[e]
    camera = invert_ortho(camera)
    out = [f(1) if e in (0, 5, 10, 15) else f(0) for e in range(16)]
    for bit, elements in ((1, (5, 6, 9, 10)), (2, (0, 2, 8, 10)), (4, (0, 1, 4, 5))):
        if axes & bit:
            for e in elements:
                out[e] = camera[e]
    out[12:16] = position
    return out


def random_vectors(seed, count, bounds, base, angle_scale):
    rand = core.Rand(seed)
    sign = f(1)
    out = []
    for _ in range(count):
        angles = []
        for bound in bounds:
            if rand() > RAND_HALF:
                sign = f(sign * f(-1))
            angle = f(0)
            if bound != 0:
                n = int(bound)  # the bound's integer part, toward zero
                r = rand()
                if n != 0:
                    m = int(math.fmod(r, n))  # C's remainder takes the dividend's sign
                    angle = f(f(f(m) * sign) * angle_scale)
            angles.append(angle)
        q = core.quat_from_euler(*angles)
        rotated = [f(0)] * 4
        core.quat_rotate_vec(base, q, None, rotated)
        out += rotated
    return out, rand()


def orthonormal(rng):
    q = np.linalg.qr(np.array([[rng.uniform(-1, 1) for _ in range(3)] for _ in range(3)]))[0]
    m = [f(0)] * 16
    for i in range(3):
        for j in range(3):
            m[4 * i + j] = f(q[i][j])
    m[12:15] = [f(rng.uniform(-50, 50)) for _ in range(3)]
    m[15] = f(1)
    return m


def words(values):
    return " ".join(f"{bits(v):08X}" for v in values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rng = random.Random(20261218)
    lines = []
    for _ in range(24):
        view = orthonormal(rng)
        proj = [f(rng.uniform(-2, 2)) for _ in range(16)]
        proj[3], proj[7], proj[11], proj[15] = f(0), f(0), f(1), f(rng.uniform(0.5, 2))
        screen_w, screen_h = rng.choice([(640, 480), (1280, 720), (1920, 1080)])
        frame_w, frame_h = f(rng.uniform(320, 1920)), f(rng.uniform(240, 1080))
        point = [f(rng.uniform(-100, 100)) for _ in range(3)] + [f(1)]
        out = project(view, proj, screen_w, screen_h, frame_w, frame_h, point)
        lines.append(f"project {words(view + proj)} {screen_w} {screen_h} {words([frame_w, frame_h] + point)} -- "
                     f"{words(out)}")
    for axes in range(8):
        view = orthonormal(rng)
        position = [f(rng.uniform(-100, 100)) for _ in range(3)] + [f(1)]
        lines.append(f"facing {words(view + position)} {axes} -- {words(facing(view, position, axes))}")
    for _ in range(16):
        seed = rng.randrange(1 << 32)
        count = rng.randrange(1, 5)
        bounds = [f(rng.choice([0.0, 0.5, rng.uniform(1, 4096), -rng.uniform(1, 4096)])) for _ in range(3)]
        base = [f(rng.uniform(-10, 10)) for _ in range(3)] + [f(1)]
        angle_scale = f(1.0 / 1024.0)
        out, next_rand = random_vectors(seed, count, bounds, base, angle_scale)
        lines.append(f"random {seed} {count} {words(bounds + base + [angle_scale])} -- {words(out)} {next_rand}")
    with open(args.out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
