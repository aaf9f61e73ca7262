// The front-end resource set's files as the test game data holds them: the
// set's sound bank (sixteen short tones, enough for every variant's cues) with
// its key map, its second bank (a few bytes the platform hook takes as they
// are), the sprite group's texture package and sheet (49 images: the screen
// reaches image 48, the picture of variant 9) and the animated sprite's
// package of one preview per variant, pictures drawn by code
// (resource_set_pictures.h), and every variant's models, motions and packages
// the synthetic fighter's (its model file with the table of switch node names
// that a motion binding reads). The image holds the set's last confirmed
// variant as none yet, and for each variant a stage of the test data, its
// preview's image and its colour.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The sheet images the screen's elements reach.
inline constexpr int32_t kResourceSetSheetImages = 49;

// The image words of the set: its last variant (none) and its stage table, variant v's two stages the random
// battle's (v mod 9)th, its preview image v and its colour.
std::vector<ImageWord> ResourceSetImageWords();

// Puts the files at their entries of the data archive (the vector grows as needed).
void PutResourceSetFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
