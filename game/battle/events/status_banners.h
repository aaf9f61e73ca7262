// The status flash of one player's portrait (72 frames: slot 1 fades in, the
// portrait's white override rises to its peak and falls, slot 1 fades out)
// and the side swap's animation, which brings both side panels to the screen
// centre, exchanges the HUD sides there and sends the panels back.
#pragma once

#include <cstdint>

void StatusFlashTask(uint32_t task);
void SideSwapTask(uint32_t task);
// Draws slot 2 and slots 27 to 29 of the sides first..last brightened toward
// white by s (0 to 1), under the layout bracket, the draw mode word put back.
void BannerDrawBrightened(int32_t first_side, int32_t last_side, float s);
// The override level of a float through a saturating conversion, low 16 bits kept.
int16_t BannerOverrideLevel(float level);
