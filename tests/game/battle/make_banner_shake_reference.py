#!/usr/bin/env python3
"""Writes the HUD shake's portrait offsets for a seeded C runtime generator:
seed = seed x 214013 + 2531011 (mod 2^32), a draw is (seed >> 16) & 0x7FFF;
each frame draws twice, x first, and moves the portrait from its home by
draw mod 5 - 2 in x, then in y.

Lines of the output:
  shake SEED FRAME DX DY
"""
import argparse

SEEDS = [1, 12345, 0xDEADBEEF]
FRAMES = 6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = []
    for seed in SEEDS:
        state = seed

        def draw():
            nonlocal state
            state = (state * 214013 + 2531011) & 0xFFFFFFFF
            return (state >> 16) & 0x7FFF

        for frame in range(FRAMES):
            dx = draw() % 5 - 2
            dy = draw() % 5 - 2
            lines.append(f"shake {seed} {frame} {dx} {dy}")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
