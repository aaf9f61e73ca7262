#include "game/battle/fighter/fighter_pose.h"

#include "game/battle/control/battle_work.h"
#include "game/battle/fighter/fighter_skeleton.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// The pending actions, the state handlers, the motion step, placement and
// collisions come with the pose preparation; until then a frame turns each
// fighter by its facing rate and swaps the fighters' order. Nothing runs while
// the fight is paused.
void FighterPoseTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || BattlePaused(*work)) return;
  for (FighterWork& f : work->fighters) FighterUpdateFacing(rex::GuestAddressOf(&f), f.facing_rate);
  work->order_swap = work->order_swap == 0 ? 1 : 0;
}

REX_FUNC_AT(FighterPoseTask, 0x820E4EB8);
