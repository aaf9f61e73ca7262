// The files of the demo battle that the test game data holds so far: the
// HUD's common data (a one-texture resource package) and, for every
// character, the three tables a fighter cannot do without: an empty motion
// table, an empty command table and a script bank whose one script waits;
// and the sound banks and stages of demo_battle_sound_stage_files.h.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the files at their entries (the vector grows as needed).
void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
