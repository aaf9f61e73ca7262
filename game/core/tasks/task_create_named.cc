/*
 * Copies a host string to the guest stack and passes its guest address to TaskCreate, whose result
 * it returns unchanged.
 */
#include "game/core/tasks/task_create_named.h"

#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

uint32_t TaskCreateNamed(uint32_t update, uint32_t exit, uint32_t priority, uint32_t group_bits, uint32_t class_bits,
                         std::string_view name) {
  // One byte more for the NUL: a 4-character name takes 5.
  const uint32_t capacity = static_cast<uint32_t>(name.size()) + 1;
  rex::GuestStackAllocation guest_name(capacity);
  rex::WriteGuestString(guest_name.address(), name, capacity);
  return TaskCreate(update, exit, priority, group_bits, class_bits, guest_name.address());
}
