#!/usr/bin/env python3
"""Writes tournament brackets built and drawn the way the description builds
and draws them, for drawn sizes, seeds, character flags and player
characters: the match tree (every node's state, entrant slots and links),
the first-round entrants' positions in single precision, the player's slot
and every entrant's character. A pool that runs out leaves the remaining
slots empty.

Lines: SIZE SEED PLAYER FLAGS(25 digits) -- SLOT CHARACTERS(20) -- NODES(20 x
state,a,b,parent,left,right; -1 = none) -- POSITIONS(20 x x,y as float bits)
"""
import argparse
import random
import struct

import numpy as np

f = np.float32

LEG, HALF, ROOT_Y = f(40.0), f(0.5), f(40.0)
SPREAD_8, SPREAD_16, SPREAD_SMALL = f(400.0), f(560.0), f(160.0)
FINAL_XA, FINAL_YA, FINAL_XB, FINAL_YB = f(-160.0), f(80.0), f(240.0), f(160.0)
POOL = [0, 3, 4, 1] + list(range(5, 22))
POOL_INDEX = [0, 3, 3, 1, 2] + list(range(4, 21)) + [-1, -1, 3]
ALWAYS_IN = (1, 10, 11)


class Generator:
    def __init__(self, seed):
        self.seed = seed

    def bits(self):
        for _ in range(32):
            bit = ((self.seed >> 31) ^ (self.seed >> 4)) & 1
            self.seed = ((self.seed << 1) | bit) & 0xFFFFFFFF
        return (self.seed - 1) & 0xFFFFFFFF


def bits_of(value):
    return struct.unpack(">I", struct.pack(">f", float(value)))[0]


def build(size):
    nodes = [dict(state=0, a=0, b=0, parent=-1, left=-1, right=-1) for _ in range(20)]
    positions = [(f(0.0), f(0.0))] * 20

    def subtree(parent, x, y, k, n, s):
        shifted = k - 2 if size == 2 and k >= 8 else k
        node = nodes[k]
        node.update(state=3, parent=parent)
        node["left"], node["right"] = (2 * shifted, 2 * shifted + 1) if n > 0 else (-1, -1)
        d = f(s * HALF)
        ax, ay, bx, by = f(x - d), f(y + LEG), f(x + d), f(y + LEG)
        if n == 0:
            if size == 2:
                e = 2 * k + 4 if k < 8 else 2 * shifted - 20
            else:
                e = 2 * k - (8 * size + 8)
            node["a"], node["b"] = e, e + 1
            positions[e] = (ax, ay)
            positions[e + 1] = (bx, by)
            return
        node["a"], node["b"] = -1, -1
        subtree(k, ax, ay, 2 * shifted, n - 1, d)
        subtree(k, bx, by, 2 * shifted + 1, n - 1, d)

    nodes[0].update(state=1, a=-1, b=-1, parent=-1, left=1, right=-1)
    if size == 0:
        subtree(0, f(0.0), ROOT_Y, 1, 2, SPREAD_8)
    elif size == 1:
        subtree(0, f(0.0), ROOT_Y, 1, 3, SPREAD_16)
    else:
        nodes[1].update(state=3, a=-1, b=-1, parent=0, left=2, right=3)
        subtree(1, FINAL_XA, FINAL_YA, 2, 3, SPREAD_16)
        subtree(1, FINAL_XB, FINAL_YB, 3, 1, SPREAD_SMALL)
    return nodes, positions


def draw(size, generator, flags, player):
    places, count = (8, 16, 16)[size], (8, 16, 20)[size]
    characters = [-1] * 20
    available = [k in ALWAYS_IN or flags[POOL[k]] != 0 for k in range(21)]
    if POOL_INDEX[player] >= 0:
        available[POOL_INDEX[player]] = False
    slot = generator.bits() % places
    characters[slot] = player
    remaining = sum(available)
    for i in range(count):
        if characters[i] != -1:
            continue
        if remaining == 0:
            break
        pick = generator.bits() % remaining
        chosen = [k for k in range(21) if available[k]][pick]
        if chosen == 3:
            if flags[24]:
                character = (1, 2, 24)[generator.bits() % 3]
            elif flags[2]:
                character = (1, 2)[generator.bits() & 1]
            else:
                character = 1
        else:
            character = POOL[chosen]
        characters[i] = character
        available[chosen] = False
        remaining -= 1
    return slot, characters


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    rng = random.Random(17)
    lines = []
    for case in range(90):
        size = case % 3
        seed = rng.getrandbits(32) or 1
        if case % 10 == 9:  # a small pool: the draw runs out
            flags = [0] * 25
        else:
            flags = [1 if rng.random() < 0.85 else 0 for _ in range(25)]
        player = rng.randrange(25)
        nodes, positions = build(size)
        slot, characters = draw(size, Generator(seed), flags, player)
        node_text = " ".join("{state},{a},{b},{parent},{left},{right}".format(**n) for n in nodes)
        position_text = " ".join(f"{bits_of(x):08x},{bits_of(y):08x}" for x, y in positions)
        lines.append(f"{size} {seed} {player} {''.join(map(str, flags))} -- {slot} "
                     f"{' '.join(map(str, characters))} -- {node_text} -- {position_text}")
    with open(args.out, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
