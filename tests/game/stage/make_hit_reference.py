#!/usr/bin/env python3
"""Writes the stage hit tests' answers for a table of probes and segments,
computed with numpy in single precision: every step rounded to float32, and
the vector services' fused sums (dot: y*y, then z, then x; length squared: y*y,
then x, then z; each cross component a*b - c*d with one rounding) formed in
float64 and rounded once, then to float32.

Lines of the output: TEST SHAPE-INPUTS... -- QUERY-INPUTS... -- HIT [CONTACT NORMAL]
with every number written by repr; TEST is one of sphere_point, capsule_point,
cone_point, triangle_point, sphere_segment, cylinder_segment, cone_segment,
triangle_segment.
"""
import argparse

import numpy as np

f = np.float32
TOLERANCE = f(1.0 / 1024.0)
ONE, MINUS_ONE, ZERO = f(1.0), f(-1.0), f(0.0)
LINEAR, DISC, ROOT = f(2.0), f(4.0), f(-0.5)


def fma(a, b, c):
    return f(np.float64(a) * np.float64(b) + np.float64(c))


def sub(a, b):
    return [f(a[i] - b[i]) for i in range(3)]


def add(a, b):
    return [f(a[i] + b[i]) for i in range(3)]


def scale(a, s):
    return [f(a[i] * s) for i in range(3)]


def dot(a, b):
    return fma(a[0], b[0], fma(a[2], b[2], f(a[1] * b[1])))


def lensq(v):
    return fma(v[2], v[2], fma(v[0], v[0], f(v[1] * v[1])))


def length(v):
    return f(np.sqrt(lensq(v)))


def cross(a, b):
    return [fma(a[1], b[2], -f(a[2] * b[1])), fma(a[2], b[0], -f(a[0] * b[2])), fma(a[0], b[1], -f(a[1] * b[0]))]


def normalized(v):
    n = length(v)
    if n == 0:
        return v
    r = f(ONE / n)
    return scale(v, r)


def between(a, b, q):
    return (not q < a and not q > b) if a < b else (not q < b and not q > a)


def sphere_point(c, radius, reach, p, preach):
    d = sub(p, c)
    if lensq(d) > f(preach + reach):
        return None
    n = normalized(d)
    return add(c, scale(n, radius)), n


def capsule_point(a, b, clen, radius, p, pradius):
    axis = sub(b, a)
    q = add(a, scale(axis, f(dot(sub(p, a), axis) / f(clen * clen))))
    if f(pradius + radius) < length(sub(q, p)):
        return None
    if not all(between(a[i], b[i], q[i]) for i in range(3)):
        return None
    n = normalized(sub(p, q))
    return add(q, scale(n, radius)), n


def cone_point(base, apex, height, radius, p, pradius):
    if apex[1] < p[1] or base[1] > p[1]:
        return None
    depth = f(apex[1] - p[1])
    r = f(f(radius / height) * depth)
    h = [f(p[0] - apex[0]), ZERO, f(p[2] - apex[2])]
    if f(pradius + r) < length(h):
        return None
    n = normalized(h)
    contact = add(base, scale(n, r))
    contact[1] = f(height - depth)  # the kept formula: a height above the base
    return contact, n


def inside(v0, v1, v2, q):
    c = length(cross(sub(v1, v0), sub(v2, v1)))
    total = f(f(length(cross(sub(v0, q), sub(v1, q))) + length(cross(sub(v1, q), sub(v2, q)))) +
              length(cross(sub(v2, q), sub(v0, q))))
    return not total > f(c + TOLERANCE)


def triangle_point(v0, v1, v2, n, p, pradius):
    s = f(f(dot(n, p) - dot(n, v0)) / length(n))
    if abs(s) > pradius:
        return None
    q = sub(p, scale(n, s))
    if not inside(v0, v1, v2, q):
        return None
    return q, n


def root_rule(a, b, c, lim):
    disc = f(f(b * b) - f(DISC * f(a * c)))
    if disc < 0:
        return None
    sign = ONE if b >= 0 else MINUS_ONE
    q = f(ROOT * f(b + f(sign * f(np.sqrt(disc)))))
    r1, r2 = f(q / a), f(c / q)
    s, g = (r1, r2) if not abs(r2) < abs(r1) else (r2, r1)
    if (s >= 0) == (g >= 0):
        return None if abs(s) > lim else s  # the kept rule: also two roots behind the start
    return s if s < 0 else g


def sphere_segment(c, reach, s, e):
    d = sub(e, s)
    lim = length(d)
    d = normalized(d)
    m = sub(s, c)
    t = root_rule(dot(d, d), f(LINEAR * dot(d, m)), f(lensq(m) - reach), lim)
    if t is None:
        return None
    at = add(s, scale(d, t))
    return at, normalized(sub(at, c))


def cylinder_segment(a, b, reach, s, e):
    if a[1] > max(s[1], e[1]) or b[1] < min(s[1], e[1]):
        return None
    d = sub([e[0], ZERO, e[2]], [s[0], ZERO, s[2]])
    lim = length(d)
    d = normalized(d)
    mx, mz = f(s[0] - a[0]), f(s[2] - a[2])
    qa = f(f(d[0] * d[0]) + f(d[2] * d[2]))
    qb = f(LINEAR * f(f(d[0] * mx) + f(d[2] * mz)))
    qc = f(f(f(mx * mx) + f(mz * mz)) - reach)
    t = root_rule(qa, qb, qc, lim)
    if t is None:
        return None
    at = add(s, scale(sub(e, s), f(t / lim)))
    n = sub(at, a)
    n[1] = ZERO
    return at, normalized(n)


def cone_segment(base, apex, height, radius, s, e):
    if base[1] > max(s[1], e[1]) or f(base[1] + height) < min(s[1], e[1]):
        return None
    k = f(radius / height)
    d = sub(e, s)
    lim = length(d)
    d = normalized(d)
    mx, mz = f(s[0] - apex[0]), f(s[2] - apex[2])
    kk = f(k * k)
    qa = f(f(f(d[0] * d[0]) + f(d[2] * d[2])) + f(kk * f(d[1] * d[1])))
    qb = f(LINEAR * f(f(f(d[0] * mx) + f(d[2] * mz)) + f(kk * f(d[1] * s[1]))))
    qc = f(f(f(mx * mx) + f(mz * mz)) + f(kk * f(f(s[1] * s[1]) - f(apex[1] * apex[1]))))
    t = root_rule(qa, qb, qc, lim)  # the kept coefficients, with absolute heights
    if t is None:
        return None
    at = add(s, scale(d, t))
    return at, normalized(sub(at, [base[0], at[1], base[2]]))


def triangle_segment(v0, v1, v2, n, s, e):
    d = sub(e, s)
    along = dot(d, n)
    if -TOLERANCE < along < TOLERANCE:
        return None
    lim = length(d)
    d = normalized(d)
    t = f(-f(dot(n, s) - dot(n, v0)) / dot(n, d))
    if t > lim or t < 0:
        return None
    p = add(s, scale(d, t))
    if not inside(v0, v1, v2, p):
        return None
    return p, n


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    v = lambda *xs: [f(x) for x in xs]
    sphere = (v(30, 10, 0), f(4), f(16))
    capsule = (v(-30, 0, 0), v(-30, 20, 0), f(20), f(3), f(9))
    cone = (v(0, 0, 40), v(0, 20, 40), f(20), f(10))
    tri = (v(-100, 5, -100), v(100, 5, -100), v(100, 5, 100), v(0, 1, 0))
    lines = []

    def emit(name, shape, query, answer):
        words = [name] + [repr(float(x)) for x in shape] + ["--"] + [repr(float(x)) for x in query] + ["--"]
        if answer is None:
            words.append("0")
        else:
            words.append("1")
            words += [repr(float(x)) for x in answer[0] + answer[1]]
        lines.append(" ".join(words))

    flat = lambda *parts: [x for p in parts for x in (p if isinstance(p, list) else [p])]
    for p, r in [(v(33, 10, 0), 1), (v(36, 10, 0), 1), (v(30, 10, 0), 1), (v(31.5, 12, -1), 0.5)]:
        emit("sphere_point", flat(*sphere), flat(p, f(r)), sphere_point(sphere[0], sphere[1], sphere[2], p, f(r * r)))
    for p, r in [(v(-28, 10, 0), 1), (v(-28, 25, 0), 1), (v(-34.5, 5, 1), 1), (v(-33, 19.5, 0.5), 0.25)]:
        emit("capsule_point", flat(*capsule), flat(p, f(r)), capsule_point(capsule[0], capsule[1], capsule[2],
                                                                           capsule[3], p, f(r)))
    for p, r in [(v(4, 10, 40), 1), (v(7, 10, 40), 1), (v(0, 21, 40), 1), (v(3, -1, 40), 1), (v(6, 5, 41), 0.5),
                 (v(0.5, 20, 40), 1)]:
        emit("cone_point", flat(*cone), flat(p, f(r)), cone_point(cone[0], cone[1], cone[2], cone[3], p, f(r)))
    for p, r in [(v(50, 6, -50), 2), (v(50, 8, -50), 2), (v(-50, 5.5, 50), 1), (v(0, 4, 0), 1.5)]:
        emit("triangle_point", flat(*tri), flat(p, f(r)), triangle_point(*tri, p, f(r)))
    for s, e in [(v(20, 10, 0), v(40, 10, 0)), (v(30, 10, 0), v(40, 10, 0)), (v(20, 10, 0), v(26, 10, 0)),
                 (v(20, 10, 0), v(25.9, 10, 0)), (v(40, 10, 0), v(50, 10, 0)), (v(20, 9, -3), v(40, 12, 2))]:
        emit("sphere_segment", flat(*sphere), flat(s, e), sphere_segment(sphere[0], sphere[2], s, e))
    for s, e in [(v(-40, 10, 0), v(-20, 10, 0)), (v(-40, 25, 0), v(-20, 25, 0)), (v(-40, -5, 1), v(-20, 15, 1)),
                 (v(-40, 10, 5), v(-20, 10, 5))]:
        emit("cylinder_segment", flat(*capsule), flat(s, e), cylinder_segment(capsule[0], capsule[1], capsule[4], s, e))
    for s, e in [(v(-20, 10, 40), v(20, 10, 40)), (v(-20, -5, 40), v(20, -3, 40)), (v(5, 30, 42), v(5, 2, 42))]:
        emit("cone_segment", flat(*cone), flat(s, e), cone_segment(cone[0], cone[1], cone[2], cone[3], s, e))
    for s, e in [(v(10, 20, 10), v(10, -20, 10)), (v(0, 5, 0), v(10, 5, 0)), (v(10, 5, -50), v(10, -5, -50)),
                 (v(10, 20, 10), v(10, 6, 10)), (v(-60, 30, 80), v(-40, -10, 60))]:
        emit("triangle_segment", flat(*tri), flat(s, e), triangle_segment(*tri, s, e))
    with open(out, "w") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
