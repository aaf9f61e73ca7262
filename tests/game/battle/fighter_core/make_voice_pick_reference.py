#!/usr/bin/env python3
"""Writes the voices a fighter plays for runs of requests of one category
after srand(SEED), worked out apart from the fighter code.

The C runtime's generator is the spark burst reference's transcription:
seed = seed x 214013 + 2531011 (mod 2^32), each draw (seed >> 16) & 0x7FFF.
A chance roll takes one draw r and plays when
r - 100 (r / 100) + 1 is not above the chance. Category 400 plays nothing and
draws nothing; 600 and above plays itself with chance 60, 300 to 599 with
chance 30, below 100 always. A category of 100 to 299 takes its voice entry
(FIRST, COUNT, CHANCE): a chance below 100 is rolled first, then a second draw
picks FIRST + draw mod COUNT. Each voice played moves the player's request
word one step through the sixteen words 0x12000000 + 16 PLAYER to
0x12000000 + 16 PLAYER + 15, back to the first after the last; a run starts
at the first.

Lines of the output:
  SEED PLAYER CATEGORY FIRST COUNT CHANCE NEXT -- (SOUND REQUEST) per request
with SOUND -1 for a request that plays nothing, REQUEST the request word
after it, and NEXT the generator's draw after the run.
"""
import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the generator leaves no cache in the source folder
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "core"))
from make_math_reference import Rand  # noqa: E402

REQUEST_BASE = 0x12000000
REQUESTS_PER_PLAYER = 16


def roll(rng, chance):
    r = rng()
    return r - 100 * (r // 100) + 1 <= chance


def pick(rng, category, entry):
    """The sound a request plays, or None."""
    if category == 400:
        return None
    if category >= 600:
        return category if roll(rng, 60) else None
    if category >= 300:
        return category if roll(rng, 30) else None
    if category < 100:
        return category
    first, count, chance = entry
    if chance < 100 and not roll(rng, chance):
        return None
    return first + rng() % count


def run(seed, player, category, entry, requests):
    rng = Rand(seed)
    base = REQUEST_BASE + REQUESTS_PER_PLAYER * player
    request = base
    played = []
    for _ in range(requests):
        sound = pick(rng, category, entry)
        if sound is not None:
            request += 1
            if request >= base + REQUESTS_PER_PLAYER:
                request = base
        played.append((-1 if sound is None else sound, request))
    return played, rng()


NO_ENTRY = (0, 0, 0)
# (seed, player, category, (first, count, chance) of a table category, requests)
RUNS = [
    (1234, 0, 150, (500, 5, 70), 12),
    (0xDEADBEEF, 1, 299, (300, 7, 45), 12),
    (5, 0, 120, (42, 1, 100), 3),
    (5, 1, 121, (60, 3, 127), 6),
    (5, 1, 130, (1, 3, 0), 20),
    (99, 0, 650, NO_ENTRY, 8),
    (99, 1, 350, NO_ENTRY, 10),
    (42, 0, 400, NO_ENTRY, 3),
    (7, 0, 77, NO_ENTRY, 20),
    (7, 1, 0, NO_ENTRY, 34),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = []
    for seed, player, category, entry, requests in RUNS:
        played, next_draw = run(seed, player, category, entry, requests)
        words = [seed, player, category, *entry, next_draw, "--"] + [x for pair in played for x in pair]
        lines.append(" ".join(str(w) for w in words))
    with open(out, "w") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
