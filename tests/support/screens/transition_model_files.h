// The transition model set's files as small synthetic data, for the test game
// data: each of the three slots' model is the demo battle's fighter (red,
// blue, red), its motion the fighter's motion bank with the root moved to the
// slot's place (side A's fighter on the left, side B's on the right, slot 2's
// far behind and above), and its texture package the fighter's cloth of its
// scheme; every selection's per-side package holds the cloth of the selected
// character's scheme.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the files at their entries (the vector grows as needed).
void PutTransitionModelFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
