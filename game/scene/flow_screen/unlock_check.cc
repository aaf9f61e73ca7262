/*
 * Starts a reward's platform operation when the given fighter belongs to a reward group and all
 * the fighters that group requires are available.
 */
#include "game/scene/flow_screen/unlock_check.h"

#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void FlowCheckUnlockSet(int32_t fighter, uint32_t available) {
  if (fighter < 0 || fighter >= static_cast<int32_t>(kFighterCount)) return;
  const uint32_t mask = FighterAvailabilityMask(rex::GuestPtr<uint8_t>(available));
  const uint32_t bit = 1u << fighter;
  if (kFighterRewardGroup[fighter] == kNoRewardGroup || (mask & bit) == 0) return;
  for (uint32_t i = 0; i < kFighterCount; ++i) {
    const int32_t group = kFighterRewardGroup[i];
    if ((mask & (1u << i)) == 0 || group == kNoRewardGroup) continue;
    const uint32_t required = kRewardMask[group];
    if ((required & bit) == 0) continue;
    // Group 0 requires 0x2C, fighters 2, 3 and 5; with just 2 and 5 available, 0x08 remains and
    // nothing is earned.
    if ((required & ~mask) != 0) return;
    FlowSaveOperation(kRewardKind[group]);
    return;
  }
}

REX_FUNC(FlowCheckUnlockSet);
