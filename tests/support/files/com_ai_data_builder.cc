/*
 * Works out where each fixed-size part starts, then fills one zeroed buffer in place and appends
 * the variable-length pick tables. Offsets count from the start of the file and go in as
 * big-endian words, while the entries are copied just as they lie in memory.
 */
#include "tests/support/files/com_ai_data_builder.h"

#include <cstring>

namespace qvr1::testing {

namespace {

// Overwrites four bytes and never grows the buffer, so `at` + 4 must lie within it.
void PutWord(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) {
  const rex::be<uint32_t> word = value;
  std::memcpy(bytes.data() + at, &word, sizeof(word));
}

}  // namespace

std::vector<uint8_t> BuildComAiDataFile(const ComAiTestData& data) {
  const auto characters = static_cast<uint32_t>(data.characters.size());
  const auto levels = static_cast<uint32_t>(data.levels.size());
  const uint32_t character_table = kComAiTestHeaderSize;
  const uint32_t level_table = character_table + 4u * characters;
  const uint32_t character_entries = level_table + 4u * levels;
  const uint32_t level_entries = character_entries + kComAiCharEntrySize * characters;
  // Runs on below as the start of the next pick table.
  uint32_t end = level_entries + static_cast<uint32_t>(sizeof(ComAiLevelEntry)) * levels;
  std::vector<uint8_t> bytes(end, 0);
  bytes[0] = kComAiMarkStored;
  PutWord(bytes, 4, characters);
  PutWord(bytes, 8, character_table);
  PutWord(bytes, 12, levels);
  PutWord(bytes, 16, level_table);
  for (uint32_t i = 0; i < characters; ++i) {
    const uint32_t at = character_entries + kComAiCharEntrySize * i;
    PutWord(bytes, character_table + 4u * i, at);
    std::memcpy(bytes.data() + at, &data.characters[i], kComAiCharEntrySize);
  }
  for (uint32_t i = 0; i < levels; ++i) {
    const uint32_t at = level_entries + static_cast<uint32_t>(sizeof(ComAiLevelEntry)) * i;
    PutWord(bytes, level_table + 4u * i, at);
    std::memcpy(bytes.data() + at, &data.levels[i], sizeof(ComAiLevelEntry));
  }
  for (int32_t t = 0; t < kComAiPickTables; ++t) {
    const std::vector<uint8_t>& pick = data.picks[static_cast<size_t>(t)];
    PutWord(bytes, 20u + 4u * static_cast<uint32_t>(t), end);
    bytes.insert(bytes.end(), pick.begin(), pick.end());
    // An empty table still takes one byte, so no two tables share an offset: sizes 3, 0 and 2
    // start at `end`, `end` + 3 and `end` + 4.
    if (pick.empty()) bytes.push_back(0);
    end = static_cast<uint32_t>(bytes.size());
  }
  return bytes;
}

ComAiLevelEntry ComAiFlatLevel(uint8_t percent) {
  ComAiLevelEntry level{};
  for (auto& band : level.percent) {
    for (uint8_t& p : band) p = percent;
  }
  for (auto& row : level.factor) {
    for (auto& f : row) f = 256;
  }
  return level;
}

}  // namespace qvr1::testing
