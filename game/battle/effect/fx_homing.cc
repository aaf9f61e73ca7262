/*
 * Flies homing shots, each a fighter point moved by its own battle task, with a table of task
 * addresses as the shared list. Starting a shot claims a point, a table entry and a task, and
 * gives the point back if a later claim fails. From then on the task moves the point in each
 * unpaused run until FxHomingShotEnd frees the point, kills the task and empties the entry.
 * Release and kill calls reach the shots through the table alone, so a shot must stay listed for
 * as long as it flies.
 */
#include "game/battle/effect/fx_homing.h"

#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/fighter_points/fighter_points.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FxHomingShotTasks, gFxHomingShotTasks, 0x823D8E90);

namespace {

using qvr1::fx::FxImageFloat;

FxHomingShotWork& ShotWork(uint32_t task) {
  return *rex::GuestPtr<FxHomingShotWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}
FighterPoint& ShotPoint(uint32_t task) { return *rex::GuestPtr<FighterPoint>(ShotWork(task).point); }

// A listed task that is still a live shot (a record the task list handed to another task is left alone).
bool ShotLive(uint32_t task) {
  return task != 0u && rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<&FxHomingShotTask>();
}

// Frees the shot's point and ends its task.
void ShotStop(uint32_t task) {
  // The point's address sits in the task's work area, so the point is freed before the task is
  // killed.
  ShotPoint(task).active = 0;
  TaskKill(task);
}

// position += velocity x step, as the two vector steps.
void ShotMove(FighterPoint& point, float step) {
  rex::GuestLocal<Vec4> moved;
  VecScaleTo(moved.address(), rex::GuestAddressOf(&point.velocity), step);
  VecAdd(rex::GuestAddressOf(&point.point), moved.address());
}

}  // namespace

void FxHomingShotStart(uint32_t fighter, uint32_t position, uint32_t velocity, float duration) {
  const uint32_t point = FighterPointSlotAlloc(fighter);
  if (point == 0u) return;
  // The bound is tested before the entry is read, so a full table stops the search at 16 without
  // reading past its end.
  int32_t entry = 0;
  while (entry < kFxHomingShots && gFxHomingShotTasks->task[entry] != 0u) ++entry;
  if (entry == kFxHomingShots) {
    BattleLog().error("effects: all {} homing shots are flying; the shot's point is given back", kFxHomingShots);
    rex::GuestPtr<FighterPoint>(point)->active = 0;
    return;
  }
  const uint32_t task = BattleTaskCreate(rex::GuestAddressOfFunction<&FxHomingShotTask>(), kFxHomingShotTask, "FxShot");
  if (task == 0u) {
    rex::GuestPtr<FighterPoint>(point)->active = 0;
    return;
  }
  gFxHomingShotTasks->task[entry] = task;
  FxHomingShotWork& work = ShotWork(task);
  work.duration = duration;
  work.point = point;
  work.released = 0u;
  FighterPoint& p = *rex::GuestPtr<FighterPoint>(point);
  p.point = *rex::GuestPtr<Vec4>(position);
  p.velocity = *rex::GuestPtr<Vec4>(velocity);
  const uint32_t v = rex::GuestAddressOf(&p.velocity);
  // The caller's velocity gives the direction alone; its length is replaced by the shot speed.
  VecSetLengthTo(v, v, FxImageFloat(qvr1::fx::kShotSpeed));
}

void FxHomingShotReleaseAll() {
  for (const auto& task : gFxHomingShotTasks->task) {
    // This sets a flag and nothing else: a shot still in its straight flight finishes that first,
    // because the task tests the duration before the flag.
    if (ShotLive(task)) ShotWork(task).released = 1u;
  }
}

void FxHomingShotKillAll() {
  for (const auto& task : gFxHomingShotTasks->task) {
    if (ShotLive(task)) ShotStop(task);
  }
  FxHomingShotTableClear();
}

void FxHomingShotTableClear() {
  // Tasks are not ended here, and FxHomingShotEnd acts on listed tasks only, so no shot may be
  // flying when this is called alone.
  std::memset(static_cast<void*>(&gFxHomingShotTasks->task[0]), 0, sizeof(FxHomingShotTasks));
}

void FxHomingShotEnd(uint32_t task) {
  for (auto& entry : gFxHomingShotTasks->task) {
    if (entry != task) continue;
    ShotStop(task);
    entry = 0u;
  }
}

void FxHomingShotTask(uint32_t task) {
  const BattleWork& work = *gBattleWorkBlock;
  if (work.pause_owner != 0) return;
  FighterPoint& point = ShotPoint(task);
  if (point.active <= 0) {
    FxHomingShotEnd(task);
    return;
  }
  const float step = work.time_step;
  const FxHomingShotWork& shot = ShotWork(task);
  // With duration 3 and step 1, a point starting at age 0 flies straight at ages 0, 1 and 2, then
  // holds its place from 3.
  if (shot.duration > point.age) {
    ShotMove(point, step);
  } else if (shot.released != 0u) {
    const int32_t player = point.player;
    if (player < 0 || player >= kBattlePlayers) {
      BattleLog().error("effects: a homing shot of player {} has no opponent to home on; it ends", player);
      FxHomingShotEnd(task);
      return;
    }
    const FighterWork& shooter = FxFighterAt(FxFighterOf(player));
    const uint32_t target = rex::GuestAddressOf(&FxFighterAt(shooter.opponent).ref_points[1]);
    const float speed = FxImageFloat(qvr1::fx::kShotSpeed);
    rex::GuestLocal<Vec4> d;
    VecSubTo(d.address(), target, rex::GuestAddressOf(&point.point));
    VecSetLengthTo(d.address(), d.address(), speed);
    float blend = (1.0f + point.age) * FxImageFloat(qvr1::fx::kShotTurnBlend);
    // The turn share grows with age, so at age 3 it is twice that at age 1, up to the limit. The
    // negated test also sends a NaN to the limit.
    if (!(blend < FxImageFloat(qvr1::fx::kShotTurnLimit))) blend = FxImageFloat(qvr1::fx::kShotTurnLimit);
    const uint32_t velocity = rex::GuestAddressOf(&point.velocity);
    VecLerp(velocity, velocity, d.address(), blend);
    // Blending two vectors of equal length shortens the result, so the speed is set again.
    VecSetLengthTo(velocity, velocity, speed);
    ShotMove(point, step);
    if (VecDistanceSq(target, rex::GuestAddressOf(&point.point)) < FxImageFloat(qvr1::fx::kShotEndDistanceSq)) {
      FxHomingShotEnd(task);
      return;
    }
  }
  // Age also grows while the shot waits, so one released late turns harder at once.
  point.age = point.age + step;
}

REX_FUNC_AT(FxHomingShotStart, 0x820FC938);
REX_FUNC_AT(FxHomingShotTask, 0x820FC7A0);
REX_FUNC_AT(FxHomingShotReleaseAll, 0x820FC6A0);
REX_FUNC_AT(FxHomingShotKillAll, 0x820FC6D0);
REX_FUNC_AT(FxHomingShotEnd, 0x820FC748);
REX_FUNC(FxHomingShotTableClear);
