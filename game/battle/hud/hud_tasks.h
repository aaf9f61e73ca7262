// The HUD's tasks: begin and end bracket the HUD pass with its render state,
// the drawing tasks call the element drawers for both sides (or the shape
// animation of battle mode 5, and the option overlays of battle mode 4), the
// watch task steps the status records and keeps the set-up copy, and the
// statistics task keeps battle mode 4's statistics.
#pragma once

#include <cstdint>

// Resets the per-start words of the interface, raises event 25 and creates the tasks of the battle mode.
void HudCreateTasks();
void HudBeginTask(uint32_t task);
void HudEndTask(uint32_t task);
void HudDrawTask(uint32_t task);
void HudOptionDrawTask(uint32_t task);
void HudShapeTask(uint32_t task);
void HudWatchTask(uint32_t task);
void HudStatsTask(uint32_t task);
