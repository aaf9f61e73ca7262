/*
 * Compares the live set-up block with last frame's copy, sends a changed timer or clock to its
 * digits and raises events for a timer reaching 0 or a falling group count.
 */
#include "game/battle/hud/hud_resources.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void HudCheckSetupChanges() {
  const HudResources& r = *gHudResources;
  if (r.watch_enabled == 0 || r.setup == 0u || r.player_block0 == 0u) return;
  const HudSetupBlock& live = *rex::GuestPtr<HudSetupBlock>(r.setup);
  const HudSetupBlock& copy = *rex::GuestPtr<HudSetupBlock>(r.player_block0);
  if (r.has_set_a != 0 && live.round_timer != copy.round_timer) {
    HudSetTimer(live.round_timer);
    // Tested only when the timer has changed, so one that stays at 0 raises nothing more.
    if (live.round_timer == 0) BattleRaiseEvent(kEventTimerOut, 0, 0);
  }
  if (r.has_set_d != 0 && live.clock != copy.clock) HudSetClock(live.clock);
  if (r.has_group_b != 0 && copy.group_b > live.group_b) BattleRaiseEvent(kEventGroupBFell, 0, 0);
  if (r.has_group_c != 0 && copy.group_c > live.group_c) BattleRaiseEvent(kEventGroupCFell, 0, 0);
}

REX_FUNC(HudCheckSetupChanges);
