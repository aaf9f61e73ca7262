// The battle slots of the frame against the floor, against each other and
// against the fighters they are aimed at, and how a fighter that a slot hit
// reacts: the slot's callback is told what it touched and its answer decides
// whether the slot is done and which state the fighter enters.
#pragma once

#include <cstdint>

// The first slot of the list, 0 when it is empty.
uint32_t BattleSlotListFirst();
// Slots below the floor are told so (code 4).
void BattleSlotGroundCheck();
// Overlapping slots aimed at different players are told the outcome of their strengths (codes 1 to 3).
void BattleSlotPairContacts();
// Slots that reach the fighter they are aimed at are told so (code 0); the answer sets its reaction.
void FighterSlotContacts(uint32_t fighter);
// The control state a slot hit of `level` and `amount` puts the fighter in
// (14, 15, 18, 22 or 23), its damage applied; -1 when the hit changes nothing.
int32_t FighterResolveHit(uint32_t fighter, int32_t level, int32_t amount);
