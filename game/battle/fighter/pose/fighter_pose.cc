#include "game/battle/fighter/pose/fighter_pose.h"

#include "game/battle/battle_log.h"
#include "game/battle/fighter/motion/motion_step.h"
#include "game/battle/fighter/pose/fighter_collision.h"
#include "game/battle/fighter/pose/fighter_look_at.h"
#include "game/battle/fighter/pose/fighter_placement.h"
#include "game/battle/fighter/pose/ground_contact.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/world_walk.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The airborne variant of an action number.
constexpr uint32_t kPoseAirborneAction = 0x100;
// The control state a pending action is played in, and the states it may start from.
constexpr int32_t kPosePendingActionState = 13;
constexpr int32_t kPoseLastFreeState = 1;
// The motion end behaviour of a pending action and its root-motion flags.
constexpr int8_t kPosePendingHoldMode = 2;
constexpr uint32_t kPosePendingRootFlags = 1;

FighterWork& PoseFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// The per-frame routine of the fighter's control state in `table`, read just
// before its call; a state outside the table is refused, logged (0: no call).
uint32_t PoseStateRoutine(const FighterStateTable& table, uint32_t fighter, const char* which) {
  const int32_t state = static_cast<int8_t>(PoseFighter(fighter).action_state);
  if (state < 0 || state >= kFighterStates) {
    BattleLog().error("battle: fighter control state {} has no {} routine; skipped", state, which);
    return 0;
  }
  return table.slots[state];
}

// The meter as shown: its share of the maximum times the display scale,
// truncated, at least 1 while anything is left; 0 when nothing is.
int16_t PoseMeterDisplay(const FighterWork& f) {
  const float meter = f.health;
  if (!(meter > 0.0f)) return 0;
  const float share = meter / static_cast<float>(f.max_health);
  const float scaled = share * qvr1::fighter::ImageFloat(qvr1::fighter::kMeterDisplayScale);
  const int32_t n = qvr1::gf::ToInt32Saturating(scaled);
  return static_cast<int16_t>(n > 1 ? n : 1);
}

}  // namespace

void FighterStartPendingAction(uint32_t fighter) {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || work->script_active != 0) return;
  FighterWork& f = PoseFighter(fighter);
  const int16_t pending = f.pending_action;
  if (pending <= 0) return;
  const int32_t state = static_cast<int8_t>(f.action_state);
  if (state < kFighterStateNeutral || state > kPoseLastFreeState) return;
  f.state_action_played = 1;
  f.motion_hold_mode = kPosePendingHoldMode;
  f.action_word = static_cast<uint32_t>(int32_t{pending});
  f.root_motion_flags = kPosePendingRootFlags;
  FighterUpdateSkeleton(fighter);
  if (f.glow_points[0] != 0) f.action_word = f.action_word + kPoseAirborneAction;
  FighterEnterState(fighter, kPosePendingActionState);
  f.pending_action = 0;
}

// Each step runs for the first fighter, then for the second, before the next
// step begins; the first fighter alternates from frame to frame. The body
// collision waits while a fighter script runs.
void FighterPoseTask(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || BattlePaused(*work)) return;
  const uint32_t a0 = rex::GuestAddressOf(&work->fighters[0]);
  const uint32_t a1 = rex::GuestAddressOf(&work->fighters[1]);
  const uint32_t pair[2] = {work->order_swap == 0 ? a0 : a1, work->order_swap == 0 ? a1 : a0};

  for (uint32_t f : pair) FighterStartPendingAction(f);
  FighterStateTablesFill();
  for (uint32_t f : pair) rex::GuestCallIfSet(PoseStateRoutine(*gStateUpdateTable, f, "update"), f);
  for (uint32_t f : pair) rex::GuestCallIfSet(PoseStateRoutine(*gStateMoveTable, f, "movement"), f);
  for (uint32_t f : pair) FighterMotionStep(f);
  FighterLimitDistance();
  for (uint32_t f : pair) FighterUpdateHeight(f);
  if (work->script_active == 0) {
    for (uint32_t f : pair) FighterResolveBodyCollision(f);
  }
  for (uint32_t f : pair) FighterResolveStageCollision(f);
  for (uint32_t f : pair) FighterUpdateFacing(f, float{PoseFighter(f).facing_rate});
  for (uint32_t f : pair) FighterLookAt(f);
  for (uint32_t f : pair) {
    if (const uint32_t model = PoseFighter(f).model_instance; model != 0u) ModelComputeWorld(model);
  }
  for (uint32_t f : pair) {
    if (const uint32_t model = PoseFighter(f).model_instance; model != 0u) ModelSavePose(model);
  }
  for (uint32_t f : pair) {
    if (PoseFighter(f).contact_solve_off == 0) FighterSolveContacts(f);
  }
  for (uint32_t f : pair) FighterUpdateRefPoints(f, int32_t{-1});
  work->order_swap = work->order_swap == 0 ? 1 : 0;

  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    const FighterWork& f = work->fighters[p];
    PlayerSkillRecord& shown = work->player_records[p];
    shown.health_shown = PoseMeterDisplay(f);
    shown.energy_shown = static_cast<int16_t>(qvr1::gf::ToInt32Saturating(float{f.energy}));
  }
}

REX_FUNC_AT(FighterPoseTask, 0x820E4EB8);
REX_FUNC(FighterStartPendingAction);
