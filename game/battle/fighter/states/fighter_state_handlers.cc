#include "game/battle/fighter/states/fighter_state_handlers.h"

#include "game/battle/battle_log.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_questions.h"
#include "game/battle/com/com_ai_think.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/command_state.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/motion/action_log.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

constexpr int32_t kHandlerNoAction = -1;
constexpr uint32_t kHandlerNoRate = 0;
// Root motion of the next skeleton update: leaving a state, taking off (vertical), landing.
constexpr uint32_t kHandlerRootExit = 1;
constexpr uint32_t kHandlerRootTakeOff = 4;
constexpr uint32_t kHandlerRootLand = 8;
// An action's airborne variant.
constexpr uint32_t kHandlerAirVariant = 0x100;
// The actions and states the handlers name.
constexpr uint32_t kHandlerChargeAction = 12;
constexpr int32_t kHandlerChargeFullState = 12;
constexpr uint32_t kHandlerHoldLoopAction = 9;
constexpr int32_t kHandlerHoldLoopExit = 10;
constexpr int32_t kHandlerDriftEventExit = 16;
// The hold of FighterStepHoldRelease: the second state byte's marks, the
// decision that holds on (the computer's) and the one that releases at once.
constexpr uint8_t kHandlerHoldMark = 9;
constexpr uint8_t kHandlerReleaseMark = 5;
constexpr int32_t kHandlerHoldOn = 2;
constexpr int32_t kHandlerHoldRelease = 9;
// The decision that cuts a cancelable motion short, and the window's cancels.
constexpr int32_t kHandlerCancel = 1;
constexpr int32_t kHandlerWindowFirst = 6;
constexpr int32_t kHandlerWindowLast = 8;
// The action entry's exit flags of the drift event: bit 0, bit 1.
constexpr uint32_t kHandlerExitPlain = 1;
constexpr uint32_t kHandlerExitPlayed = 2;

// The queued action: its phases that move the fighter (drift, straight move),
// the skill sound, the window's length and finish button, the record's energy
// cost (s16 +18), the repetition penalty per unit and its label.
constexpr uint8_t kHandlerQueuedDrift = 2;
constexpr uint8_t kHandlerQueuedMove = 3;
constexpr int32_t kHandlerSkillSound = 39;
constexpr uint32_t kHandlerWindowLength = 0x8201B240;
constexpr uint32_t kHandlerWindowRate = qvr1::fighter::kLandBlendRate;  // the landing's image float
constexpr int32_t kHandlerFinishButton = 2;
constexpr uint32_t kQueuedEnergyCost = 18;
constexpr int32_t kHandlerRepetitionPenalty = -200;
constexpr uint32_t kHandlerPenaltyLabel = 0x82023FB4;

FighterWork& HandlerFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
bool HandlerAirborne(const FighterWork& f) { return f.glow_points[0] != 0; }
bool HandlerEnded(const FighterWork& f) { return f.motion_ended != 0; }
float HandlerTimeStep() {
  const BattleWork* work = BattleWorkGet();
  return work == nullptr ? 0.0f : float{work->time_step};
}

void HandlerUpdateMotion(uint32_t fighter) { FighterUpdateMotion(fighter, 0); }
void HandlerPlay(uint32_t fighter, uint32_t action) {
  HandlerFighter(fighter).action_word = action;
  FighterPlayActionMotion(fighter);
}
void HandlerSkeleton(uint32_t fighter, uint32_t root_flags) {
  HandlerFighter(fighter).root_motion_flags = root_flags;
  FighterUpdateSkeleton(fighter);
}
void HandlerCommandReset(uint32_t fighter) { CommandStateReset(rex::GuestAddressOf(&HandlerFighter(fighter).command)); }

// Enters `state` through its entry; a number without a state is refused, logged.
void HandlerEnter(uint32_t fighter, int32_t state) {
  if (state < 0 || state >= kFighterStates) {
    BattleLog().error("battle: a state handler was given state {}, which does not exist; the state stays", state);
    return;
  }
  FighterStateEntryCall(fighter, state);
}

// The computer opponent decides for a fighter without a pad, the player's
// input otherwise; `by_player` tells which.
int32_t HandlerDecide(uint32_t fighter, bool* by_player = nullptr) {
  const bool player = HandlerFighter(fighter).command.pad_slot >= 0;
  if (by_player != nullptr) *by_player = player;
  return player ? FighterInputThink(fighter) : ComAiThink(fighter);
}
bool HandlerChanged(const FighterWork& f, int32_t state) {
  return state >= 0 && state != static_cast<int8_t>(f.action_state);
}

// Lands a fighter in the air whose root is at or below the floor (or whose
// height is not a number): plays `action` when given and restarts the pose
// blend at the rate at `rate` when given.
void HandlerLand(uint32_t fighter, int32_t action, uint32_t rate) {
  FighterWork& f = HandlerFighter(fighter);
  if (!HandlerAirborne(f)) return;
  const float root = rex::Load<float>(f.character_row + kCharParamsRootHeight);
  const float height = (float{f.position.y} - root) - float{f.floor_height};
  if (height > qvr1::core::ImageZero()) return;
  f.glow_points[0] = 0;
  if (action != kHandlerNoAction) HandlerPlay(fighter, static_cast<uint32_t>(action));
  HandlerSkeleton(fighter, kHandlerRootLand);
  if (rate != kHandlerNoRate) {
    f.pose_blend = qvr1::core::ImageZero();
    f.pose_blend_rate = ImageFloat(rate);
  }
}

// Jumps after an opponent in the air that is off the facing window, far
// enough above or below and steep enough (horizontal distance squared over
// height difference squared below the limit at `slope`).
void HandlerFollowJump(uint32_t fighter, uint32_t action, uint32_t slope) {
  FighterWork& f = HandlerFighter(fighter);
  const FighterWork& o = HandlerFighter(f.opponent);
  if (HandlerAirborne(f) || !HandlerAirborne(o)) return;
  if (ValueWithinWindow(f.facing_delta & 0xFFFFu, ImageFloat(fc::kFollowFacingWindow)) != 0) return;
  const float dy = float{f.ref_points[0].y} - float{o.ref_points[0].y};
  const float q = dy * dy;
  if (!(ImageFloat(fc::kFollowHeightSq) < q)) return;
  const float dx = float{f.ref_points[0].x} - float{o.ref_points[0].x};
  const float dz = float{f.ref_points[0].z} - float{o.ref_points[0].z};
  const float ratio = qvr1::gf::Fma(dx, dx, dz * dz) / q;
  if (!(ImageFloat(slope) > ratio)) return;
  f.glow_points[0] = 1;
  HandlerPlay(fighter, action);
  HandlerSkeleton(fighter, kHandlerRootTakeOff);
  f.pose_blend = qvr1::core::ImageZero();
  f.pose_blend_rate = ImageFloat(fc::kTakeOffBlendRate);
}

// Drops the input of the motion's early frames; clears the second state byte in its last ones.
void HandlerEarlyReset(uint32_t fighter) {
  FighterWork& f = HandlerFighter(fighter);
  if (f.motion_frames_left > ImageFloat(fc::kEarlyInputFrames)) {
    HandlerCommandReset(fighter);
  } else {
    f.action_state_b = 0;
  }
}

// Leaves the state for `state`, whatever it is.
void HandlerExit(uint32_t fighter, int32_t state) {
  HandlerSkeleton(fighter, kHandlerRootExit);
  HandlerFighter(fighter).state_action_played = 0;
  HandlerEnter(fighter, state);
}

// Moves the fighter by its launch velocity, decaying with the time in the state.
void HandlerDrift(uint32_t fighter) {
  FighterWork& f = HandlerFighter(fighter);
  float share = -qvr1::gf::Fms(f.state_time, ImageFloat(fc::kDriftDecay), 1.0f);
  if (!(share >= qvr1::core::ImageZero())) share = qvr1::core::ImageZero();
  const float step = HandlerTimeStep() * float{f.motion_speed};
  f.position.x = float{f.position.x} + (float{f.launch_velocity.x} * share) * step;
  f.position.y = float{f.position.y} + (float{f.launch_velocity.y} * share) * step;
  f.position.z = float{f.position.z} + (float{f.launch_velocity.z} * share) * step;
}

// The free handlers' decision: the decided state is entered when it differs,
// the phase byte cleared unless kept.
void HandlerFreeDecide(uint32_t fighter, bool keep_phase) {
  const int32_t next = HandlerDecide(fighter);
  FighterWork& f = HandlerFighter(fighter);
  if (!HandlerChanged(f, next)) return;
  if (!keep_phase) f.state_action_played = 0;
  HandlerEnter(fighter, next);
}

// What the run-to-end handlers do besides running the motion out.
struct HandlerToEndWay {
  bool early_reset;  // drops early input before the motion update
  bool land;         // the landing test without an action
  bool clear_flags;  // forgets the reaction history
  bool clear_count;  // clears the command's counter B after the player's decision
};

void HandlerToEndFrame(uint32_t fighter, HandlerToEndWay way) {
  if (way.early_reset) HandlerEarlyReset(fighter);
  HandlerUpdateMotion(fighter);
  if (!HandlerEnded(HandlerFighter(fighter))) return;
  if (way.land) HandlerLand(fighter, kHandlerNoAction, fc::kLandBlendRate);
  if (way.clear_flags) FighterClearFlagPair(fighter);
  bool by_player = false;
  const int32_t next = HandlerDecide(fighter, &by_player);
  if (way.clear_count && by_player) HandlerFighter(fighter).command.frame_counter_b = 0;
  HandlerExit(fighter, next);
}

// Starts a state's loop action (its airborne variant in the air) once its first motion has ended.
void HandlerStartLoop(uint32_t fighter, uint32_t action) {
  FighterWork& f = HandlerFighter(fighter);
  if (f.state_action_played != 0 || !HandlerEnded(f)) return;
  HandlerPlay(fighter, HandlerAirborne(f) ? action + kHandlerAirVariant : action);
  f.state_action_played = 1;
}

// The flags of the action entry the fighter plays (0 without an entry).
uint32_t HandlerEntryFlags(const FighterWork& f) {
  return f.action_data == 0u ? 0u : uint32_t{rex::GuestPtr<ActionEntry>(f.action_data)->flags};
}

// Leaves for state 16 (played when the entry's flag 2 alone is set) under the
// entry's exit flags, else for the decided state.
void HandlerLeaveByEntryFlags(uint32_t fighter, uint32_t flags) {
  HandlerSkeleton(fighter, kHandlerRootExit);
  FighterWork& f = HandlerFighter(fighter);
  f.state_action_played = 0;
  int32_t next = kHandlerDriftEventExit;
  if ((flags & kHandlerExitPlain) == 0u) {
    if ((flags & kHandlerExitPlayed) != 0u) {
      f.state_action_played = 1;
    } else {
      next = HandlerDecide(fighter);
    }
  }
  HandlerEnter(fighter, next);
}

// Charges the queued action once: its energy cost, its skill (with the
// skill's sound unless the skill is quiet) and, for the computer opponent, a
// log entry of the action.
void HandlerChargeQueued(uint32_t fighter) {
  FighterWork& f = HandlerFighter(fighter);
  if (f.queued_action == 0u) {
    BattleLog().error("battle: player {} performs a queued action without a record; nothing is charged",
                      int32_t{f.player_index});
    f.queued_action_paid = 1;
    return;
  }
  const CommandNode& node = *rex::GuestPtr<CommandNode>(f.queued_action);
  if ((node.flags & kCommandNeedsEnergy) != 0u) {
    const int16_t cost = rex::Load<int16_t>(f.queued_action + kQueuedEnergyCost);
    FighterSpendEnergy(fighter, static_cast<float>(cost), 0);
  }
  if ((node.flags & kCommandNeedsSkill) != 0u) {
    const int16_t skill = node.skill;
    FighterFindAffordableForm(fighter, int32_t{skill}, 0);
    f.used_skill = skill;
    if (skill >= 0) {
      const SkillRecord* record = SkillRecordOf(skill);
      if (record != nullptr && record->use_sound_off == 0) FighterPlaySound(0, kHandlerSkillSound);
    }
  }
  if (f.command.pad_slot < 0) FighterActionLogPush(fighter, kActionLogCurrent);
  f.queued_action_paid = 1;
}

// Moves the fighter along the straight line from its move start to its goal by the share of the move's time run.
void HandlerMoveAlong(FighterWork& f) {
  float share = f.state_time / f.move_duration;
  if (share < 0.0f) {
    share = 0.0f;
  } else if (share > 1.0f) {
    share = 1.0f;
  }
  VecLerp(rex::GuestAddressOf(&f.position), rex::GuestAddressOf(&f.move_from),
          rex::GuestAddressOf(&f.launch_contact_point), share);
}

// Whether a pad holds one of the window buttons of the entry (mask bits 0, 1
// and 3) at least as long as the window has been open.
bool HandlerWindowHeld(const FighterWork& f, const CommandNode& node) {
  const float opened = f.hit_camera_cooldown;
  for (const int32_t button : {0, 1, 3}) {
    if ((node.buttons & (1 << button)) == 0) continue;
    if (static_cast<float>(int32_t{f.command.button_timers[button]}) >= opened) return true;
  }
  return false;
}

// Leaving the queued action: the command record starts again, the log marks
// the way out and the score pays for the repetition.
void HandlerLeaveQueued(uint32_t fighter, int32_t marker) {
  HandlerCommandReset(fighter);
  FighterActionLogPush(fighter, marker);
  FighterAddScore(fighter, kHandlerRepetitionPenalty * FighterActionLogRepetition(fighter), kHandlerPenaltyLabel);
}

}  // namespace

void FighterStepNeutral(uint32_t fighter) {
  FighterWork& f = HandlerFighter(fighter);
  f.kind1_marked = 1;
  HandlerUpdateMotion(fighter);
  if (!(f.state_time < ImageFloat(fc::kNeutralIdleTime))) FighterClearFlagPair(fighter);
  HandlerLand(fighter, 0, fc::kFreeLandBlendRate);
  HandlerFreeDecide(fighter, false);
}

void FighterStepFreeKeepPhase(uint32_t fighter) {
  HandlerUpdateMotion(fighter);
  HandlerLand(fighter, 1, fc::kFreeLandBlendRate);
  HandlerFreeDecide(fighter, true);
}

void FighterStepFreeFollow(uint32_t fighter) {
  HandlerUpdateMotion(fighter);
  if (!HandlerAirborne(HandlerFighter(fighter))) {
    HandlerFollowJump(fighter, 2 + kHandlerAirVariant, fc::kFollowSlopeFree);
  } else {
    HandlerLand(fighter, 2, fc::kFreeLandBlendRate);
  }
  HandlerFreeDecide(fighter, false);
}

void FighterStepFree(uint32_t fighter) {
  HandlerUpdateMotion(fighter);
  HandlerLand(fighter, 3, fc::kFreeLandBlendRate);
  HandlerFreeDecide(fighter, false);
}

void FighterStepCharge(uint32_t fighter) {
  HandlerUpdateMotion(fighter);
  HandlerLand(fighter, static_cast<int32_t>(kHandlerChargeAction), fc::kChargeLandBlendRate);
  const int32_t next = HandlerDecide(fighter);
  HandlerStartLoop(fighter, kHandlerChargeAction);
  FighterWork& f = HandlerFighter(fighter);
  const float full = f.energy_max;
  float energy = qvr1::gf::Fma(HandlerTimeStep(), f.motion_speed, f.energy);
  if (!(energy < full)) energy = full;
  f.energy = energy;
  if (energy < full) {
    if (!HandlerChanged(f, next)) return;
    f.state_action_played = 0;
    f.command.frame_counter_b = 0;
    HandlerEnter(fighter, next);
    HandlerCommandReset(fighter);
    return;
  }
  f.energy = full;
  HandlerEnter(fighter, kHandlerChargeFullState);
}

void FighterStepToEndClearCount(uint32_t fighter) {
  HandlerToEndFrame(fighter, {.early_reset = false, .land = true, .clear_flags = false, .clear_count = true});
}

void FighterStepToEndEarlyResetLand(uint32_t fighter) {
  HandlerToEndFrame(fighter, {.early_reset = true, .land = true, .clear_flags = false, .clear_count = false});
}

void FighterStepToEnd(uint32_t fighter) {
  HandlerToEndFrame(fighter, {.early_reset = false, .land = true, .clear_flags = false, .clear_count = false});
}

void FighterStepToEndClearFlags(uint32_t fighter) {
  HandlerToEndFrame(fighter, {.early_reset = false, .land = false, .clear_flags = true, .clear_count = false});
}

void FighterStepToEndEarlyReset(uint32_t fighter) {
  HandlerToEndFrame(fighter, {.early_reset = true, .land = false, .clear_flags = false, .clear_count = false});
}

void FighterStepHoldRelease(uint32_t fighter) {
  FighterWork& f = HandlerFighter(fighter);
  if (f.action_state_b == kHandlerHoldMark || f.motion_frames_left > ImageFloat(fc::kEarlyInputFrames)) {
    HandlerCommandReset(fighter);
  } else {
    f.action_state_b = 0;
  }
  HandlerUpdateMotion(fighter);
  int32_t next = -1;
  if (f.action_state_b == kHandlerHoldMark) {
    bool holds = false;
    if (f.command.pad_slot < 0) {
      next = ComAiThink(fighter);
      holds = next == kHandlerHoldOn;
    } else {
      next = FighterInputThink(fighter);
      holds = FighterNewestDirection(rex::GuestAddressOf(&f.command)) > 0;
    }
    const float limit = ImageFloat(fc::kCancelWindowFrames) * (float{f.motion_speed} * HandlerTimeStep());
    if (!(f.state_time < limit)) holds = false;
    if (!holds) {
      f.action_state_b = kHandlerReleaseMark;
      f.action_state_c = 1;
    }
  }
  if (!HandlerEnded(f) && next != kHandlerHoldRelease) return;
  if (next < 0) {
    next = HandlerDecide(fighter);
    f.command.frame_counter_a = 0;
    if (next == kHandlerHoldRelease) next = kHandlerHoldOn;
  }
  HandlerLand(fighter, kHandlerNoAction, kHandlerNoRate);
  HandlerExit(fighter, next);
}

void FighterStepHoldLoop(uint32_t fighter) {
  HandlerUpdateMotion(fighter);
  HandlerStartLoop(fighter, kHandlerHoldLoopAction);
  FighterWork& f = HandlerFighter(fighter);
  if (!HandlerAirborne(f)) {
    HandlerFollowJump(fighter, kHandlerHoldLoopAction + kHandlerAirVariant, fc::kFollowSlopeHold);
  } else {
    HandlerLand(fighter, static_cast<int32_t>(kHandlerHoldLoopAction), fc::kFreeLandBlendRate);
  }
  if (!HandlerChanged(f, HandlerDecide(fighter))) return;
  f.command.frame_counter_a = 0;
  HandlerEnter(fighter, kHandlerHoldLoopExit);
}

void FighterStepCancelable(uint32_t fighter) {
  HandlerUpdateMotion(fighter);
  const int32_t next = HandlerDecide(fighter);
  FighterWork& f = HandlerFighter(fighter);
  if (f.action_state_b != 0) return;
  if (!HandlerEnded(f) && next != kHandlerCancel) return;
  f.root_motion_flags = 0;
  HandlerLand(fighter, kHandlerNoAction, kHandlerNoRate);
  HandlerExit(fighter, next);
  HandlerCommandReset(fighter);
}

void FighterStepCancelWindow(uint32_t fighter) {
  int32_t next = kFighterStateNeutral;
  HandlerUpdateMotion(fighter);
  FighterWork& f = HandlerFighter(fighter);
  if (!(f.motion_frames_left > ImageFloat(fc::kCancelWindowFrames))) {
    f.action_state_b = 0;
    f.action_state_c = 0;
    const int32_t decided = HandlerDecide(fighter);
    if (decided >= kHandlerWindowFirst && decided <= kHandlerWindowLast) next = decided;
  }
  if (!HandlerEnded(f) && next == kFighterStateNeutral) return;
  FighterClearFlagPair(fighter);
  HandlerExit(fighter, next);
  HandlerCommandReset(fighter);
}

void FighterStepDriftEvent(uint32_t fighter) {
  HandlerDrift(fighter);
  HandlerUpdateMotion(fighter);
  FighterWork& f = HandlerFighter(fighter);
  if (!(f.motion_frames_left > ImageFloat(fc::kDriftCancelFrames))) f.action_state_b = 0;
  if (!HandlerEnded(f) && f.react_duration > f.state_time) return;
  const uint32_t flags = HandlerEntryFlags(f);
  if ((flags & (kHandlerExitPlain | kHandlerExitPlayed)) == 0u) {
    HandlerLand(fighter, kHandlerNoAction, fc::kLandBlendRate);
  }
  HandlerLeaveByEntryFlags(fighter, flags);
  FighterSettleHitCount(fighter);
}

void FighterStepQueuedAction(uint32_t fighter) {
  FighterWork& f = HandlerFighter(fighter);
  CommandState& c = f.command;
  const bool computer = c.pad_slot < 0;
  if (f.state_action_played == 0 && c.pending_node == 0u && f.queued_action_paid == 0) HandlerChargeQueued(fighter);
  if (f.state_action_played == kHandlerQueuedDrift) {
    HandlerDrift(fighter);
  } else if (f.state_action_played == kHandlerQueuedMove) {
    HandlerMoveAlong(f);
  }
  // The input window, open while the cooldown is 0.0 or above (from that state time).
  int32_t keep_write = c.queue_write;
  if (f.hit_camera_cooldown >= 0.0f) {
    const int32_t read = c.queue_read & (kCommandQueueEntries - 1);
    const uint32_t entry = c.queue[read].node;
    if (entry == 0u) {
      FighterCameraCheck(fighter);
      f.hit_camera_cooldown = ImageFloat(kMotionStartFrameAddress);
    } else {
      const CommandNode& node = *rex::GuestPtr<CommandNode>(entry);
      keep_write = (read + (node.child_count < 1 ? 2 : 1)) % kCommandQueueEntries;
      const bool held = computer ? ComAiWindowHoldCheck(fighter) != 0 : HandlerWindowHeld(f, node);
      if (!held) FighterCameraCheck(fighter);
    }
  }
  const float opened = f.hit_camera_cooldown;
  if (opened >= 0.0f) {
    const float elapsed = f.state_time - opened;
    f.kind1_marked = 1;
    if (c.queue_write != keep_write) {
      c.queue_write = keep_write;
      c.current_node = c.queue[c.queue_read & (kCommandQueueEntries - 1)].node;
    }
    if (!(ImageFloat(kHandlerWindowLength) > elapsed)) {
      FighterCameraCheckMark(fighter);
    } else {
      const bool finish = computer ? ComAiWindowFinishCheck(fighter) != 0 : c.button_timers[kHandlerFinishButton] == 1;
      if (finish) {
        FighterCameraCheck(fighter);
        HandlerSkeleton(fighter, kHandlerRootExit);
        HandlerEnter(fighter, kFighterStateNeutral);
        HandlerLeaveQueued(fighter, kActionLogFinished);
      }
      f.motion_speed_once = ImageFloat(kHandlerWindowRate);
    }
  }
  FighterUpdateMotion(fighter, 1);
  if (!HandlerEnded(f) || f.motion_hold_mode > 0) return;
  HandlerLand(fighter, kHandlerNoAction, fc::kLandBlendRate);
  HandlerLeaveByEntryFlags(fighter, HandlerEntryFlags(f));
  HandlerLeaveQueued(fighter, kActionLogEnded);
}

void FighterStepDrift(uint32_t fighter) {
  HandlerDrift(fighter);
  HandlerUpdateMotion(fighter);
  FighterWork& f = HandlerFighter(fighter);
  const float cancel = ImageFloat(fc::kDriftCancelFrames);
  if (!(f.motion_frames_left > cancel)) {
    f.action_state_b = 0;
    if (!(f.action_time < cancel)) f.action_state_c = 0;
  }
  if (!HandlerEnded(f) && f.react_duration > f.state_time) return;
  HandlerLand(fighter, kHandlerNoAction, fc::kLandBlendRate);
  HandlerExit(fighter, HandlerDecide(fighter));
  f.after_timer = ImageFloat(fc::kAfterTimerStart);
}

REX_FUNC_AT(FighterStepNeutral, 0x820E7DF8);
REX_FUNC_AT(FighterStepFreeKeepPhase, 0x820E7F70);
REX_FUNC_AT(FighterStepFreeFollow, 0x820E80A8);
REX_FUNC_AT(FighterStepFree, 0x820E82C0);
REX_FUNC_AT(FighterStepCharge, 0x820E8408);
REX_FUNC_AT(FighterStepToEndClearCount, 0x820E8618);
REX_FUNC_AT(FighterStepHoldRelease, 0x820E8748);
REX_FUNC_AT(FighterStepToEndEarlyResetLand, 0x820E8970);
REX_FUNC_AT(FighterStepHoldLoop, 0x820E8AD0);
REX_FUNC_AT(FighterStepCancelable, 0x820E8D28);
REX_FUNC_AT(FighterStepToEnd, 0x820E8E50);
REX_FUNC_AT(FighterStepCancelWindow, 0x820E94D8);
REX_FUNC_AT(FighterStepDriftEvent, 0x820E95E0);
REX_FUNC_AT(FighterStepDrift, 0x820E9808);
REX_FUNC_AT(FighterStepQueuedAction, 0x820E8F70);
REX_FUNC_AT(FighterStepToEndClearFlags, 0x820E9A18);
REX_FUNC_AT(FighterStepToEndEarlyReset, 0x820E9AD8);
