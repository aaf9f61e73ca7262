// The hub's caption pack (file 912) as the test game data shows it: one line
// of text a picture, sized to the caption band's inside, for each image the
// hub and its sub-screens draw from it (the hub's entry descriptions, the
// loadout editor's information lines, the shop's lines, the catalogue's fixed
// pictures); every other image is a plain white texture.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

std::vector<uint8_t> HubCaptionPackFile();

}  // namespace qvr1::testing
