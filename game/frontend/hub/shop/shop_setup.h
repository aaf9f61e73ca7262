// Sub-screen E's first states: the set-up, which waits for E's files, turns
// them into sprite sets, data packs, track states and models, lends the hub
// its empty data entries, takes the screen over and builds the opening's
// elements, caption and frame tasks; the opening, which uncovers the screen
// after 50 frames and starts the music and the greeting; and the intro, which
// builds the shop's board.
#pragma once

#include <cstdint>

void ScreenEStateSetup(uint32_t task);
void ScreenEStateOpen(uint32_t task);
// Waits 300 frames (fewer when A or Y is pressed), then builds the board:
// its five rows, the cursor, the special row's icon and card picture, the
// two price numbers, the points counter and the elements later states wake.
void ScreenEStateIntro(uint32_t task);
