// The pose preparation of both fighters, after the per-frame update: pending
// actions, the control states' per-frame routines, the motion step, facing,
// world matrices and saved pose, reference points, and the players' meter and
// energy as shown.
#pragma once

#include <cstdint>

// The pose preparation (task update function); nothing while the fight is paused.
void FighterPoseTask(uint32_t task);
// Starts the fighter's pending action (as control state 13) when no fighter
// script runs and the fighter is in control state 0 or 1.
void FighterStartPendingAction(uint32_t fighter);
