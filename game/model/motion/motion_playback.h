// Motion playback on a model instance: binding motion sets by track name, the
// per-frame update of the two players (evaluated only when their time
// changed), the two clip evaluators and the height adjustment of one node.
// The owner advances each player's time and chooses clips itself.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Update modes: full resets what the clip does not animate to the rest pose
// and adjusts the height; partial leaves it; any other mode is full without
// the height adjustment.
inline constexpr int32_t kMotionUpdateFull = 0;
inline constexpr int32_t kMotionUpdatePartial = 1;

REX_DECLARE_GLOBAL(rex::be<int32_t>, gMotionUpdateMode);
// The clip being evaluated.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMotionClip);
// The height-factor table of the battle (0: no height adjustment): row
// addresses by an instance's height row, 8-byte records by a clip's height id,
// the factor in the record's second word. The battle's main task sets it
// [owned by battle control].
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMotionHeightTable);

// Binds the set to slot 0-15 and maps each node to the first track whose name
// matches its own (NameEndsWith), -1 for none. A refused set, a slot outside
// 0-15 or a model without names binds nothing (logged).
void MotionBind(uint32_t instance, int32_t slot, uint32_t set);
// Selects the motion id of player 0 or 1. A new id forgets the key search
// positions of the player's node states and forces the next evaluation; the
// id already selected changes nothing. The time is the caller's to set.
void ModelSetMotion(uint32_t instance, int32_t player, uint32_t motion_id);
void MotionUpdate(uint32_t instance, int32_t mode);
// Evaluates the player when its time differs from its evaluated time; a
// motion number naming no bound slot or a clip outside its set is refused
// (logged) and the player keeps its states.
void MotionPlayerUpdate(uint32_t instance, uint32_t player);
// The evaluators, with gMotionClip set: inside the clip, and at or after its last frame.
void MotionEvalKeys(uint32_t instance, uint32_t player);
void MotionEvalEnd(uint32_t instance, uint32_t player);
