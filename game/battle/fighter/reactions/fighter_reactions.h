// How a fighter answers the hit of the frame: the reaction class of its control
// state, the reaction record of the attack's set for that class, and the five
// reaction kinds (hit, knock-back, launch, throw as a fighter script unless it
// is escaped, energy clash) with their sounds, voices, effects and camera.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// One reaction record; a set holds eight, one per reaction class.
struct HitReaction {
  rex::be<int16_t> damage;     // +0
  rex::be<uint16_t> feedback;  // +2 sound x 1000 + voice
  rex::be<uint16_t> kind;      // +4 0..4; above: no reaction
  rex::be<uint16_t> param;     // +6
  rex::be<float> value_a;      // +8 0.0 selects the kind's default
  rex::be<float> value_b;      // +12
};
REX_CHECK_SIZE(HitReaction, 16);

inline constexpr int32_t kReactionClasses = 8;

// The reaction class of each control state; -1: the camera turns, nothing else.
int32_t FighterReactionClass(int32_t control_state);
// The feedback of the fighter's reaction record of `reaction_class`.
void FighterHitFeedback(uint32_t fighter, int32_t reaction_class);
// 1 when the thrown fighter escapes the opponent's queued throw.
int32_t FighterTryThrowEscape(uint32_t fighter);
