// The live tasks of the main task list as the suites read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// The live tasks' records, in list order (killed tasks left out).
inline std::vector<uint32_t> LiveTaskRecords() {
  std::vector<uint32_t> tasks;
  const uint32_t tail = gTaskList.address() + offsetof(TaskList, tail);
  for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
    if (rex::GuestPtr<TaskRecord>(task)->update != kTaskDead) tasks.push_back(task);
  }
  return tasks;
}

// The priorities of the live tasks, in list order (killed tasks left out).
inline std::vector<uint32_t> LiveTaskPriorities() {
  std::vector<uint32_t> priorities;
  for (const uint32_t task : LiveTaskRecords()) priorities.push_back(rex::GuestPtr<TaskRecord>(task)->priority);
  return priorities;
}

}  // namespace qvr1::testing
