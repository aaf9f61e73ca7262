// The hub's page viewer as the test game data shows it, on the 960 x 448
// layout: its set 1 (the heading, the page number's plate, the turn arrows at
// rest and flashing, and the numbers "1 / 8" to "8 / 8" that stand on the
// plate) and the eight pages of the first visit, each a panel of text that
// the viewer draws from the layout's top left corner, drawn by code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

// Set 1's sheet (file 908) and its data (file 909).
std::vector<uint8_t> HubPagesSheet();
std::vector<uint8_t> HubPagesPackage();
// Page `page` (0 to 7), a one-texture package (file 1279 + page).
std::vector<uint8_t> HubPagePackage(int32_t page);
// A line of a page's text as the pages draw it, centred on a clear canvas as wide as the page's panel (620) and 32
// high; the layout's y of the middle of a page's line `line` (0 to 2), whose lines are centred on the layout's middle.
Canvas HubPageLine(std::string_view text);
float HubPageLineY(int line);

}  // namespace qvr1::testing
