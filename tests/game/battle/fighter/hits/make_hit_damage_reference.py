#!/usr/bin/env python3
"""Writes the outcome of single hits on a fighter's meter, worked out apart
from the fighter code: 32-bit integers for the scaling, float32 for the
defence skills and the meter.

A hit of AMOUNT with option FLAGS on a fighter whose opponent has ATTACK
points and who has DEFENCE points, a running hit count COMBO, a meter HEALTH
of 1000 at most, a gauge ENERGY of 1000 at most with the cost scale SCALE, the
reaction sum 5 and the skills (KIND, P, Q):
- only the fight phase 2 takes damage, and never with flag 0x80 or amount 0;
- a negative amount refills the meter up to its top and wakes a downed fighter;
- a downed fighter takes nothing;
- bias = max(ATTACK - DEFENCE + 100, 0); combo = 100 - 7 max(COMBO - 1, 0),
  1 when that is 0 or less, 100 with flag 0x40; mult = 100, 125 with flag
  0x01, plus 25 with flag 0x02; d = ((AMOUNT bias / 100) combo / 100) mult / 100,
  each division truncated;
- the skills in order, K = 0.01 and v = P K: kind 21 takes damage (1 - v);
  kind 22 pays a = v damage with cost = trunc(Q a K) gauge units: paid is what
  the gauge gave (the cost times 1 + SCALE, or all that was left), and the
  damage drops by (paid / cost) a;
- the damage is the truncation of that (saturating), at least 0; it adds to the
  reaction sum and comes off the meter; a meter at 0 or below keeps the unit 0.5
  with flag 0x04, in battle kind 4, or for player 1 in kinds 6 and 7, and is
  down otherwise.

Lines of the output:
  PHASE KIND PLAYER DOWN HEALTH AMOUNT FLAGS ATTACK DEFENCE COMBO ENERGY SCALE N (KIND P Q) x N --
  DAMAGE HEALTH REACTION DOWN ENERGY EVENTS -- WHAT
where EVENTS are the battle events raised, comma-separated, or "none": 21 for
a strong hit, then 23 with the damage.
with floats written by repr of their float32 value.
"""
import argparse

import numpy as np

f = np.float32
FIGHT = 2
HEALTH_MAX = f(1000.0)
ENERGY_MAX = f(1000.0)
REACTION_START = 5
UNIT = f(0.5)
SKILL_SCALE = f(0.01)
STRONG, EXTRA, NO_KNOCK_OUT, NO_DAMAGE, NO_COMBO_CUT = 0x01, 0x02, 0x04, 0x80, 0x40
REDUCE, PAY = 21, 22


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def to_int32(x):
    if np.isnan(x):
        return -(2**31)
    if x >= 2.0**31:
        return 2**31 - 1
    if x <= -(2.0**31):
        return -(2**31)
    return int(x)


class Fighter:
    def __init__(self, health, energy, scale, down):
        self.health, self.energy, self.scale, self.down = f(health), f(energy), f(scale), down
        self.reaction = REACTION_START

    def spend(self, cost):
        cost = f(cost * f(f(1.0) + self.scale))
        if not cost > self.energy:
            self.energy = f(self.energy - cost)
            return to_int32(cost)
        before, self.energy = self.energy, f(0.0)
        return to_int32(before)

    def skill_defence(self, damage, skills):
        for kind, p, q in skills:
            v = f(f(p) * SKILL_SCALE)
            if kind == REDUCE:
                damage = f(damage * f(f(1.0) - v))
            elif kind == PAY:
                a = f(v * damage)
                cost = to_int32(f(f(f(q) * a) * SKILL_SCALE))
                if cost > 0:
                    ratio = f(f(self.spend(f(cost))) / f(cost))
                    damage = f(damage - f(ratio * a))
        return damage


def apply_hit(c):
    fighter = Fighter(c["health"], c["energy"], c["scale"], c["down"])
    amount, flags = c["amount"], c["flags"]
    damage, events = 0, []
    if c["phase"] == FIGHT and not flags & NO_DAMAGE and amount < 0:
        fighter.health = min(f(fighter.health - f(amount)), HEALTH_MAX)
        fighter.down = False
    elif c["phase"] == FIGHT and not flags & NO_DAMAGE and amount > 0 and not fighter.down:
        bias = max(c["attack"] - c["defence"] + 100, 0)
        combo = 100 - 7 * max(c["combo"] - 1, 0)
        combo = 100 if flags & NO_COMBO_CUT else (1 if combo <= 0 else combo)
        mult = (125 if flags & STRONG else 100) + (25 if flags & EXTRA else 0)
        events += [21] if flags & STRONG else []
        d = trunc_div(trunc_div(trunc_div(amount * bias, 100) * combo, 100) * mult, 100)
        damage = max(to_int32(fighter.skill_defence(f(d), c["skills"])), 0)
        fighter.reaction += damage
        events.append(23)
        fighter.health = f(fighter.health - f(damage))
        if not fighter.health > 0:
            keeps = flags & NO_KNOCK_OUT or c["kind"] == 4 or (c["kind"] in (6, 7) and c["player"] == 1)
            fighter.health = UNIT if keeps else f(0.0)
        fighter.down = not fighter.health > 0
    return damage, fighter, events


def case(what, amount, flags=0, attack=0, defence=0, combo=1, skills=(), energy=0, scale=0, health=1000, phase=FIGHT,
         kind=0, player=0, down=False):
    return dict(what=what, amount=amount, flags=flags, attack=attack, defence=defence, combo=combo, skills=list(skills),
                energy=energy, scale=scale, health=health, phase=phase, kind=kind, player=player, down=down)


CASES = [
    case("plain", 100),
    case("attack and defence", 77, attack=13, defence=0, combo=3),
    case("bias truncated at each step", 999, attack=7, defence=2, combo=4, flags=STRONG | EXTRA),
    case("defence 100 above attack", 100, defence=100),
    case("defence beyond attack gives no negative bias", 100, attack=5, defence=300),
    case("combo of 15", 100, combo=15),
    case("combo of 16 never cuts to 0", 100, combo=16),
    case("combo of 0 counts as 1", 100, combo=0),
    case("no combo cut", 100, flags=NO_COMBO_CUT, combo=16),
    case("strong", 100, flags=STRONG),
    case("strong and extra with bonuses", 100, flags=STRONG | EXTRA, attack=30, defence=10, combo=2),
    case("a reducing skill", 100, skills=[(REDUCE, 30, 0)]),
    case("a reducing skill rounds in single precision", 100, skills=[(REDUCE, 47, 0)]),
    case("two reducing skills and extra", 33, flags=EXTRA, skills=[(REDUCE, 35, 0), (REDUCE, 10, 0)]),
    case("a negative reduction adds", 90, skills=[(REDUCE, -20, 0)]),
    case("a paying skill short of energy", 100, skills=[(PAY, 50, 100)], energy=20),
    case("a paying skill with energy", 100, skills=[(PAY, 50, 100)], energy=200),
    case("a paying skill with a cost scale", 100, skills=[(PAY, 50, 100)], energy=200, scale=0.5),
    case("a paying skill under one unit pays nothing", 30, skills=[(PAY, 10, 20)], energy=200),
    case("a cost just under one unit rounds up to one in single precision", 4, skills=[(PAY, 25, 100)], energy=1000),
    case("a short gauge pays its fraction of a cost rounded in single precision", 20, skills=[(PAY, 45, 100)], energy=7),
    case("reduce, then pay from the reduced damage", 87, skills=[(REDUCE, 30, 0), (PAY, 45, 77)], energy=500),
    case("a hit that empties the meter", 100, health=50),
    case("the hit cannot knock out", 100, flags=NO_KNOCK_OUT, health=50),
    case("battle kind 4 keeps a unit", 100, health=50, kind=4),
    case("battle kind 6 keeps player 1", 100, health=50, kind=6, player=1),
    case("battle kind 7 keeps player 1", 100, health=50, kind=7, player=1),
    case("battle kind 7 does not keep player 0", 100, health=50, kind=7),
    case("a hit that leaves exactly nothing", 50, health=50),
    case("a downed fighter takes nothing", 100, health=30, down=True),
    case("phase 0 takes nothing", 100, phase=0),
    case("phase 1 takes nothing", 100, phase=1),
    case("phase 3 takes nothing", 100, phase=3),
    case("the vibration only", 100, flags=NO_DAMAGE),
    case("amount 0", 0),
    case("a refill", -30, health=50),
    case("a refill stops at the top", -5000, health=50),
    case("a refill wakes a downed fighter", -30, health=0, down=True),
    case("no refill outside the fight phase", -30, health=50, phase=3),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    out = parser.parse_args().out
    lines = []
    for c in CASES:
        damage, fighter, events = apply_hit(c)
        words = [c["phase"], c["kind"], c["player"], int(c["down"]), repr(float(f(c["health"]))), c["amount"],
                 c["flags"], c["attack"], c["defence"], c["combo"], repr(float(f(c["energy"]))),
                 repr(float(f(c["scale"]))), len(c["skills"])]
        words += [x for skill in c["skills"] for x in skill]
        words += ["--", damage, repr(float(fighter.health)), fighter.reaction, int(fighter.down),
                  repr(float(fighter.energy)), ",".join(str(e) for e in events) or "none", "--", c["what"]]
        lines.append(" ".join(str(w) for w in words))
    with open(out, "w") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
