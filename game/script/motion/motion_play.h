// Held commands that play an entry of a motion of an event model slot's
// motion binding: each frame the hook advances the time by the thread's
// motion step (work +56) and samples the binding at it, until the entry has
// played the requested number of times.
//
// Times run in frames from -step (or first - step), so that the first sample
// lands on frame 0 (or the first frame). A play count of 1 ends on the step
// that passes E - 1; other counts wrap by E at E and count a pass, -1 never
// ends. The frame in which a play ends samples nothing. A paused context holds
// the thread without advancing or sampling.
#pragma once

#include <cstdint>

// Word 0 play count, word 1 entry, word 2 motion slot of the binding, word 3
// model slot: plays the entry, E = its length in frames. Adds the
// length to the time cursor and answers the hook's first call, made at once.
// A model slot outside the table or an entry the binding does not hold is
// refused (logged, result 1).
uint32_t EventCmdMotionPlay(uint32_t work, uint32_t thread);
// Word 0 last frame b, word 1 first frame a (floats), word 2 entry, word 3
// motion slot, word 4 model slot: plays a, a + step, ... up to b once
// (E = b + 1). Adds truncate(E - time) to the time cursor; refused as above.
uint32_t EventCmdMotionPlayRange(uint32_t work, uint32_t thread);
// The per-frame hook (pre hook B): 3 while playing, 1 when done (the hook
// removes itself).
uint32_t EventHookMotionPlay(uint32_t work, uint32_t thread);
