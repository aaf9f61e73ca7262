// Creating a task under a name given as host text: the name is written as a
// guest string on the guest stack for the length of the TaskCreate call, so
// callers with a constant name need no guest copy of it. TaskCreate keeps the
// first kTaskNameLength characters, as for any other name.
#pragma once

#include <cstdint>
#include <string_view>

// TaskCreate with `name` written as a guest string; 0 (logged) when TaskCreate
// refuses the task.
uint32_t TaskCreateNamed(uint32_t update, uint32_t exit, uint32_t priority, uint32_t group_bits, uint32_t class_bits,
                         std::string_view name);
