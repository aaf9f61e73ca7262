#include "game/battle/hud/hud_life.h"

#include "game/battle/battle_tasks.h"
#include "rex/cpu/registration.h"

// The battle interface block, the HUD's resources, tasks and state come with
// the HUD; until then its set-up, tear-down, install, start and reset have
// nothing to fill, release or create.
void BattleInterfaceInit(int32_t /*hud_mode*/, uint32_t /*player_records*/) {}
void BattleInterfaceTerm() {}
int32_t HudLoadResources(uint32_t /*task*/) { return 1; }
void HudStart() {}
void HudReset() {}

void HudRestart() {
  HudKillTasks();
  HudStart();
}

void HudKillTasks() { BattleTaskKillRun(kHudKill); }

REX_FUNC(BattleInterfaceInit);
REX_FUNC(BattleInterfaceTerm);
REX_FUNC(HudLoadResources);
REX_FUNC(HudStart);
REX_FUNC(HudRestart);
REX_FUNC(HudKillTasks);
REX_FUNC(HudReset);
