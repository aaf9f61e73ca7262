// The event clock of a script context and the waits that measure against it.
// A clock task adds one frame to the context's gEventClock in every frame in
// which the context is not paused, so a pause stops every wait. The clock task
// carries the context's group and class bits: ending the context's tasks ends
// it too.
#pragma once

#include <cstdint>

// Script command: creates a clock task for the context (priority: the
// context's base plus 0x100) and sets its clock to 0.0. Result 1. Started
// twice, two tasks advance the same clock.
uint32_t EventClockStart(uint32_t work, uint32_t thread);
// Task update: one clock step of the context in the task's first work word.
void EventClockTask(uint32_t task);

// Word 0 = n frames: holds the thread until the clock, plus the image's bias,
// has moved n frames past its value at the command. Result 3; the hook first
// runs in the next frame.
uint32_t EventCmdWaitFrames(uint32_t work, uint32_t thread);
uint32_t EventHookWaitFrames(uint32_t work, uint32_t thread);
// Word 0 = n frames: adds n to the thread's time cursor and holds the thread
// until the clock, plus the image's bias, reaches the cursor. Result 3.
uint32_t EventCmdWaitTimeCursor(uint32_t work, uint32_t thread);
uint32_t EventHookWaitTimeCursor(uint32_t work, uint32_t thread);
