// The effect chain over the finished frame: every enabled effect of the
// primitive group in ascending kind, each reading the previous one's image and
// writing the next of the group's two full-screen targets, then the copy pass
// back onto the screen target.
#pragma once

#include <cstdint>

// Runs the chain; with no enabled effect nothing is drawn.
void PrimGroupRun(uint32_t group);
// The group's depth target: the one at `source` (a reference), or the
// device's current depth target when that reference holds no object.
void PrimGroupSetDepth(uint32_t group, uint32_t source);
