// The screen fade of the 2D passes [ScreenClear]: the renderer's depth clear to
// a level given in depth-buffer units.
#pragma once

#include <cstdint>

// The depth of one level unit: level 0xFFFFFF, the largest 24-bit depth, clears to 0.
inline constexpr float kScreenFadeLevelScale = 1.0f / 16777215.0f;

// Calls the renderer's fade operation (its depth clear) with the mode and the
// depth 1.0 - level x kScreenFadeLevelScale, one fused multiply-subtract. The
// callers pass mode 0; a colour mode (the address of four floats) is refused
// with a logged error, since the renderer's fade clears no colour.
void ScreenFadeSet(int32_t mode, int32_t level);
