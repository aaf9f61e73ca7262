// The held picture commands: a picture's colour, position or size moves to a
// target over n frames. Each command (work, thread) stores the target and n
// in the picture, adds n to the thread's time cursor, installs its hook as
// pre hook B and runs the hook once at once. The hook re-reads the picture
// number from the live stack every frame and moves the value by the factor
// 1 / (frames left) (at most 1), so the value lands on the target in the
// n-th frame, the command's frame being the first; the thread goes on in
// frame n + 1. While the context is paused the factor is 0 and the count
// stands. A picture number outside the context's 48 pictures is refused
// (logged): the command or the hook ends and the script continues.
#pragma once

#include <cstdint>

// Words 0-3 (a, b, g, r) the target colour (floats), 4 n, 5 the picture.
uint32_t EventCmdPictureFade(uint32_t work, uint32_t thread);
// Words 0 z, 1 y, 2 x (floats) the target anchor (w = 1), 3 n, 4 the picture.
uint32_t EventCmdPictureMove(uint32_t work, uint32_t thread);
// Words 0 the y scale, 1 the x scale (floats) of the image's size, 2 n, 3 the picture.
uint32_t EventCmdPictureScale(uint32_t work, uint32_t thread);

// The hooks: result 3 (hold the thread) while the count was positive, else
// pre hook B is cleared and the result is 1.
uint32_t EventHookPictureFade(uint32_t work, uint32_t thread);
// Moves the anchor (all four components), then places the corners as a new
// position does.
uint32_t EventHookPictureMove(uint32_t work, uint32_t thread);
// Moves the size toward the image's size times the target scale, each axis
// with fused multiply-adds, then lays the corners out. A picture whose
// texture set does not hold its image ends the hook (logged), unchanged.
uint32_t EventHookPictureScale(uint32_t work, uint32_t thread);
