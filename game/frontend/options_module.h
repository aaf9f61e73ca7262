// The options and large menu module as far as the scene flow uses it: the
// settings reset, the pads' vibration stop and screen file M. Screen file M is
// not there yet: its pages start nothing and its reset clears nothing.
#pragma once

#include <cstdint>

// Stops the vibration of the pads of players 0 to 3.
void PadsClearAll();
// Writes the default settings into the game-state block's settings (its
// archive mode and flag kept), the default pad maps, the pads of players 0
// and 1 vibrating again; for a block other than gGameState the three volume
// levels of gGameState become full.
void SettingsApply(uint32_t block);
void ScreenMPageAStart();
void ScreenMPageDStart();
void ScreenMReset();
