#!/usr/bin/env python3
"""Writes the counts timeline D hands its streak spawner on its first call
after srand(SEED), worked out apart from the timeline code.

The C runtime's generator is the spark burst reference's transcription:
seed = seed x 214013 + 2531011 (mod 2^32), each draw (seed >> 16) & 0x7FFF.
Each of the three streak bursts draws its count, draw mod 3 + 1, just before
its spawner is called; the test's stand-in spawner then takes DRAWS draws of
its own, as a real spawner would, so the counts come from every (DRAWS + 1)-th
draw.

Lines of the output: SEED DRAWS COUNT1 COUNT2 COUNT3 NEXT, with NEXT the
generator's draw after the call.
"""
import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the generator leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core"))
from make_math_reference import Rand  # noqa: E402

BURSTS = 3
# (seed, the stand-in spawner's own draws per call)
RUNS = [(1, 0), (1, 1), (12345, 2), (0xDEADBEEF, 1), (7, 3)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = []
    for seed, draws in RUNS:
        rng = Rand(seed)
        counts = []
        for _ in range(BURSTS):
            counts.append(rng() % 3 + 1)
            for _ in range(draws):
                rng()
        lines.append(" ".join(str(w) for w in [seed, draws, *counts, rng()]))
    with open(out, "w") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
