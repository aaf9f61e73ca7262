/*
 * Builds the demo battle's data by passing one caller-owned entry vector through four builders in
 * turn.
 */
#include "tests/support/battle/demo_battle_files.h"

#include "tests/support/battle/demo_battle_command_files.h"
#include "tests/support/battle/demo_battle_fighter_files.h"
#include "tests/support/battle/demo_battle_hud_files.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"

namespace qvr1::testing {

void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutDemoBattleHudFiles(entries);
  // The motion table opens hit points just for kDemoCommandActions, which the command trees also
  // use.
  PutDemoBattleFighterFiles(entries);
  PutDemoBattleCommandFiles(entries);
  PutDemoBattleSoundStageFiles(entries);
}

}  // namespace qvr1::testing
