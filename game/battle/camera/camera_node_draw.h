// The node draw task: every frame it refreshes the unit view direction and runs
// the three list passes (sprite clusters, streak pairs, discs), which age and
// move the nodes, remove those whose lifetime is over or whose callback asks
// for it, interpolate colours and sizes over the life and draw the nodes with
// the camera file's textures. While the battle is frozen (pause owner set or
// time step 0) nothing ages, moves or calls back, and drawing goes on.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/memory/guest_globals.h"

// The battle camera's line of sight, normalised by the node draw task [gCameraViewDirUnit].
REX_DECLARE_GLOBAL(Vec4, gCameraViewDirUnit);

// Empties the three lists and creates the node draw task.
void CameraNodeDrawStart();
// The node draw task's update function.
void CameraNodeDrawTask(uint32_t task);
// Ends every camera task and returns every camera node to the pool.
void CameraEffectsStop();
// A start/end pair at t: start x (1 - t) + end x t, the start itself when both are equal.
float CameraLerp(float start, float end, float t);
