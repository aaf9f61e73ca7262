// Full-screen rectangles of the virtual screen (gFrameWidth x gFrameHeight
// [virtualWidth, virtualHeight]), each one kind-4 batch of the work block,
// drawn and flushed at once. The screen's depth clear is ScreenFadeSet
// (game/render/view/screen_fade.h).
#pragma once

#include <cstdint>

// The draw flags of the fill's batch, whatever the caller passes.
inline constexpr uint32_t kScreenFillDrawFlags = 0x900;
// The draw flags and state word of the copy's textured batch.
inline constexpr uint32_t kScreenCopyDrawFlags = 0x926;
inline constexpr uint64_t kScreenCopyStateB = 0x44;

// One untextured rectangle over the whole screen in the colour at `colour`
// (four floats) at depth `z`, with the work block's screen-quad mode on for
// the batch. `draw_flags` and `texture_index` are not used.
void ScreenFillQuad(uint32_t draw_flags, uint32_t colour, int32_t texture_index, uint32_t state_b, uint32_t state_c,
                    float z);
// One rectangle over the whole screen textured with the renderer's record B
// texture, tinted by the colour at `colour`, drawn without the screen offset.
void DrawScreenCopy(uint32_t colour);
