// Screen L (the side choice) as the test game data shows it, on the 960 x 448
// layout: its sheet's images over a package of pictures drawn by code — the
// backdrop and its two bands (behind the front menu's own images, which run
// over them after the choice), the title, the heading, the four options'
// plates (a gold one once confirmed), the cursor and the flashes of the
// options' arrival.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The sheet (`images` images, those without a longer part of their own `frames` frames long) and its package of
// pictures.
std::vector<uint8_t> ScreenLPictureSheet(int32_t images, int32_t frames);
std::vector<uint8_t> ScreenLPicturePackage();

}  // namespace qvr1::testing
