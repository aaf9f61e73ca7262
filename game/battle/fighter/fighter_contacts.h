// The contact passes of a frame: attach points against the opponent, the
// clash between the fighters and the press contest, the battle slots against
// the floor, each other and the fighters, and the slot list of the frame.
#pragma once

#include <cstdint>

// Moves the fighter's open attach points with its bones.
void FighterUpdateAttachPoints(uint32_t fighter);
// Tests the fighter's kind-2 attach points; non-zero when one hit.
int32_t FighterCheckKind2Hits(uint32_t fighter);
// Tests the fighter's kind-1 attach points.
int32_t FighterCheckKind1Hits(uint32_t fighter);
// The clash step of the fighter.
void FighterClashStep(uint32_t fighter);
// The press contest's order: non-zero when fighter 1 goes first.
int32_t FighterComparePressCounts();
// The battle slots against the floor, and against each other.
void BattleSlotGroundCheck();
void BattleSlotPairContacts();
// The battle slots against the fighter.
void FighterSlotContacts(uint32_t fighter);
