// Two single stage objects on the current variant's model slots: the rotator
// (a spawn hook: lists A, B and the animated list, and slot 1's model turning
// about its own z axis) and the variant item (slot 0's named node, moved one
// unit a frame in a random direction around a base direction until its frame
// limit; every stage command adds one).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kStageRotatorPriority = 0x83000000;
inline constexpr uint32_t kVariantItemPriority = 0xB0000000;

struct VariantItemWork {
  Vec4 offset;            // +0 from the draw pass's matrix
  rex::be<int32_t> node;  // +16 the node's index in slot 0's model, -1 for none
  rex::be<float> frames;  // +20
};
REX_CHECK_SIZE(VariantItemWork, 24);

void StageSpawnHookRotator();
void StageRotatorUpdate(uint32_t record);
void StageRotatorDraw(uint32_t record);

void EffectSpawnVariantItem();
void VariantItemUpdate(uint32_t record);
void VariantItemDraw(uint32_t record);
