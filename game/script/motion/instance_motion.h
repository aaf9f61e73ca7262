// Motion playback on the model instance of an event model slot: a start
// command records the playback in the interpreter task's work area and holds
// the thread with a per-frame hook that advances the motion time by the
// thread's motion step, applies it to the instance's first motion player and
// steps it, until the motion has played the requested number of times.
//
// Times run in frames from -step, so that the first step lands on the first
// frame. A play count of 1 ends on the step that passes the last frame (E - 1);
// other counts wrap by E at E and count a pass, -1 never ends. A negative step
// plays backwards: the time wraps up by the same amounts on passing below 0,
// so that a backwards playback ends as a forward one does.
#pragma once

#include <cstdint>

// Word 0 play count (1 once, n times, -1 without end), word 1 motion entry,
// word 2 motion slot of the instance, word 3 model slot. A slot without a
// model or an instance restarts the context (result 5); a motion slot with no
// bound motion or an entry outside it is refused (logged, result 1). Else the
// hook's result of the first frame.
uint32_t EventCmdInstanceMotionPlay(uint32_t work, uint32_t thread);
// Word 0 last frame, word 1 first frame (floats), word 2 motion entry, word 3
// motion slot, word 4 model slot: plays the frames first to last once. The
// hook waits while the slot has no instance.
uint32_t EventCmdInstanceMotionPlayRange(uint32_t work, uint32_t thread);
// The per-frame hook (pre hook B): 3 while playing, 1 when done (the hook
// removes itself). A paused context or a slot without instance holds it.
uint32_t EventHookInstanceMotion(uint32_t work, uint32_t thread);
