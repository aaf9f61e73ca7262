// The demo battle's files that make its computer fighters act, in the form the
// archive stores them: every character's command tree (a battle data chunk of
// form A: a root whose children are three one-button commands), its waiting
// script bank and its HUD command list; the computer opponent's data file
// (entry 374) whose levels let the think step choose between standing,
// guarding, stepping in and attacking. The skills of every character's
// default list are records of the skill table (file 2042,
// tests/support/shared_screens/shared_screen_files.h) without an effect.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The motion table actions (the command nodes' ground action words) of the
// three commands, and their reach: the attacks the computer fighters choose.
inline constexpr int16_t kDemoCommandActions[3] = {1, 2, 3};
inline constexpr int16_t kDemoCommandReach[3] = {120, 200, 320};
// The skills of every character's default list, which the skill table describes.
inline constexpr int16_t kDemoSkillIds[3] = {1, 2, 3};

// A character's command table and the computer opponent's data file.
std::vector<uint8_t> DemoCommandTableFile();
std::vector<uint8_t> DemoComAiDataFile();

// Puts the files at their entries (the vector grows as needed).
void PutDemoBattleCommandFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
