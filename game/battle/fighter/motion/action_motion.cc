/*
 * Turns a fighter's action word into a running motion and moves it forward in time.
 * FighterPlayActionMotion looks up the table entry and stores it in action_data, with slot and
 * clip packed in action_motion; FighterUpdateMotion and FighterActionFrames read both. An action
 * must therefore have started before the frame count is asked for, whereas the update returns
 * early when action_data is 0. Both a new action and a restart go through FighterCameraCheck and
 * MotionStart.
 */
#include "game/battle/fighter/motion/action_motion.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The opponent's entries play from slot 0 or slot 4 of the fighter's own model.
constexpr int32_t kOpponentActionSlot = 4;

FighterWork& MotionFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

int32_t RunningClipFrames(const FighterWork& f) {
  const uint32_t id = f.action_motion;
  // The upper half holds the slot plus one: 0x30005 is slot 2, clip 5.
  const int32_t slot = static_cast<int32_t>(id >> 16) - 1;
  return std::max(ActionClipFrames(f.model_instance, slot, static_cast<int16_t>(id & 0xFFFF)), 0);
}

int32_t RunningActionFrames(const FighterWork& f) {
  return ActionLimitedFrames(*rex::GuestPtr<ActionEntry>(f.action_data), RunningClipFrames(f));
}

// Frames of an overlay clip; 0 when the model lacks it (the motion step skips it).
int32_t OverlayFrames(const FighterWork& f, int16_t clip) {
  return std::max(ActionClipFrames(f.model_instance, kOverlaySlot, clip), 0);
}

}  // namespace

int32_t FighterActionClipFrames(uint32_t fighter) { return RunningClipFrames(MotionFighter(fighter)); }

int32_t FighterActionFrames(uint32_t fighter) { return RunningActionFrames(MotionFighter(fighter)); }

void FighterPlayActionMotion(uint32_t fighter) {
  FighterWork& f = MotionFighter(fighter);
  const uint32_t action = f.action_word;
  // The comparison is signed: 0x10005 means row 5 of the opponent's table, while a word with the
  // top bit set counts as the fighter's own and goes to the entry check as it is.
  const bool opponents = static_cast<int32_t>(action) >= static_cast<int32_t>(kOpponentActionBase);
  if (opponents && f.opponent == 0) {
    BattleLog().error("FighterPlayActionMotion: fighter {} has no opponent for action 0x{:X}; it keeps its motion",
                      int32_t{f.player_index}, action);
    return;
  }
  const uint32_t table =
      opponents ? uint32_t{rex::GuestPtr<FighterWork>(f.opponent)->motion_table} : uint32_t{f.motion_table};
  const uint32_t entry =
      ActionEntryChecked(table, opponents ? action - kOpponentActionBase : action, "FighterPlayActionMotion");
  if (entry == 0) return;
  const ActionEntry& e = *rex::GuestPtr<ActionEntry>(entry);
  // Slot 0 stays 0 and plays the fighter's own bank; entries for another slot go to slot 4, where
  // the opponent's bank is bound.
  const int32_t slot = opponents ? (e.slot == 0 ? 0 : kOpponentActionSlot) : int32_t{e.slot};
  const int16_t clip = e.clip;
  const int32_t frames = ActionClipFrames(f.model_instance, slot, clip);
  if (frames < 0) {
    BattleLog().error(
        "FighterPlayActionMotion: fighter {}'s model has no clip {} in slot {} for action 0x{:X}; it keeps its motion",
        int32_t{f.player_index}, clip, slot, action);
    return;
  }
  // No field has been written up to here, so a refused action leaves the running motion intact.
  f.action_motion = static_cast<uint32_t>(slot + 1) << 16 | static_cast<uint16_t>(clip);
  f.action_data = entry;
  f.action_time = 0.0f;
  f.motion_speed_bonus = 0.0f;
  f.motion_frames_left = static_cast<float>(ActionLimitedFrames(e, frames));
  FighterCameraCheck(fighter);
  if (f.action_state != kKeepActionTaskState) FighterKillActionTask(fighter);
  // A low half of 0xFFFF becomes -1, which the update takes as no overlay.
  f.overlay_clip_a = static_cast<int16_t>(e.overlay_a & 0xFFFF);
  f.overlay_frame_a = 0.0f;
  f.overlay_clip_b = static_cast<int16_t>(e.overlay_b & 0xFFFF);
  f.overlay_frame_b = 0.0f;
  MotionStart(rex::GuestAddressOf(&f.motion));
}

void FighterUpdateMotion(uint32_t fighter, int32_t hold) {
  namespace gf = qvr1::gf;
  FighterWork& f = MotionFighter(fighter);
  f.motion_ended = int16_t{0};
  if (f.action_data == 0) return;
  const BattleWork* work = BattleWorkGet();
  const float time_step = work == nullptr ? 0.0f : float{work->time_step};
  const ActionEntry& e = *rex::GuestPtr<ActionEntry>(f.action_data);
  float rate = f.motion.rate * f.motion_speed_once;
  if ((e.flags & kActionSpeedBonus) != 0) rate = rate * (f.motion_speed_bonus + 1.0f);
  const float step = time_step * f.motion_speed;
  const int32_t frames = RunningActionFrames(f);
  // With rate 1, step 1 and 30 frames, time 29 reaches 30 and ends the motion, since only times
  // below the count go on.
  const float reached = gf::Fma(rate, step, f.action_time);
  f.action_time = reached;
  if (reached < static_cast<float>(frames)) {
    f.motion_frames_left = static_cast<float>(frames) - reached;
  } else if (hold != 0 && f.motion_hold_mode == kMotionHoldLastFrame) {
    // A hold parks on the last frame (29 of 30) and leaves motion_ended at 0.
    f.action_time = static_cast<float>(frames - 1);
    f.motion_frames_left = 0.0f;
  } else {
    f.action_time = 0.0f;
    f.motion_ended = int16_t{1};
    f.motion_frames_left = static_cast<float>(frames);
    FighterCameraCheck(fighter);
    MotionStart(rex::GuestAddressOf(&f.motion));
  }
  if (f.overlay_clip_a >= 0) {
    // Overlay A follows the motion's rate and one-time speed and stops at its last frame; overlay
    // B moves by the plain step and wraps to 0.
    const float a = gf::Fma(f.motion.rate * step, f.motion_speed_once, f.overlay_frame_a);
    const auto last = static_cast<float>(OverlayFrames(f, f.overlay_clip_a) - 1);
    f.overlay_frame_a = a > last ? last : a;
  }
  if (f.overlay_clip_b >= 0) {
    const float b = f.overlay_frame_b + step;
    f.overlay_frame_b = static_cast<float>(OverlayFrames(f, f.overlay_clip_b)) <= b ? 0.0f : b;
  }
  // The one-time speed is spent after a single update.
  f.motion_speed_once = 1.0f;
}

void FighterKillActionTask(uint32_t fighter) {
  FighterWork& f = MotionFighter(fighter);
  if (f.action_task == 0) return;
  TaskKill(f.action_task);
  f.action_task = 0u;
}

REX_FUNC(FighterPlayActionMotion);
REX_FUNC(FighterUpdateMotion);
REX_FUNC(FighterKillActionTask);
