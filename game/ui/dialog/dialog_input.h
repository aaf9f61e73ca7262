// Player 0's pad as the dialog reads it: new presses of A (confirm) and Y
// (cancel), and the cursor moves of the direction and stick repeat words.
#pragma once

#include <cstdint>

inline constexpr uint16_t kDialogConfirm = 0x4000;
inline constexpr uint16_t kDialogCancel = 0x1000;

// The newly pressed buttons of player 0's pad.
uint16_t DialogPressed();
// True when exactly one of up and down repeats this frame.
bool DialogCursorMoved();
