// The pieces the message window is drawn from, each one batch of the work
// block drawn at once, in virtual screen units on a plain screen (no screen
// offset, no display flags), and the pad input it reads.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

namespace qvr1::model {

// An untextured rectangle between two corners at depth z.
void MessageRectangle(float x0, float y0, float x1, float y1, float z, const Vec4& colour, uint32_t draw_flags,
                      uint64_t state_b);
// The outline of the box from its top-left corner, as one line batch.
void MessageFrame(float left, float top, float width, float height, const Vec4& colour);
// Entry `index` of the texture set drawn `width` x `height` units with its
// centre at (centre_x, centre_y): once in white at depth z, then one unit
// higher and one unit lower with kMessageTint alpha and the depth one and two
// lower. The set's entry is not written: the sizes go to a copy of it.
void MessageImage(uint32_t set, int32_t index, int32_t width, int32_t height, float centre_x, float centre_y, float z);
// The OR of the chosen words of the pads of the players in the mask (none for
// a mask of 0: such a window stays open until its caller resets it).
enum class PadWords { kNewlyPressed, kRepeatPresses };
uint16_t MessagePadInput(uint32_t player_mask, PadWords words);

}  // namespace qvr1::model
