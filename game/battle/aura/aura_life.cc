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
    task = 0u;
  }
}

// The trail pools come with the trails; until then there is nothing to create, reset or free.
void FighterObjectPoolsCreate(uint32_t /*fighter0*/, uint32_t /*fighter1*/) {}
void FighterObjectPoolsReset() {}
void FighterObjectPoolsFree() {}

REX_FUNC(SceneBattleRoundReset);
REX_FUNC(SceneBattleStop);
REX_FUNC(FighterObjectPoolsCreate);
REX_FUNC(FighterObjectPoolsReset);
REX_FUNC(FighterObjectPoolsFree);
