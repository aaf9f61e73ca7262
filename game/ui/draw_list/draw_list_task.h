// The draw-list task of the sprite interface: every frame it draws and
// empties the draw list, then the deferred model parts.
#pragma once

#include <cstdint>

inline constexpr uint32_t kDrawListTaskGroupBits = 8;
inline constexpr uint32_t kDrawListTaskClassBits = 8;

// Creates the task at `priority` (after the tasks that add to the list); the
// task, or 0 when none could be made (logged by the task manager).
uint32_t SpriteDrawListTaskCreate(uint32_t priority);
// The task's update.
void SpriteDrawListTaskUpdate(uint32_t task);
