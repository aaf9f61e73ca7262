// TaskCreate with the task's name given as host text: the name is placed on
// the guest stack for the call (TaskCreate copies it into the record).
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

inline uint32_t TaskCreateNamed(uint32_t update, uint32_t exit, uint32_t priority, uint32_t group_bits,
                                uint32_t class_bits, std::string_view name) {
  const uint32_t capacity = static_cast<uint32_t>(name.size()) + 1;
  rex::GuestStackAllocation text(capacity);
  rex::WriteGuestString(text.address(), name, capacity);
  return TaskCreate(update, exit, priority, group_bits, class_bits, text.address());
}
