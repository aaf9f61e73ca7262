// The battle's live tasks as a suite sees them in the task list.
#pragma once

#include <cstddef>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/core/tasks/task_manager.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// The kinds of the live tasks, in the list's order (ascending priority).
inline std::vector<BattleTaskKind> LiveBattleTasks() {
  std::vector<BattleTaskKind> tasks;
  for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
       task = rex::GuestPtr<TaskRecord>(task)->next) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    if (record.update != kTaskDead) tasks.push_back({record.priority, record.group_bits, record.class_bits});
  }
  return tasks;
}

// One named task kind of every part of the battle, as the kill tables make them.
struct NamedBattleTaskKind {
  const char* name;
  const BattleTaskKind& kind;
};
inline const NamedBattleTaskKind kEveryBattleTaskKind[] = {
    {"start", kBattleStartTask},
    {"round", kBattleRoundTask},
    {"view", kBattleViewTask},
    {"flush", kBattleDrawFlushTask},
    {"flash", kBattleFlashTask},
    {"fighter view pass", kFighterViewPassTask},
    {"fighter draw", kFighterDrawTask},
    {"fighter update", kFighterUpdateTask},
    {"fighter pose", kFighterPoseTask},
    {"point", kFighterPointTask},
    {"form change", kFighterFormChangeTask},
    {"action sound", kFighterActionSoundTask},
    {"vibration", kFighterVibrationTask},
    {"effect manager", kFxManagerTask},
    {"effect sequence slot", kFxSequenceSlotTask},
    {"grow and fade", kFxGrowFadeTask},
    {"shake", kBattleFxShakeTask},
    {"camera selection", kBattleFxCameraTask},
    {"camera view direction", kCameraViewDirTask},
    {"camera idle", kCameraIdleTask},
    {"camera marker", kCameraMarkerTask},
    {"camera player", kCameraPlayerTask},
    {"camera node draw", kCameraNodeDrawTask},
    {"camera glow", kCameraGlowTask},
    {"hud", kHudTask},
    {"hud watch", kHudWatchTask},
    {"timed backdrop", kBackdropTask},
};

// The first live task with the priority and class bits of `kind`, or 0.
inline uint32_t LiveBattleTaskOf(const BattleTaskKind& kind) {
  for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
       task = rex::GuestPtr<TaskRecord>(task)->next) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    if (record.update != kTaskDead && record.priority == kind.priority && record.class_bits == kind.class_bits) {
      return task;
    }
  }
  return 0u;
}

// Whether a live task has the priority and class bits of `kind`.
inline bool BattleTaskAlive(const BattleTaskKind& kind) { return LiveBattleTaskOf(kind) != 0u; }

}  // namespace qvr1::testing
