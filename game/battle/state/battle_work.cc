#include "game/battle/state/battle_work.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(BattleWork, gBattleWorkBlock, 0x82348A80);
REX_GLOBAL_AT(rex::be<uint32_t>, gBattleWork, 0x8235F070);
REX_GLOBAL(SideWins, gSideWins);
REX_GLOBAL_AT(rex::be<float>, gCarryHealth, 0x8235F064);
REX_GLOBAL_AT(rex::be<float>, gCarryEnergy, 0x8235F060);
REX_GLOBAL(SkillSelections, gSkillSelection);
REX_GLOBAL(rex::be<uint32_t>, gScreenMPoints);

BattleWork* BattleWorkGet() {
  const uint32_t work = *gBattleWork;
  return work == 0 ? nullptr : rex::GuestPtr<BattleWork>(work);
}

// Every reader takes any non-zero pause word as paused; the effect context keeps its own 16-bit copy.
bool BattlePaused(const BattleWork& work) { return work.pause_owner != 0; }
