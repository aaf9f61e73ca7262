#!/usr/bin/env python3
"""Writes a synthetic model and motion set, and the model-space world matrices
of its nodes after motion playback, computed independently with numpy in
double precision from the rules of motion playback: key search, rotation keys
as Euler angles, normalised linear quaternion blends, linear or held vector
keys (the quaternion blend of two keys is not normalised, as the core's
blend into a record is not; the pose normalises it), the blend back to the first keys past the last frame of a looping clip,
the height adjustment of the base node, and world = pose x translate x parent.

Lines of the output (values are single-precision numbers):
  node NAME PARENT rx ry rz rw tx ty tz sx sy sz
  track NAME
  clip FLAGS HEIGHT_ID FRAMES
  rot CLIP TRACK TIME ax ay az
  pos CLIP TRACK INTERPOLATION TIME x y z
  scl CLIP TRACK INTERPOLATION TIME x y z
  case NAME CLIP LOOP HEIGHT_MODE FACTOR COUNT t1 .. tCOUNT
  world NODE m0 .. m15      (the world matrices of the case above)
"""
import argparse
import math

import numpy as np

ANGLE_UNIT = 2.0 * math.pi / 65536.0


def f32(value):
    return float(np.float32(value))


# Nodes in depth-first pre-order: name, parent, Euler angle units, translation, scale.
NODES = [
    ("c01_Hips", -1, (1200, -3000, 500), (0.0, 1.0, 0.0), (1.0, 1.0, 1.0)),
    ("c01_Spine", 0, (-800, 0, 2500), (0.0, 0.5, 0.1), (1.0, 1.0, 1.0)),
    ("c01_Head", 1, (0, 4000, 0), (0.0, 0.75, 0.0), (1.0, 1.0, 1.0)),
    ("c01_ArmL", 1, (9000, 0, -7000), (0.4, 0.6, 0.0), (1.0, 1.0, 1.0)),
    ("c01_HandL", 3, (0, -5000, 3000), (0.5, 0.0, 0.0), (1.0, 1.0, 1.0)),
    ("c01_LegL", 0, (16384, 0, 0), (0.2, -0.1, 0.0), (1.0, 1.0, 1.0)),
    ("c01_Tail", 0, (0, 0, -9000), (0.0, 0.2, -0.3), (1.0, 1.0, 1.0)),
]
TRACKS = ["Hips", "Spine", "Head", "ArmL", "HandL", "LegL"]

# Clips: flags, height id, frames; per track (rotation keys, translation keys, scale keys, interpolation).
CLIPS = [
    (0x11, 0, 60, {
        0: ([(0, 0, 0, 0), (20, 3000, -2000, 1000), (40, -4000, 6000, 0), (59, 1000, 0, -2000)],
            [(0, 0.0, 0.0, 0.0), (30, 0.3, 0.25, -0.1), (59, 1.0, -0.2, 0.5)], [], 0),
        1: ([(0, 0, 0, 0), (30, 8000, 0, 0), (59, 0, 0, 8000)], [], [(0, 1.0, 1.0, 1.0), (59, 2.0, 1.0, 0.5)], 0),
        2: ([(0, 30000, 0, 0), (59, -30000, 0, 0)], [], [], 0),
        3: ([(0, 0, 0, 0), (10, 0, 12000, 0), (35, 0, -12000, 4000), (59, 0, 0, 0)], [], [], 0),
        5: ([(0, -16000, 0, 0), (59, 16000, 0, 0)], [(0, 0.0, 0.0, 0.0), (59, 0.0, 0.4, 0.0)], [], 0),
    }),
    (0x1, -1, 30, {
        0: ([(0, 0, 0, 0), (29, 0, 16384, 0)], [(0, 0.5, 0.0, 0.0), (10, 0.0, 0.5, 0.0), (29, 0.0, 0.0, 0.5)], [], 2),
        4: ([(0, 2000, 2000, 2000), (29, -2000, 0, 2000)], [], [], 0),
    }),
]

# Cases: name, clip, loop, height mode, height factor, times evaluated in order on a fresh instance.
CASES = [
    ("Rest", 0, 0, 0, 1.0, [0.0]),
    ("BetweenKeys", 0, 0, 0, 1.0, [13.5]),
    ("SteppingForward", 0, 0, 0, 1.0, [1.0, 2.0, 21.0, 22.5, 41.0, 58.5]),
    ("LastFrame", 0, 0, 0, 1.0, [59.0]),
    ("WrapBlend", 0, -1, 0, 1.0, [59.25]),
    ("HoldPastLastFrame", 0, 0, 0, 1.0, [59.25]),
    ("WrapKeepsXZ", 0, -1, 1, 1.0, [59.75]),
    ("WrapKeepsY", 0, -1, 2, 1.0, [59.75]),
    ("PlainHeight", 0, 0, 4, 0.9, [30.0]),
    ("TiltedHeight", 0, 0, 8, 0.9, [13.5]),
    ("HeldTranslation", 1, 0, 0, 1.0, [10.0, 15.5]),
    ("SecondClipBetweenKeys", 1, 0, 0, 1.0, [4.25]),
]


def quat_from_units(ax, ay, az):
    x, y, z = (float(np.float32(np.float32(a) * np.float32(ANGLE_UNIT))) for a in (ax, ay, az))
    cx, sx = math.cos(x / 2), math.sin(x / 2)
    cy, sy = math.cos(y / 2), math.sin(y / 2)
    cz, sz = math.cos(z / 2), math.sin(z / 2)
    return np.array([sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
                     cx * cy * sz - sx * sy * cz, cx * cy * cz + sx * sy * sz])


def normalise(q):
    return q / np.linalg.norm(q)


def nlerp(q0, q1, t):
    """The shorter-arc linear blend; like the core's blend into a record, it is not normalised."""
    if np.dot(q0, q1) < 0:
        q1 = -q1
    return q0 * (1 - t) + q1 * t


def product(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return np.array([aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                     aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz])


def rotation_rows(q):
    """Rows of the rotation of q for row vectors: row i is the image of axis i."""
    x, y, z, w = q
    s = 2.0 / np.dot(q, q)
    return np.array([
        [1 - s * (y * y + z * z), s * (x * y + w * z), s * (x * z - w * y)],
        [s * (x * y - w * z), 1 - s * (x * x + z * z), s * (y * z + w * x)],
        [s * (x * z + w * y), s * (y * z - w * x), 1 - s * (x * x + y * y)],
    ])


def rest_rotation(node):
    return quat_from_units(*NODES[node][2])


def last_key_at_or_before(times, t):
    k = 0
    for i, kt in enumerate(times):
        if kt <= t:
            k = i
    return k


class Player:
    """One player's node states (rotation, translation, scale) and evaluated time."""

    def __init__(self):
        self.rot = [rest_rotation(i) for i in range(len(NODES))]
        self.pos = [np.zeros(3) for _ in NODES]
        self.scl = [np.ones(3) for _ in NODES]
        self.evaluated = None

    def evaluate(self, clip_index, t, loop, height_mode, factor):
        if t == self.evaluated:
            return
        flags, height_id, frames, tracks = CLIPS[clip_index]
        at_end = not (frames - 1.0 > t)
        for node, (name, _, _, _, scale) in enumerate(NODES):
            track = next((k for k, track_name in enumerate(TRACKS) if name.endswith("_" + track_name)), None)
            if track is None or track not in tracks:
                self.rot[node] = rest_rotation(node)
                self.pos[node] = np.zeros(3)
                self.scl[node] = np.array(scale, dtype=float)
                continue
            rot_keys, pos_keys, scl_keys, interp = tracks[track]
            self.rot[node] = self.rotation(rot_keys, t, at_end, loop) if rot_keys else rest_rotation(node)
            if pos_keys:
                self.pos[node] = self.vector(pos_keys, t, at_end, loop, interp, self.pos[node], height_mode)
            else:
                self.pos[node] = np.zeros(3)
            if scl_keys and (flags & 0x10):
                self.scl[node] = self.vector(scl_keys, t, at_end, 0, interp, self.scl[node], 0)
            else:
                self.scl[node] = np.array(scale, dtype=float)
        self.evaluated = t
        if height_id >= 0 and height_mode & (4 | 8):
            self.adjust_height(0, height_mode, factor)

    @staticmethod
    def rotation(keys, t, at_end, loop):
        frac = t - math.trunc(t)
        if at_end:
            q = quat_from_units(*keys[-1][1:])
            return nlerp(q, quat_from_units(*keys[0][1:]), frac) if frac > 0 and loop == -1 else q
        times = [k[0] for k in keys]
        k = 0 if t < 1.0 else last_key_at_or_before(times, t)
        q = quat_from_units(*keys[k][1:])
        if times[k] != t and k != len(keys) - 1:
            w = (t - times[k]) / (times[k + 1] - times[k])
            q = nlerp(q, quat_from_units(*keys[k + 1][1:]), w)
        return q

    @staticmethod
    def vector(keys, t, at_end, loop, interp, current, height_mode):
        frac = t - math.trunc(t)
        if at_end:
            v = np.array(keys[-1][1:], dtype=float)
            if frac > 0 and loop == -1:
                target = np.array(keys[0][1:], dtype=float)
                if height_mode & 1:
                    target[0], target[2] = v[0], v[2]
                if height_mode & 2:
                    target[1] = v[1]
                v = v * (1 - frac) + target * frac
            return v
        times = [k[0] for k in keys]
        k = 0 if t < 1.0 else last_key_at_or_before(times, t)
        if times[k] == t or k == len(keys) - 1:
            return np.array(keys[k][1:], dtype=float)
        if interp > 1:
            return current
        w = (t - times[k]) / (times[k + 1] - times[k])
        return np.array(keys[k][1:], dtype=float) * (1 - w) + np.array(keys[k + 1][1:], dtype=float) * w

    def adjust_height(self, node, height_mode, factor):
        if height_mode & 8:
            q = self.rot[node]
            conjugate = np.array([-q[0], -q[1], -q[2], q[3]])
            upright = abs(product(product(q, np.array([0.0, 1.0, 0.0, 1.0])), conjugate)[1])
            self.pos[node][1] *= 1 - upright * (1 - factor)
        elif height_mode & 4:
            self.pos[node][1] *= factor


def world_matrices(player):
    worlds = []
    for node, (_, parent, _, translation, _) in enumerate(NODES):
        pose = np.identity(4)
        pose[:3, :3] = rotation_rows(normalise(player.rot[node]))
        pose[3, :3] = player.pos[node]
        move = np.identity(4)
        move[3, :3] = translation
        parent_world = worlds[parent] if parent >= 0 else np.identity(4)
        worlds.append(pose @ move @ parent_world)
    return worlds


def text(values):
    return " ".join("%.9g" % f32(v) for v in values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = []
    for name, parent, angles, translation, scale in NODES:
        q = quat_from_units(*angles)
        lines.append("node %s %d %s" % (name, parent, text(list(q) + list(translation) + list(scale))))
    for name in TRACKS:
        lines.append("track " + name)
    for c, (flags, height_id, frames, tracks) in enumerate(CLIPS):
        lines.append("clip %d %d %d" % (flags, height_id, frames))
        for track, (rot_keys, pos_keys, scl_keys, interp) in sorted(tracks.items()):
            for key in rot_keys:
                lines.append("rot %d %d %d %d %d %d" % ((c, track) + key))
            for kind, keys in (("pos", pos_keys), ("scl", scl_keys)):
                for key in keys:
                    lines.append("%s %d %d %d %d %s" % (kind, c, track, interp, key[0], text(key[1:])))
    for name, clip, loop, height_mode, factor, times in CASES:
        player = Player()
        for t in times:
            player.evaluate(clip, t, loop, height_mode, factor)
        lines.append("case %s %d %d %d %s %d %s" % (name, clip, loop, height_mode, text([factor]), len(times),
                                                   text(times)))
        for node, matrix in enumerate(world_matrices(player)):
            lines.append("world %d %s" % (node, text(matrix.flatten())))
    with open(out, "w") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
