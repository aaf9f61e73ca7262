/*
 * Advances a fighter by one frame in the states that play out a motion, charge, recover by mashing
 * or clash. The motion states play the motion on and then look for a way out, such as its end or a
 * quick command, and enter the next state through FighterStateEntryCall. Options and action fields
 * are stored before that call so that the entry routine finds them. In the clash each fighter
 * counts its own exchanges and compares its press total with the opponent's; state_action_played
 * holds the clash's phase there.
 */
#include "game/battle/fighter/states/state_updates.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/com/com_ai_decisions.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/motion/fighter_action_services.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/states/state_constants.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The score log's label of a won clash.
struct ClashScoreLabel {
  char text[16];
};
REX_GLOBAL(ClashScoreLabel, gClashScoreLabel);

namespace {

namespace st = qvr1::states;

constexpr char kClashWinLabel[16] = "CLASH WIN";
constexpr int32_t kClashWinScore = 400;
// The states these routines enter.
constexpr int32_t kStateQueued = 13;
constexpr int32_t kStateForm = 16;
constexpr int32_t kStateRise = 17;
constexpr int32_t kStateLand = 29;
constexpr int32_t kStateQuick = 30;
constexpr int32_t kStateClashLost = 32;
// Root motion on leaving a state, and on the clash's first exchange on the ground.
constexpr uint32_t kRootExit = 1;
constexpr uint32_t kRootClashGround = 5;
// A hold counter within this many frames either side of 0 counts as a quick press.
constexpr int32_t kQuickHold = 6;
constexpr int8_t kLevelQuick = 2;
constexpr int8_t kLevelNone = -1;
// The sequence the armed trigger starts.
constexpr int32_t kSequenceValue = 128;
constexpr int32_t kSequenceFlags = 160;
// The clash: the exchanges per judge, the last judged count, the lead that
// ends it, the winner's action, the sparks per exchange and the first half of
// the camera request's second word.
constexpr int32_t kClashJudgeEvery = 8;
constexpr int32_t kClashLastJudged = 71;
constexpr int32_t kClashLead = 100;
constexpr uint32_t kClashWinAction = 234;
constexpr int32_t kClashSparksPerExchange = 3;
constexpr uint32_t kClashCameraWord = 1;

FighterWork& UpdateFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
bool Airborne(const FighterWork& f) { return f.glow_points[0] != 0; }
bool ByPlayer(const FighterWork& f) { return f.command.pad_slot >= 0; }
int8_t ControlLevel(const FighterWork& f) { return static_cast<int8_t>(f.round_state); }
// Signed view of the byte beside the airborne flag: above 0 it is armed, below 0 it fires in the
// state's routine, and 0 is idle.
int8_t& Trigger(FighterWork& f) { return *reinterpret_cast<int8_t*>(&f.glow_points[1]); }
float FrameStep(const FighterWork& f) {
  const BattleWork* work = BattleWorkGet();
  return work == nullptr ? 0.0f : float{f.motion_speed} * float{work->time_step};
}

void Motion(uint32_t fighter) { FighterUpdateMotion(fighter, 0); }
// The root motion of `flags`, then the skeleton.
void Skeleton(uint32_t fighter, uint32_t flags) {
  // The flags must be in place before the skeleton call; FighterUpdateTask clears them again in
  // its next unpaused frame.
  UpdateFighter(fighter).root_motion_flags = flags;
  FighterUpdateSkeleton(fighter);
}
void OnStage(FighterWork& f) { f.position.y = float{f.floor_height}; }
// The root moves by the velocity over the frame step.
void Drift(FighterWork& f, float dt) {
  f.position.x = float{f.position.x} + float{f.launch_velocity.x} * dt;
  f.position.y = float{f.position.y} + float{f.launch_velocity.y} * dt;
  f.position.z = float{f.position.z} + float{f.launch_velocity.z} * dt;
}
// A positive trigger becomes -1 (it fires in this call).
void StepTrigger(FighterWork& f) {
  if (Trigger(f) > 0) Trigger(f) = -1;
}
bool QuickHold(int32_t hold) { return hold >= -kQuickHold && hold <= kQuickHold; }

// The leave for state 30 of the sequence and charge states. Returns true when
// the state was left; otherwise steps the trigger where the window does not
// hold (the computer's window never steps it on the sequence path:
// `com_steps_outside`).
bool QuickLeave(uint32_t fighter, bool com_steps_outside) {
  FighterWork& f = UpdateFighter(fighter);
  const bool quick_level = ControlLevel(f) >= kLevelQuick;
  if (ByPlayer(f)) {
    // Inside the window a hold outside -6 to 6 returns without touching the trigger, so an armed
    // trigger waits for the window to close: a hold of 6 leaves the state, 7 stays. Below the
    // quick level the trigger steps at once.
    if (quick_level && float{f.state_time} <= st::kComReactTime) {
      if (!QuickHold(f.command.button_timers[2])) return false;
      FighterStateEntryCall(fighter, kStateQuick);
      return true;
    }
    StepTrigger(f);
    return false;
  }
  if (quick_level && float{f.state_time} <= st::kRateStd + FrameStep(f)) {
    if (ComAiQueryColumn8(fighter) == 0) return false;
    FighterStateEntryCall(fighter, kStateQuick);
    return true;
  }
  if (com_steps_outside) StepTrigger(f);
  return false;
}

// The newest entry of a command ring registers a new input this frame; a
// ring index out of range is logged and counts as none.
bool NewRingEntry(const CommandHistoryEntry* ring, int32_t newest, const char* which) {
  if (newest < 0 || newest >= kCommandHistoryEntries) {
    BattleLog().error("battle: the newest entry {} of command ring {} is out of range; no press counted", newest,
                      which);
    return false;
  }
  // A duration of 1 or -1 is an input's first frame; at 5 the same input is still running and is
  // not counted again.
  const int32_t count = ring[newest].duration;
  return ring[newest].direction != 0 && (count == 1 || count == -1);
}

uint32_t ClashLabel() {
  ClashScoreLabel& label = *gClashScoreLabel;
  if (label.text[0] == 0) std::memcpy(label.text, kClashWinLabel, sizeof(kClashWinLabel));
  return rex::GuestAddressOf(&label.text);
}

// One exchange: the action picked and played, its camera chosen, the state
// time restarted with the exchange's blend, and sparks between the fighters.
void ClashExchange(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  FighterPickClashAction(fighter);
  FighterPlayActionMotion(fighter);
  FighterClashReaction(fighter);
  // Restarting the state time sets the wait for the next exchange and also delays the camera
  // request, since ClashExchanging measures both from it.
  f.state_time = 0.0f;
  f.pose_blend = st::kTurnRate;
  f.pose_blend_rate = st::kClashBlendRate;
  rex::GuestLocal<Vec4> p;
  VecLerp(p.address(), rex::GuestAddressOf(&f.position), rex::GuestAddressOf(&UpdateFighter(f.opponent).position),
          st::kRetreatHeightWeight);
  FighterClashSparks(*p, kClashSparksPerExchange);
}

void AddRunningCount(FighterWork& f) {
  // Moves the presses since the last call into the total and clears them, so none is counted
  // twice; the sum is narrowed to 16 bits.
  f.press_bias = static_cast<int16_t>(int32_t{f.press_bias} + int32_t{f.press_count});
  f.press_count = 0;
}

// The judge of every eighth exchange: true when the clash goes on.
bool ClashJudge(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  // A positive difference means this fighter leads. A tie becomes 1 or -1 by the sign of
  // press_deficit, so equal totals still give a decision.
  int32_t diff = int32_t{f.press_bias} - int32_t{UpdateFighter(f.opponent).press_bias};
  if (diff == 0) diff = f.press_deficit < 0 ? -1 : 1;
  // A lead of exactly 100 goes on and 101 ends it. Judged counts are multiples of 8, so 64 is the
  // last that can go on, and 72 ends the clash even at a lead of 1.
  if (std::abs(diff) <= kClashLead && f.clash_exchanges < kClashLastJudged) return true;
  if (diff < 0) {
    FighterStateEntryCall(fighter, kStateClashLost);
  } else {
    // With the option set, state 13 starts the action stored here and not the move matcher's, so
    // these fields come before the entry call.
    f.state_action_played = 1;
    f.action_word = kClashWinAction;
    f.motion_hold_mode = 0;
    FighterStateEntryCall(fighter, kStateQueued);
    FighterAddScore(fighter, kClashWinScore, ClashLabel());
  }
  // Reached by winner and loser alike: the contact solving switch is cleared, and the flash that
  // the exchanges held without decay gets its decay.
  f.contact_solve_off = 0;
  BattleWork* work = BattleWorkGet();
  if (work != nullptr) work->flash_decay = st::kTurnRampA;
  return false;
}

void ClashExchanging(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  BattleWork* work = BattleWorkGet();
  if (work != nullptr) {
    work->flash_level = st::kClashBattleParam;
    work->flash_decay = 0.0f;
  }
  FighterBlendTowardTarget(fighter);
  Motion(fighter);
  // An outcome of 0 or more is a camera request still waiting; the -1 afterwards keeps it from
  // being sent again in this exchange.
  if (float{f.state_time} > st::kComReactTime && f.clash_outcome >= 0) {
    FighterCameraRequest(int32_t{f.clash_outcome}, static_cast<uint32_t>(int32_t{f.player_index}),
                         static_cast<uint32_t>(int32_t{f.camera_value}), kClashCameraWord, 0u);
    f.clash_outcome = -1;
  }
  if (!(float{f.state_time} > st::kClashExchangeTime)) return;
  f.clash_exchanges = static_cast<int16_t>(f.clash_exchanges + 1);
  const int32_t count = f.clash_exchanges;
  // The seventh exchange of each eight adds the presses to the total and the eighth judges it, so
  // with both fighters in step the totals are ready whichever updates first. A decided clash
  // returns before a new exchange starts, because the state has already changed.
  if (count % kClashJudgeEvery == 0) {
    if (!ClashJudge(fighter)) return;
  } else if (count % kClashJudgeEvery == kClashJudgeEvery - 1) {
    AddRunningCount(f);
  }
  ClashExchange(fighter);
}

}  // namespace

void FighterUpdateFollowTarget(uint32_t fighter) {
  FighterBlendTowardTarget(fighter);
  Motion(fighter);
}

void FighterUpdateEndToForm(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  Motion(fighter);
  if (f.motion_ended != 0) {
    // The root motion is applied before the new state is entered. The stage query and height below
    // run either way, so the root is on the stage in the frame of the change too.
    Skeleton(fighter, kRootExit);
    FighterStateEntryCall(fighter, kStateForm);
  }
  FighterQueryStage(fighter);
  OnStage(f);
}

void FighterUpdateEndToggle(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  Motion(fighter);
  if (f.motion_ended == 0) return;
  // Flipped before the entry call so that state 16 starts with the new option: 0 becomes 1 and any
  // other value becomes 0.
  f.state_action_played = f.state_action_played == 0 ? 1 : 0;
  Skeleton(fighter, kRootExit);
  FighterStateEntryCall(fighter, kStateForm);
}

void FighterUpdateEndAirCheck(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  Motion(fighter);
  FighterQueryStage(fighter);
  f.position = f.launch_contact_point;
  if (f.motion_ended == 0) return;
  // The tested height is that of the base above the stage: a root height of 10 at y 3 over a floor
  // of 1 gives 12. At kAirborneHeight or below, state 29 is entered as grounded.
  const float base = rex::Load<float>(f.character_row + kCharParamsRootHeight);
  f.glow_points[0] = (base + float{f.position.y}) - float{f.floor_height} <= st::kAirborneHeight ? 0 : 1;
  FighterStateEntryCall(fighter, kStateLand);
}

void FighterUpdateSequenceLaunch(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  Motion(fighter);
  const float dt = FrameStep(f);
  // After a leave the fields belong to the new state, so nothing more may run here.
  if (QuickLeave(fighter, false)) return;
  if (Trigger(f) < 0) {
    FighterApplyHit(fighter, kSequenceValue, kSequenceFlags);
    Trigger(f) = 0;
  }
  if (f.motion_ended != 0) {
    FighterStateEntryCall(fighter, kStateForm);
    return;
  }
  Drift(f, dt);
}

void FighterUpdateFormCharge(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  Motion(fighter);
  FighterQueryStage(fighter);
  const float dt = FrameStep(f);
  // QuickLeave is called only in the air, so on the ground it does not step the trigger either,
  // and the form change then needs a trigger that is already negative.
  if (Airborne(f) && QuickLeave(fighter, true)) return;
  if (Trigger(f) < 0) {
    FighterStartFormChange(fighter);
    Trigger(f) = 0;
  }
  if (Airborne(f)) {
    // The root moves by the speed before the drag. A dt * kAirDrag of 0.1 then leaves 0.9 of each
    // component.
    Drift(f, dt);
    const float keep = 1.0f - dt * st::kAirDrag;
    f.launch_velocity.x = float{f.launch_velocity.x} * keep;
    f.launch_velocity.y = float{f.launch_velocity.y} * keep;
    f.launch_velocity.z = float{f.launch_velocity.z} * keep;
  } else {
    OnStage(f);
  }
  if (float{f.state_time} >= st::kFormEventTime) FighterSettleHitCount(fighter);
  // FighterUpdateMashTimer can leave the timer below 0, which counts as run out here.
  if (ControlLevel(f) == kLevelNone || float{f.mash_recovery_timer} > 0.0f) return;
  const bool rise = ByPlayer(f) ? f.command.extra_timer <= 0 : ComAiQueryColumn6(fighter) != 0;
  if (rise) FighterStateEntryCall(fighter, kStateRise);
}

void FighterUpdateMashTimer(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  // The clamp comes before the presses are taken off, so time alone stops at 0 while presses can
  // push the timer below it; the next call lifts it back to 0.
  float timer = std::max(float{f.mash_recovery_timer} - FrameStep(f) * st::kBriefTime, 0.0f);
  if (!ByPlayer(f)) {
    timer -= static_cast<float>(ComAiQueryColumn6(fighter));
  } else {
    const CommandState& c = f.command;
    int32_t presses = 0;
    // Up to five presses count in one frame: three buttons, each when its timer is 1, and one for
    // each command ring.
    for (const int32_t b : {2, 0, 1}) presses += c.button_timers[b] == 1 ? 1 : 0;
    presses += NewRingEntry(c.forward_history, c.forward_history_index, "A") ? 1 : 0;
    presses += NewRingEntry(c.side_history, c.side_history_index, "B") ? 1 : 0;
    timer -= st::kMashStep * static_cast<float>(presses);
  }
  f.mash_recovery_timer = timer;
}

void FighterUpdateClash(uint32_t fighter) {
  FighterWork& f = UpdateFighter(fighter);
  if (f.state_action_played == 1) {
    ClashExchanging(fighter);
    return;
  }
  if (f.state_action_played != 0 || !(float{f.state_time} > st::kClashStartTime)) return;
  // The flags depend on whether the fighter was airborne before the clash, so this must come
  // before the airborne flag is raised below.
  Skeleton(fighter, Airborne(f) ? kRootExit : kRootClashGround);
  f.glow_points[0] = 1;
  ClashExchange(fighter);
  f.state_action_played = 1;
  AddRunningCount(f);
}

REX_FUNC(FighterUpdateFollowTarget);
REX_FUNC(FighterUpdateEndToForm);
REX_FUNC(FighterUpdateEndToggle);
REX_FUNC(FighterUpdateEndAirCheck);
REX_FUNC(FighterUpdateSequenceLaunch);
REX_FUNC(FighterUpdateFormCharge);
REX_FUNC(FighterUpdateMashTimer);
REX_FUNC(FighterUpdateClash);
