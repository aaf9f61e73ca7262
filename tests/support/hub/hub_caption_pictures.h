// The hub's caption pack (file 912) as the test game data shows it: one line
// of text a picture, sized to the caption band's inside, for each image the
// hub and its sub-screens draw from it (the hub's entry descriptions, the
// loadout editor's information lines, the shop's lines, the catalogue's fixed
// pictures); every other image is a plain white texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

std::vector<uint8_t> HubCaptionPackFile();
// The text of the pack's image `image`; empty for a plain one.
std::string HubCaptionText(int32_t image);
// A line of the pack: its text in white on a clear ground the size of the band's inside.
Canvas HubCaptionLine(const std::string& text);

}  // namespace qvr1::testing
