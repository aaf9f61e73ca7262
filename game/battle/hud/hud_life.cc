/*
 * Sequences the battle HUD's set-up, start, restart, teardown and reset, leaving the work itself
 * to the resource, task and status modules. The interface block carries the set-up pointer and the
 * mode between the steps. HudInit requests files that HudLoadResources takes over, and HudStart
 * relies on the display flags which that step sets.
 */
#include "game/battle/hud/hud_life.h"

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_tasks.h"
#include "game/battle/hud/player_status.h"
#include "game/battle/hud/status_elements.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "rex/cpu/registration.h"

namespace {

// The option entry the resources set: both battle-mode-4 overlays on.
constexpr int16_t kHudOverlaysOn = 3;

// Only the interface words are cleared here; whatever they point at is left as it is.
void ForgetStatusRecords() {
  BattleIf().resources = 0u;
  BattleIf().status_records_a[0] = 0u;
  BattleIf().status_records_a[1] = 0u;
}

}  // namespace

void BattleInterfaceInit(int32_t hud_mode, uint32_t setup) {
  // Stored before HudInit, which copies the pointer into the HUD's resource block.
  BattleIf().setup = setup;
  BattleIf().mode = static_cast<int16_t>(hud_mode);
  HudInit();
  PlayerStatusInit();
}

int32_t HudLoadResources(uint32_t /*task*/) {
  BattleIf().option[5] = kHudOverlaysOn;
  HudResourcesSetup();
  PlayerStatusLoad();
  HudResourcesLoad();
  return 1;
}

void HudStart() {
  HudCreateTasks();
  HudResetElements();
  StatusHudStartStep();
  // A shake ended by HudKillTasks leaves the portrait's glow copies on.
  for (int32_t side = 0; side < kHudPlayers; ++side) HudSlot(side, 0).flags = HudSlot(side, 0).flags & ~kHudGlow;
}

void HudRestart() {
  HudKillTasks();
  HudStart();
}

void HudKillTasks() { BattleTaskKillRun(kHudKill); }

void BattleInterfaceTerm() {
  HudTerm();
  PlayerStatusTerm();
  HudResourcesRelease();
  // Cleared once the three release steps above have run.
  ForgetStatusRecords();
  BattleRaiseEvent(kEventHudReset, 0, 0);
  StatusClearCommandTask();
}

void HudReset() {
  ForgetStatusRecords();
  BattleRaiseEvent(kEventHudReset, 0, 0);
  StatusClearCommandTask();
  // Overwrites the request words without dropping them, where HudTerm drops each file first.
  HudResourceBlockReset();
  PlayerStatusClear();
  HudResourcesClear();
}

REX_FUNC(BattleInterfaceInit);
REX_FUNC(BattleInterfaceTerm);
REX_FUNC(HudLoadResources);
REX_FUNC(HudStart);
REX_FUNC(HudRestart);
REX_FUNC(HudKillTasks);
REX_FUNC(HudReset);
