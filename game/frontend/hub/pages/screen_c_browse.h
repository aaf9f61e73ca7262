// Leafing through the page viewer: d-pad or shoulder buttons turn one page
// with a cross-fade while the next page in the direction of travel loads into
// the ring of three page slots; Y or START leaves, back to the hub's menu on
// this screen's entry, or, after the first-visit showing, to the hub's menu on
// entry 0 with the first visit marked done and the player records prepared.
#pragma once

#include <cstdint>

// The main task's states while the player browses, while a turn cross-fades,
// and while the turn waits for its preloaded page and rotates the ring.
void ScreenCStateBrowse(uint32_t task);
void ScreenCStateTurn(uint32_t task);
void ScreenCStateTurnEnd(uint32_t task);
