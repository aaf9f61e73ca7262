// What the scene flow calls of the options module besides the large menu
// (options/): the pads' clearing and screen file M, which is not there yet:
// its loads, starts, releases and reset find nothing to do.
#pragma once

#include <cstdint>

// Clears the input of the pads of players 0 to 3 and stops their motors.
void PadsClearAll();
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
