// The words of the script engine's tables and constants that a player's game
// image holds: the opcode handler table with its rows and the angle constants.
// The test game data and the test images of the suites write the same words.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

struct ImageWord {
  uint32_t address;
  uint32_t value;
};

std::vector<ImageWord> ScriptImageWords();

}  // namespace qvr1::testing
