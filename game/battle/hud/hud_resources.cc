#include "game/battle/hud/hud_resources.h"

#include "game/battle/battle_log.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(HudResources, gHudResources);
REX_GLOBAL(HudObjects, gHudObjects);

HudElement& HudSlot(int32_t side, int32_t slot) {
  if (side == 0 && slot >= 0 && slot < kHudSharedSlots) return gHudObjects->side0[slot];
  if (side == 1 && slot >= 0 && slot < kHudSideSlots) return gHudObjects->side1[slot];
  BattleLog().error("hud: side {} has no slot {}; slot 0 of side 0 stands in", side, slot);
  return gHudObjects->side0[0];
}
