// What the test game data holds for game mode 1's chain: the top menu's first
// item starts the mode's opening event scene, whose follow-up event scene
// queues the chain's next scenes; the banks of both and the image words that
// lead the top menu to them.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/script_image_tables.h"

namespace qvr1::testing {

// The opening event scene of the mode (the bank the top menu's first item loads).
inline constexpr int32_t kMode1OpeningBankFile = 521;
// The event scene that follows it (the scene argument of selector 0).
inline constexpr int32_t kMode1FollowBankFile = 523;
// The preset battle the follow-up event queues.
inline constexpr int16_t kMode1Battle = 0;

std::vector<ImageWord> Mode1ChainImageWords();

// Puts the chain's files at their entries (the vector grows as needed).
void PutMode1ChainFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
