// The transition models' files as small synthetic data, for the test game
// data: each of the three slots the demo fighter's model file in grey, its
// motion bank and a one-texture package, and every selection's per-side
// packages one-texture packages too.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the files at their entries (the vector grows as needed).
void PutTransitionModelFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
