// The depth range of a script thread: four distances projected to depth
// values of the current view and kept in the thread's own block, with a pre
// hook that hands them on each frame.
#pragma once

#include <cstdint>

// Words 3, 2, 1, 0 the distances (floats). Unless the hook is already pre
// hook A: installs it, stores the four projected depths (cut toward zero,
// low 32 bits) at own block +112 to +124 in that order, and runs the hook
// once. Result 1.
uint32_t EventCmdDepthRangeSet(uint32_t work, uint32_t thread);
// Pre hook A. Has no effect in this system (its only receiver is the empty
// no-op of the main loop); result 0.
uint32_t EventHookDepthRange(uint32_t work, uint32_t thread);
