// The demo battle's files that make its computer fighters act, in the form the
// archive stores them: every character's command tree (a battle data chunk of
// form A: a root whose children are three one-button commands and one of
// forward with a button), its waiting script bank and its HUD command list;
// the computer opponent's data file (entry 374) whose levels let the think
// step choose between standing, guarding, stepping in and attacking. The skills of every character's
// default list are records of the skill table (file 2042,
// tests/support/shared_screens/shared_screen_files.h) without an effect.
#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/command/command_nodes.h"
#include "game/battle/hud/constants.h"

namespace qvr1::testing {

// The motion table actions (the command nodes' ground action words) of the
// three commands, and their reach: the attacks the computer fighters choose.
inline constexpr int16_t kDemoCommandActions[3] = {1, 2, 3};
inline constexpr int16_t kDemoCommandReach[3] = {120, 200, 320};
// The skills of every character's default list, which the skill table describes.
inline constexpr int16_t kDemoSkillIds[3] = {1, 2, 3};

// The command tree's commands, the root's children in order: the three attacks
// on command buttons 1, 2 and 4, and forward with button 1, the first attack
// again, so that the fighter's input history can hold a direction. The
// computer weighs a command by its block, which a reach of 0 leaves clear: it
// never chooses the fourth, and fights as with the three alone. Each is a
// record of the HUD command list too, under the skill of its attack, with its
// input's icon (the icon table's entry of its direction and its buttons'
// column: 1, 2 and 3 for buttons 1, 2 and 4).
struct DemoTreeCommand {
  int16_t direction;
  int16_t buttons;
  int16_t action;
  int16_t reach;
  int16_t skill;
  int32_t icon;
};
inline constexpr DemoTreeCommand kDemoTreeCommands[] = {
    {kCommandNoDirection, 1, kDemoCommandActions[0], kDemoCommandReach[0], kDemoSkillIds[0],
     hud_constants::kHudInputIcons[kCommandNoDirection][1]},
    {kCommandNoDirection, 2, kDemoCommandActions[1], kDemoCommandReach[1], kDemoSkillIds[1],
     hud_constants::kHudInputIcons[kCommandNoDirection][2]},
    {kCommandNoDirection, 4, kDemoCommandActions[2], kDemoCommandReach[2], kDemoSkillIds[2],
     hud_constants::kHudInputIcons[kCommandNoDirection][3]},
    {kCommandForward, 1, kDemoCommandActions[0], 0, kDemoSkillIds[0],
     hud_constants::kHudInputIcons[kCommandForward][1]},
};

// A character's command table and the computer opponent's data file.
std::vector<uint8_t> DemoCommandTableFile();
std::vector<uint8_t> DemoComAiDataFile();

// Puts the files at their entries (the vector grows as needed).
void PutDemoBattleCommandFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
