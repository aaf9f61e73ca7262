// The fighter's sixteen points: small objects it launches that fly on their
// own task, steer toward the opponent or one of the opponent's points, offer a
// swept sphere to the battle slot list every frame and end on their first
// contact, where the touched fighter takes them, bats them away or sends one back.
#pragma once

#include <cstdint>

// The first free point of the fighter, marked in use (live 1, age 0, word +8
// 0, the player index), or 0 when all sixteen are in use [CommandStateResetLimits].
uint32_t FighterPointSlotAlloc(uint32_t fighter);
// Launches a point of `kind` (0 steers at the opponent, 1 or 3 at the oldest
// steering point of the opponent, 2 flies straight) with `life` from `pos` (0:
// reference point 14) at `vel` (0: the point speed along the facing). Only
// under the rules 2, 3 and 6, with a life of 1 or more and a free point.
void FighterStartPointTask(uint32_t fighter, int32_t life, int32_t kind, uint32_t pos, uint32_t vel);
// A point's task: steers and moves the point and adds its slot, once a frame.
void FighterPointTask(uint32_t task);
// The callback of a point's slot: the touched fighter's answer for code 0, 1
// for a contact that ends the point, 0 for a weaker slot it flies through.
int32_t FighterPointHit(uint32_t point, int32_t code);
// The fighter's answer to a point that reached it: 2 takes it, 3 and 4 bat it
// away, 5 sends one back.
int32_t FighterSelectVariant(uint32_t fighter);
// The energy reward of the fighter's deflecting skills for answer 3 or 5.
void FighterRewardDeflect(uint32_t fighter, int32_t answer);
