// The options and large menu module as far as the scene flow uses it: the
// settings reset, the pads' vibration stop, the large menu and screen file M.
// The large menu and screen file M are not there yet: their loads, starts,
// releases and reset find nothing to do.
#pragma once

#include <cstdint>

// Stops the vibration of the pads of players 0 to 3.
void PadsClearAll();
// Writes the default settings into the game-state block's settings (its
// archive mode and flag kept), the default pad maps, the pads of players 0
// and 1 vibrating again; for a block other than gGameState the three volume
// levels of gGameState become full.
void SettingsApply(uint32_t block);
// The large menu module.
void BigMenuLoad();
void BigMenuStart();
void BigMenuRelease();
// Screen file M: the data set of page C, the four pages, the files of page B
// (ScreenM2...) and the second page (ScreenM3Release).
void ScreenMLoad();
void ScreenMRelease();
void ScreenMPageAStart();
void ScreenMPageBStart();
void ScreenMPageCStart();
void ScreenMPageDStart();
void ScreenM2Load();
void ScreenM2Release();
void ScreenM3Release();
void ScreenMReset();
