// What the test game data holds so that the program, started on it, runs its
// start-up chain past the first screen: the demo event's, the start screen's
// and (so far some of) the demo battle's files, and the image words they need.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

std::vector<ImageWord> StartChainImageWords();

// Puts the chain's files at their entries of the data archive (the vector grows as needed).
void PutStartChainFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the chain's streams at their entries of the stream archive (the vector grows as needed).
void PutStartChainStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
