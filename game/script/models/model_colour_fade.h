// A held command that fades the colour of an event model slot toward a target
// colour: with n frames left the colour moves 1/n of the remaining way in each
// frame in which the context is not paused, so it lands on the target in the
// frame in which the count goes from 1 to 0; the next frame frees the thread.
#pragma once

#include <cstdint>

// Word 5 model slot, word 4 frames (a float, cut toward zero), words 3..0 the
// target colour x, y, z, w. Sets the slot's target and count, adds the count
// to the time cursor and answers the hook's first call, made at once. A model
// slot outside the table is refused (logged, result 1).
uint32_t EventCmdModelColorFade(uint32_t work, uint32_t thread);
// One fade step of the slot in word 5: 3 while frames remain, else 1 (the
// hook removes itself and the colour keeps its last value).
uint32_t EventHookModelColorFade(uint32_t work, uint32_t thread);
