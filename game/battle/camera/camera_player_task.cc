/*
 * Moves each player's camera task from state to state as fighter commands arrive. A command is
 * checked against the phase in the player's record; if it fits, the record is filled for the next
 * state and that state's update function goes into the task, which is reused from one state to the
 * next. If it does not fit, a live task is killed and the phase returns to 0, from where a charge
 * can begin. The task finds its record through work word 0.
 */
#include "game/battle/camera/camera_player_task.h"

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_player.h"
#include "game/battle/camera/camera_player_states.h"
#include "game/battle/camera/constants.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// The phase each command needs: the stop needs -1, which nothing sets.
constexpr int16_t kCameraPlayerNeeds[4] = {-1, 0, 1, 1};
constexpr uint16_t kCameraPlayerTrailTrack = 1;

// For player 1 the keys of kinds 0 to 2 are 512, 514 and 516; a count of 2, as the release passes,
// leaves the nodes under 516 alone.
void CameraPlayerRemoveKeys(int32_t player, int32_t kinds) {
  for (int32_t k = 0; k < kinds; ++k) CameraNodeRemoveByKey(CameraPlayerKey(player, k));
}

// The trail's end: the last key frame of the action's first type-1 track, less
// the action time, plus the extra frames; the old value without such a track.
void CameraPlayerTrailEnd(CameraPlayer& r, const FighterWork& f) {
  if (f.action_data == 0u) return;
  const ActionEntry& action = *rex::GuestPtr<ActionEntry>(f.action_data);
  for (int32_t i = 0; i < action.track_count; ++i) {
    const EventTrack& track = rex::GuestPtr<EventTrack>(action.tracks)[i];
    if (track.type != kCameraPlayerTrailTrack) continue;
    // The first matching track decides, even an empty one; the test also keeps key_count - 1 from
    // indexing below 0.
    if (track.key_count <= 0) {
      BattleLog().error("camera: the trail's track has no keys; its end time is kept");
      return;
    }
    const EventKey& last = rex::GuestPtr<EventKey>(track.keys)[track.key_count - 1];
    // A last key at frame 40 with the action time at 12 gives 28, plus the extra frames.
    r.end_time = static_cast<float>(uint16_t{last.frame}) - f.action_time + kCameraPlayerTrailExtra;
    return;
  }
}

}  // namespace

void CameraModeFighterTask(uint32_t params) {
  const CameraFighterTaskParams& w = *rex::GuestPtr<CameraFighterTaskParams>(params);
  const int32_t p = w.player;
  const auto value = static_cast<int16_t>(int32_t{w.value});
  const int32_t command = w.command;
  // Player and command both index tables below, so they are checked before either is used.
  if (p < 0 || p >= kCameraPlayers || command < 0 || command > kCameraPlayerTrail) {
    BattleLog().error("camera: fighter task command {} for player {} is refused", command, p);
    return;
  }
  CameraPlayer& r = gCameraPlayer->players[p];
  rex::be<uint32_t>& task = gCameraPlayerTask->tasks[p];
  // A second charge in phase 1, for example, kills the running charge and starts nothing; the
  // phase is then 0 and the next charge is accepted.
  if (r.phase != kCameraPlayerNeeds[command]) {
    if (task != 0u) {
      TaskKill(task);
      task = 0u;
      r.phase = 0;
    }
    if (command == kCameraPlayerStop) CameraPlayerRemoveKeys(p, 3);
    return;
  }
  r.value = value;
  r.player = static_cast<int16_t>(p);
  uint32_t t = task;
  // A release sets the phase to 0 while the handle stays set, so a new charge can take over that
  // task.
  if (t == 0u) {
    t = BattleTaskCreate(kTaskIdle, kCameraPlayerTask, "CameraPlayer");
    if (t == 0u) {
      BattleLog().error("camera: player {}'s camera task could not be created", p);
      return;
    }
    rex::GuestPtr<TaskRecord>(t)->work[0] = rex::GuestAddressOf(&r);
  }
  const BattleWork* work = BattleWorkGet();
  const float step = work == nullptr ? 0.0f : float{work->time_step};
  const FighterWork* f = r.fighter == 0u ? nullptr : rex::GuestPtr<FighterWork>(r.fighter);
  uint32_t state = kTaskIdle;
  switch (command) {
    case kCameraPlayerCharge:
      if (f != nullptr && value >= 0 && value < kFighterRefPointCount) r.point_last = f->ref_points[value];
      r.point_now = r.point_last;
      r.glow_node = 0u;
      // One step behind the timer: with a step of 1 the pair starts at -1 and 0.
      r.previous_timer = -step;
      r.timer = 0.0f;
      r.end_time = kCameraPlayerChargeTime;
      state = rex::GuestAddressOfFunction<&CameraPlayerChargeState>();
      r.phase = 1;
      break;
    case kCameraPlayerRelease:
      // Must come before the timer is cleared: a charge released at 30 gives a release that ends
      // at 30.
      r.end_time = r.timer;
      r.previous_timer = -step;
      r.timer = 0.0f;
      CameraPlayerRemoveKeys(p, 2);
      state = rex::GuestAddressOfFunction<&CameraPlayerReleaseState>();
      r.phase = 0;
      break;
    case kCameraPlayerTrail:
      if (f != nullptr) {
        CameraPlayerTrailEnd(r, *f);
        r.origin = f->ref_points[0];
      }
      r.previous_timer = -step;
      r.timer = 0.0f;
      r.sweep = kCameraPlayerSweep;
      state = rex::GuestAddressOfFunction<&CameraPlayerTrailState>();
      r.phase = 3;
      break;
    default:
      r.phase = 0;
      break;
  }
  if (state != kTaskIdle) rex::GuestPtr<TaskRecord>(t)->update = state;
  task = t;
}

REX_FUNC(CameraModeFighterTask);
