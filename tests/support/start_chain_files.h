// What the test game data holds so that the program, started on it, runs its
// start-up chain past the first screen: the demo event and the start screen's
// files and the image words they need.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/script_image_tables.h"

namespace qvr1::testing {

std::vector<ImageWord> StartChainImageWords();

// Puts the chain's files at their entries of the data archive (the vector grows as needed).
void PutStartChainFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
