// The pose preparation of both fighters, after the per-frame update.
#pragma once

#include <cstdint>

// The pose preparation (task update function).
void FighterPoseTask(uint32_t task);
