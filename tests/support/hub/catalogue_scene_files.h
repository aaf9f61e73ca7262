// The catalogue's draw as the test game data plays it: the bank of its draw
// scene (file 318), which shows a card while the catalogue picks the skills
// it offers and uncovers the screen for them, the bank of its closing scene
// (file 320), which shows another card once the skill taken is saved and then
// covers the screen and ends, and the scenes' other files (259 to 264, 316,
// 317 and 319), which would hold their models and objects: the test game
// data's scenes show only their cards (the event scenes' cards, file 526), so
// these are one-texture packages that nothing draws.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the files at their entries of the data archive (the vector grows as needed).
void PutCatalogueSceneFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
