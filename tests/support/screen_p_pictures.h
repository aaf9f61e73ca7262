// Screen P (a skill won) as the test game data shows it, on the 960 x 448
// layout: its own sprite set's four images (the opening, the second sprite
// and the leaving among them) a banner over the top of the screen and a
// prompt at its foot, drawn by code, over the sheet's 6-frame images.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The screen's own sheet (file 2327) and its textures (file 2328).
std::vector<uint8_t> ScreenPPictureSheet();
std::vector<uint8_t> ScreenPPicturePackage();

}  // namespace qvr1::testing
