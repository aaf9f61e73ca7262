// The live tasks of the main task list by name, for tests that watch tasks
// come and go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/core/tasks/task_manager.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// The tasks named `name` on the list that have not been killed.
inline int32_t LiveTasksNamed(std::string_view name) {
  int32_t count = 0;
  const uint32_t tail = gTaskList.address() + static_cast<uint32_t>(offsetof(TaskList, tail));
  for (uint32_t task = gTaskList->head.next.address(); task != tail;
       task = rex::GuestPtr<TaskRecord>(task)->next.address()) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    if (record.update != kTaskDead && std::string_view(record.name) == name) ++count;
  }
  return count;
}

}  // namespace qvr1::testing
