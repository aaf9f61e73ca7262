// Constants of the front-end widgets. The game image holds their values at
// addresses the code here does not read; these are chosen once here.
#pragma once

#include <cstdint>

namespace widgets {

// The animated sprite: a task of group 8, class 2; a cross-fade takes 16 frames.
inline constexpr uint32_t kAnimSpriteGroupBits = 8;
inline constexpr uint32_t kAnimSpriteClassBits = 2;
inline constexpr float kAnimSpriteFadeStep = 0.0625f;
inline constexpr const char* kAnimSpriteName = "anim sprite";
// Its quad: draw flags, render-state word and the texel inset of its first corner.
inline constexpr uint32_t kAnimSpriteDrawFlags = 0x40000926;
inline constexpr uint64_t kAnimSpriteStateB = 68;
inline constexpr float kAnimSpriteTexelInset = 0.5f;

// The stream queue: a task of group 8, class 2 holding up to 38 archive entries.
inline constexpr uint32_t kStreamQueueGroupBits = 8;
inline constexpr uint32_t kStreamQueueClassBits = 2;
inline constexpr const char* kStreamQueueName = "stream queue";
inline constexpr int32_t kStreamQueueCapacity = 38;
inline constexpr int16_t kStreamQueueWaitFrames = 10;

}  // namespace widgets
