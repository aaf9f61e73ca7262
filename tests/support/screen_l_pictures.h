// Screen L (the side choice) as the test game data shows it, on the 960 x 448
// layout: its sheet's images over a package of pictures drawn by code — a
// panel with its frame, the title, the heading, the four options' plates (a
// brighter one once confirmed), the cursor and the flashes of the options'
// arrival.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The sheet (its images `images` frames each, `frames` long) and its package of pictures.
std::vector<uint8_t> ScreenLPictureSheet(int32_t images, int32_t frames);
std::vector<uint8_t> ScreenLPicturePackage();

}  // namespace qvr1::testing
