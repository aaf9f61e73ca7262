// Screen K (the top menu) as the test game data shows it, on the 960 x 448
// layout: set 0's images over a package of pictures drawn by code — a
// backdrop (image 17, the first opening sprite, held behind everything), a heading,
// the name of each item in the ring's hollow, a panel with each item's
// description under the ring, the ring's item plates and a white frame around
// the front one (the template's sprite) — with the lengths and keys of the
// screen suite's plan (screen_k_files.h), and each item's preview, which
// shows in the caption band (set 1, caption_band_pictures.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/files/stored_sheet_file.h"

namespace qvr1::testing {

// Where the ring's front item stands on the layout: the template image's point.
inline constexpr float kTopMenuFrontX = 480.0f, kTopMenuFrontY = 288.0f;

// Set 0's images (file 541) with their pictures' places and looks.
std::vector<SheetImagePlan> ScreenKPictureImages();
// Set 0's data (file 542): the pictures those images draw.
std::vector<uint8_t> ScreenKPicturePackage();
// The previews (file 545): for each item the line the caption band carries while the item is chosen.
std::vector<uint8_t> ScreenKPreviewPackage();

}  // namespace qvr1::testing
