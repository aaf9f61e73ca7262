// A synthetic computer-opponent data file as stored in the archive (not yet
// relocated): the header, the character and level tables, the entries and the
// twenty level-pick tables, in that order and nothing behind them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/battle/com/com_ai_records.h"

namespace qvr1::testing {

struct ComAiTestData {
  std::vector<ComAiCharEntry> characters;
  std::vector<ComAiLevelEntry> levels;
  std::array<std::vector<uint8_t>, kComAiPickTables> picks;
};

// The file's bytes.
std::vector<uint8_t> BuildComAiDataFile(const ComAiTestData& data);
// A level whose percentages are all `percent` and whose factors are all 1.0
// (256), with every other field 0.
ComAiLevelEntry ComAiFlatLevel(uint8_t percent);
// The file's offsets of its parts, for tests that damage one.
inline constexpr uint32_t kComAiTestHeaderSize = sizeof(ComAiDataFile);

}  // namespace qvr1::testing
