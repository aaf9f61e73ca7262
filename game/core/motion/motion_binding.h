// Binding of up to 16 motions to the named nodes of a target record, sampled
// per frame into the target's per-node words.
#pragma once

#include <cstdint>

#include <cstddef>

#include "rex/base/byte_order.h"

inline constexpr int32_t kMotionBindSlots = 16;
inline constexpr int32_t kMotionBindMaxNodes = 256;

struct MotionBinding {
  rex::be<uint32_t> target;
  rex::be<uint32_t> motion[kMotionBindSlots];                       // 0 = none
  rex::be<int16_t> channel[kMotionBindSlots][kMotionBindMaxNodes];  // channel per node, -1 = none
};
REX_CHECK_SIZE(MotionBinding, 8260);
REX_CHECK_OFFSET(MotionBinding, channel, 68);

void MotionBindInit(uint32_t binding, uint32_t target);
void MotionBindSet(uint32_t binding, int32_t slot, uint32_t motion);
// Samples entry (selector & 0xFFFF) of the motion in slot (selector >> 16) - 1
// at the time; a selector naming no bound motion or entry samples nothing (logged).
void MotionBindEvaluate(uint32_t binding, uint32_t selector, float time);
// The length in frames of the entry the selector names; -1 (logged) when the
// binding has no such entry.
int32_t MotionBindEntryFrames(uint32_t binding, uint32_t selector);
