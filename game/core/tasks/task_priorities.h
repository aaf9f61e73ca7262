// The task priority map of the game layer: which priorities the tasks of an
// area may take. A task belongs to the area whose generated guest functions
// hold its update function (tools/areas.txt gives each area 1 MiB of
// addresses from its base); TaskCreate refuses a task of a mapped area at a
// priority outside that area's ranges. Functions at fixed addresses and those
// of the areas without ranges are not checked.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct TaskPriorityRange {
  uint32_t low;
  uint32_t high;  // inclusive
  std::string_view tasks;
};

struct AreaTaskPriorities {
  std::string_view area;  // as tools/areas.txt names it
  uint32_t base;          // the area's first generated guest address
  std::span<const TaskPriorityRange> ranges;
};

// The tasks a hard scene switch ends.
inline constexpr uint32_t kTaskPriorityDispatchLow = 0x1000;
inline constexpr uint32_t kTaskPriorityDispatchHigh = 0xEFFF;

// The map, one entry per area that has ranges.
std::span<const AreaTaskPriorities> TaskPriorityMap();
// The entry of the area whose generated functions hold `update`, or null.
const AreaTaskPriorities* TaskPriorityArea(uint32_t update);
// True when a task with this update function may take this priority.
bool TaskPriorityAllowed(uint32_t update, uint32_t priority);
