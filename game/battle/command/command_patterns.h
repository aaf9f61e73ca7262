// The direction patterns the player's decision looks for in a command state:
// six tests over the forward/back history (ring A), the side history (ring B)
// and the button-4 timer. Each answers 1 when its pattern is there, else 0,
// and changes nothing.
#pragma once

#include <cstdint>

// Forward held 14 frames or more after a forward tap and a short gap, all
// within the frame counter A window [CommandCheckNearPattern].
int32_t CommandTestTapTapHold(uint32_t command);
// With button 4 held: back, a short gap, back again, all begun with it held
// and within its hold time [CommandCheckEnergyPattern].
int32_t CommandTestHeldBackTapTap(uint32_t command);
// Without button 4: forward, a gap below 9 frames, and forward on its first frame [CommandCheckDoubleTapPlus].
int32_t CommandTestForwardTapTap(uint32_t command);
// The same backward [CommandCheckDoubleTapMinus].
int32_t CommandTestBackTapTap(uint32_t command);
// Button 4 held 1 to 6 frames with the newest side entry -1 for fewer than 7 frames [CommandCheckPressMinus].
int32_t CommandTestSideBack(uint32_t command);
// The same with +1 [CommandCheckPressPlus].
int32_t CommandTestSideForward(uint32_t command);
