#!/usr/bin/env python3
"""Writes the choices of the computer opponent's think step for runs of
decisions from a set generator seed, worked out apart from the game code.

The generator is the game's shift register: each bit drawn shifts the
32-bit register left by one and feeds in bit 31 XOR bit 4; a draw of 32
bits answers the new register minus 1. roll(n) is that answer mod n.

The situation is neutral (both fighters in state 0, no attack, no hit,
nothing facing away, the opponent at full health), so only the level's
percentages of the distance band and row 0's factors weigh the six
candidates, with these adjustments: candidate 4 takes the full-charge
factor (the fighter's energy, 50 of 100, is not below 40 percent); in band
2 candidate 5 keeps ACT_FAR_PERCENT percent; after a decision for action 9,
candidates 1 and 5 take the held-jump factors. weight = (percent * p) >> 8;
x = roll(total) picks the first candidate whose running sum exceeds x.
The second stage turns the choice into an action state and a hold of
base + roll(range), drawn after the choice.

Lines of the output:
  SEED DISTANCE NEXT -- (CHOICE ACTION HOLD) per decision
with NEXT the generator's draw after the run.
"""
import argparse

MASK = 0xFFFFFFFF

PERCENT = [[10, 20, 30, 15, 25, 40], [5, 35, 20, 10, 30, 0], [0, 10, 50, 20, 15, 5]]
FACTOR_ROW0 = [256, 300, 200, 256, 128, 512]
CHARGE_FULL = 384
GUARD_HELD9 = 192
ACT_HELD9 = 320
ACT_FAR_PERCENT = 60
HOLD_GUARD = (10, 7)
HOLD_FAR_JUMP = (20, 9)
MID_JUMP_PERCENT = 45
HOLD_MID_JUMP = (15, 4)
HOLD_MID_STEP = (8, 3)
NEAR_JUMP, NEAR_DASH, NEAR_STEP = 20, 30, 25
HOLD_NEAR_JUMP = (12, 6)
HOLD_NEAR_STEP = (6, 5)
HOLD_CHARGE = (30, 11)
NEAR_BOUND, FAR_BOUND = 100, 200


class Register:
    def __init__(self, seed):
        self.seed = seed

    def bits32(self):
        s = self.seed
        for _ in range(32):
            bit = ((s >> 31) ^ (s >> 4)) & 1
            s = ((s << 1) | bit) & MASK
        self.seed = s
        return (s - 1) & MASK

    def roll(self, n):
        return self.bits32() % n


def band_of(d):
    if d < NEAR_BOUND:
        return 0
    if d < FAR_BOUND:
        return 1
    return 2


def apply(p, factor):
    return ((p * factor) & MASK) >> 8


def decide(reg, d, previous_action):
    band = band_of(d)
    weights = []
    for i in range(6):
        p = FACTOR_ROW0[i]
        if i == 1 and previous_action == 9:
            p = apply(p, GUARD_HELD9)
        if i == 4:
            p = apply(p, CHARGE_FULL)
        if i == 5:
            if previous_action == 9:
                p = apply(p, ACT_HELD9)
            if band == 2:
                p = p * ACT_FAR_PERCENT // 100
        weights.append((PERCENT[band][i] * p) >> 8)
    total = sum(weights)
    choice = 0
    if total:
        x = reg.roll(total)
        running = 0
        for i, w in enumerate(weights):
            running += w
            if x < running:
                choice = i
                break

    def hold(pair):
        return pair[0] + reg.roll(pair[1])

    if choice == 1:
        return choice, 1, hold(HOLD_GUARD)
    if choice == 2:
        if band == 2:
            return choice, 9, hold(HOLD_FAR_JUMP)
        p = reg.roll(100)
        if band == 1:
            if p < MID_JUMP_PERCENT:
                return choice, 9, hold(HOLD_MID_JUMP)
            return choice, 2, hold(HOLD_MID_STEP)
        if p < NEAR_JUMP:
            return choice, 9, hold(HOLD_NEAR_JUMP)
        if p < NEAR_JUMP + NEAR_DASH:
            return choice, 5, 0
        if p < NEAR_JUMP + NEAR_DASH + NEAR_STEP:
            return choice, 2, hold(HOLD_NEAR_STEP)
        return choice, 6, 0
    if choice == 3:
        return choice, 7 + (reg.bits32() & 1), 0
    if choice == 4:
        return choice, 4, hold(HOLD_CHARGE)
    return choice, 0, 0


RUNS = [
    (0x2545F491, 50, 12),
    (0x12345678, 150, 12),
    (0xCAFEF00D, 250, 12),
    (0x00000001, 99, 8),
    (0x89ABCDEF, 200, 8),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = []
    for seed, distance, decisions in RUNS:
        reg = Register(seed)
        previous = 0
        results = []
        for _ in range(decisions):
            choice, action, hold = decide(reg, distance, previous)
            previous = action
            results += [choice, action, hold]
        words = [seed, distance, reg.bits32(), "--"] + results
        lines.append(" ".join(str(w) for w in words))
    with open(out, "w") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
