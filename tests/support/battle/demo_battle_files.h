// The files of the demo battle that the test game data holds: the HUD's,
// camera's, aura's and effects' files (demo_battle_hud_files.h), the fighters
// (demo_battle_fighter_files.h), the files that make the computer fighters act
// (demo_battle_command_files.h), and the sound banks and stages
// (demo_battle_sound_stage_files.h).
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the files at their entries (the vector grows as needed).
void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
