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

// Whether a live task has the priority and class bits of `kind`.
inline bool BattleTaskAlive(const BattleTaskKind& kind) {
  for (const BattleTaskKind& task : LiveBattleTasks()) {
    if (task.priority == kind.priority && task.class_bits == kind.class_bits) return true;
  }
  return false;
}

}  // namespace qvr1::testing
