// Sub-screen B's first states: the set-up waits for B's base files, takes
// them over, takes the screen from the hub, builds every element and
// auxiliary task of the screen from its element table, asks for the shown
// character's files and keeps a snapshot of the record's loadouts; the
// opening uncovers the screen after 50 frames and hands over to browsing.
#pragma once

#include <cstdint>

void ScreenBStateSetup(uint32_t task);
// Work word 2 counts the frames left.
void ScreenBStateOpen(uint32_t task);
