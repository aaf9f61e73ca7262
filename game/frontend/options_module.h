// What the scene flow calls of the options module besides the large menu
// (options/): the pads' clearing and screen file M (its files in
// screen_m/screen_m_files.cc, its pages in screen_m/page_*.cc).
#pragma once

#include <cstdint>

// Clears the input of the pads of players 0 to 3 and stops their motors.
void PadsClearAll();
// Screen file M: the data set of page C, the four pages, the files of page B
// (ScreenM2...) and the second page (ScreenM3Release); the loads, releases and
// reset are defined in screen_m/screen_m_files.cc, each page's start with
// its states.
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
