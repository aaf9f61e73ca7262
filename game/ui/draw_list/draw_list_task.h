// The draw-list task of a sprite group: every frame it draws and empties the
// draw list, then the deferred model parts.
#pragma once

#include <cstdint>

inline constexpr uint32_t kDrawListTaskGroupBits = 8;
inline constexpr uint32_t kDrawListTaskClassBits = 8;
// The low byte of the task's priority: with a group's base priority it runs after the group's elements.
inline constexpr uint32_t kDrawListTaskPriorityLow = 0xFF;

// Creates the task at priority (priority & 0xFFFF) | 0xFF; the task, or 0
// when none could be made (logged by the task manager).
uint32_t SpriteDrawListTaskCreate(uint32_t priority);
// The task's state function.
void SpriteDrawListTask(uint32_t task);
