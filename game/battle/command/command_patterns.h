// The input patterns the player's decision looks for in a command state's
// histories and button count; each answers 1 when its pattern is there, else
// 0, and changes nothing.
#pragma once

#include <cstdint>

// The newest direction entries +1 for one frame, 0 for fewer than 9, +1 for fewer than 9, with no button held.
int32_t CommandCheckDoubleTapPlus(uint32_t command);
// The same with -1.
int32_t CommandCheckDoubleTapMinus(uint32_t command);
// A button held 1 to 6 frames with the newest side entry -1 for fewer than 7 frames.
int32_t CommandCheckPressMinus(uint32_t command);
// The same with +1.
int32_t CommandCheckPressPlus(uint32_t command);
// The longer patterns that end with +1 and with -1 entries, against the command state's time limits.
int32_t CommandCheckNearPattern(uint32_t command);
int32_t CommandCheckEnergyPattern(uint32_t command);
