// The screen split: cutting lines run along two rows and a diagonal while the
// screen covers; then the picture is copied, the screen cleared to black, and
// the copy drawn again in four pieces (the band above the upper cut, the band
// below the lower cut, and the two triangles the diagonal cuts from the band
// between them) that slide apart as the progress rises.
#pragma once

#include <cstdint>

// The split row in texels when the display flags' low byte is 2.
inline constexpr uint8_t kScreenSplitModeTwo = 2;

// Draws one frame of the split.
void TransitionDrawC(float progress);
