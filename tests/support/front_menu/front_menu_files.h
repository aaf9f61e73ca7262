// The front-end menu's files as small synthetic data, for the test game data:
// the menu's image set and sprite sheet and the effect module's four (the
// grid, the sides' portraits, their wipe mask and the names,
// tests/support/front_menu/front_grid_pictures.h), screen I's three (its carousel,
// tests/support/front_menu/screen_i_pictures.h) and screen L's pair of each variant (its
// pictures, tests/support/front_menu/screen_l_pictures.h).
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The sheet images the menu's and the bracket's element groups reach (the menu's cells end at image 179, the
// bracket's portraits follow them).
inline constexpr int32_t kFrontMenuSheetImages = 205;

// Puts the files at their entries (the vector grows as needed).
void PutFrontMenuFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the music of screens L and I, screen I's two lines and the single choice's line, short silent waves, at
// their entries of the stream archive (the vector grows as needed).
void PutFrontMenuStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
