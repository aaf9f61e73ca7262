/*
 * Both functions kill the effects' tasks through ScenePlayersReset; the driver tasks survive a
 * round reset and are killed by the stop.
 */
#include "game/battle/aura/aura_life.h"

#include "game/battle/aura/aura_records.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"

void SceneBattleRoundReset() {
  ScenePlayersReset();
  for (const auto& task : gFighterAuraTasks->tasks) {
    if (task != 0u) FighterAuraWorkOf(task).flags = 0;
  }
}

void SceneBattleStop() {
  ScenePlayersReset();
  for (auto& task : gFighterAuraTasks->tasks) {
    if (task != 0u) TaskKill(task);
    // Emptied so that a later reset skips the ended driver.
    task = 0u;
  }
}

REX_FUNC(SceneBattleRoundReset);
REX_FUNC(SceneBattleStop);
