// The files of the demo battle that the test game data holds so far: the
// HUD's common data (a one-texture resource package), for every character an
// empty command table and a script bank whose one script waits, and the
// fighters (tests/support/demo_battle_fighter_files.h).
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts `bytes` at entry `id` (the vector grows as needed).
void PutArchiveEntry(std::vector<std::vector<uint8_t>>& entries, int32_t id, std::vector<uint8_t> bytes);

// Puts the files at their entries (the vector grows as needed).
void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
