// The contact passes of a frame: attach points against the opponent, the
// clash between the fighters and the press contest (the battle slots' passes
// are slot_contacts.h).
#pragma once

#include <cstdint>

// Moves the fighter's open attach points with its bones.
void FighterUpdateAttachPoints(uint32_t fighter);
// The opponent's kind-2 (kind-1) attach points against the fighter's reference
// points: 1 when one touched, was closed and left its hit in hit_level (2 or 1)
// and hit_reactions; else 0 with hit_level 0. A kind-1 point marks its owner
// and sets the fighter's command limits whether it touches or not, and tests
// only the reference points of a radius above 0.
int32_t FighterCheckKind2Hits(uint32_t fighter);
int32_t FighterCheckKind1Hits(uint32_t fighter);
// The fighter's kind-4 points against the opponent's points that are not kind
// 2: 0 none touched, 1 one touched a point of other kinds, 2 one touched a
// kind-4 point; both touching points are closed.
int32_t FighterCheckKind4Contacts(uint32_t fighter);
// The clash step of the fighter.
void FighterClashStep(uint32_t fighter);
// The press contest's order: non-zero when fighter 1 goes first.
int32_t FighterComparePressCounts();
