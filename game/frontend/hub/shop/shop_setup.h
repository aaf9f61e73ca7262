// Sub-screen E's first states: the set-up, which waits for E's files, turns
// them into sprite sets, data packs, track states and models, lends the hub
// its empty data entries, takes the screen over and builds the opening's
// elements, caption and frame tasks; and the opening, which uncovers the
// screen after 50 frames and starts the music and the greeting.
#pragma once

#include <cstdint>

void ScreenEStateSetup(uint32_t task);
void ScreenEStateOpen(uint32_t task);
// The special row's price: the skill's own price word, or for a price word
// of 0 the price of the skill's colour class (bits 4 and 5 of its card bits);
// 0 for no skill.
int32_t ScreenESpecialPrice(int32_t skill);
