// Screen L (the side choice) as the test game data shows it, on the 960 x 448
// layout: its sheet's images over a package of pictures drawn by code — the
// backdrop and its two bands (behind the front menu's own images, which run
// over them after the choice), the title, the heading, the four options'
// plates (a gold one once confirmed), the cursor and the flashes of the
// options' arrival. The heading is a board across the whole layout, under the
// choice's other pictures, that covers the front menu's grid built under the
// screen and holds the title over the heading's words and the keys' hint in
// the bottom band.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

// Where the choice's pictures stand on the layout, each centred on its middle x (480): the title's middle, and the
// options' plates (option i's middle at kScreenLOptionY[i]), and the keys' hint in the bottom band.
inline constexpr float kScreenLTitleY = 36.0f;
inline constexpr float kScreenLOptionY[4] = {170.0f, 222.0f, 274.0f, 326.0f};
inline constexpr int kScreenLPlateWidth = 300, kScreenLPlateHeight = 40;
inline constexpr float kScreenLHintY = 438.0f;  // low in the band, clear of the rows of the grid's lowest cells
inline constexpr int kScreenLHintWidth = 520, kScreenLHintHeight = 20;

// The sheet (`images` images, those without a longer part of their own `frames` frames long) and its package of
// pictures.
std::vector<uint8_t> ScreenLPictureSheet(int32_t images, int32_t frames);
std::vector<uint8_t> ScreenLPicturePackage();

// Option `option`'s label as its plate cuts it out, drawn on a canvas of the plate's size.
Canvas ScreenLOptionLetters(int32_t option);
// The keys' hint as the board draws it, on a canvas of kScreenLHintWidth x kScreenLHintHeight.
Canvas ScreenLHintLetters();

}  // namespace qvr1::testing
