// The pad of a fighter's port condensed into its command state: the merged
// timers of the four command buttons and the extra timer, the axes from the
// opponent to the fighter on the screen, and the histories of the directions
// relative to the opponent (forward/back and sideways).
#pragma once

#include <cstdint>

// Rebuilds the command button timers from the pad's hold timers through the
// port's button map; a timer pressed more recently wins.
void CommandSampleButtons(uint32_t command);
// Refreshes the axes, classifies the stick and the direction pad and records
// the two directions in their histories; counts the frame.
void CommandSampleDirections(uint32_t command);
// How many of the four directions and four face buttons went down this frame on the port's pad.
int32_t PadCountPressedButtons(int32_t port);
