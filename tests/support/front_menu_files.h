// The front-end menu's files as small synthetic data, for the test game data:
// the menu's image set and sprite sheet, screen L's pair of each variant (its
// pictures, tests/support/screen_l_pictures.h),
// screen I's three and the effect module's four (two picture sets, the wipe
// mask and the label images). Sheets are stored sprite sheets (image i at
// (4i, 2i, 5)); image sets are resource packages of white 1 x 1 textures that
// carry the sizes their screens read.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The sheet images the menu's and the bracket's element groups reach (the menu's cells end at image 179).
inline constexpr int32_t kFrontMenuSheetImages = 180;
// The textures of the menu's image set, which the bracket takes over as its entrants' images.
inline constexpr int32_t kFrontMenuImages = 80;

// Puts the files at their entries (the vector grows as needed).
void PutFrontMenuFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the music of screens L and I, screen I's two lines and the single choice's line, short silent waves, at
// their entries of the stream archive (the vector grows as needed).
void PutFrontMenuStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
