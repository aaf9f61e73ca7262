// What the test game data holds for game mode 1's chain: the top menu's first
// item starts the mode's opening event scene, whose follow-up event scene
// queues the chain's next scenes (the flow's own screen, screen P with a
// skill, a preset battle); the banks of both, the image words that lead the top
// menu to them, and the files of the screens they queue: stored sprite sheets,
// one-texture packages, the synthetic fighter's model for screen P's model and
// the texture sets the save dialog draws its lines and choices from.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/script_image_tables.h"

namespace qvr1::testing {

// The opening event scene of the mode (the bank the top menu's first item loads).
inline constexpr int32_t kMode1OpeningBankFile = 521;
// The event scene that follows it (the scene argument of selector 0).
inline constexpr int32_t kMode1FollowBankFile = 523;
// The scenes the follow-up event queues, in order, and their arguments.
inline constexpr int16_t kMode1FlowScreenArgument = 0;
inline constexpr int16_t kMode1Skill = 0;   // the skill screen P presents
inline constexpr int16_t kMode1Battle = 0;  // the first preset battle

std::vector<ImageWord> Mode1ChainImageWords();

// Puts the chain's files at their entries (the vector grows as needed).
void PutMode1ChainFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the chain's streams at their entries of the stream archive (the vector grows as needed).
void PutMode1ChainStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
