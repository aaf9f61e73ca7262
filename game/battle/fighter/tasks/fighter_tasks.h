// The fighter core's four tasks and the per-frame update of both fighters:
// the update task fixes the order of every per-fighter step of a frame (the
// contact tests, the skills, the control step, the model choice, the computer
// opponent's bookkeeping and the command input) and when steps are skipped.
#pragma once

#include <cstdint>

// Creates the draw, update, pose and view-pass tasks and binds each fighter to
// its player slot and controller port; a task that cannot be created is logged
// and the others still start.
void FighterStartTasks();
// The per-frame update of both fighters (task update function).
void FighterUpdateTask(uint32_t task);
// Every open attach point remembers its position as the previous one.
void FighterKeepAttachPoints(uint32_t fighter);

// The control state of the press contest, which decides the order of the fighters.
inline constexpr uint8_t kFighterPressContestState = 24;
