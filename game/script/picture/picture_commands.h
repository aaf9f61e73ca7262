// The script commands (work, thread) of the event pictures: they choose a
// picture's image, texture rectangle, colour, size, scale, position and flags,
// and read back its image's size. The last word pushed (word 0) comes first;
// the picture number is the deepest word. A number outside the context's 48
// pictures, and an image its texture set does not hold, are refused (logged)
// and change nothing. Each returns 1 (the script continues in the same frame).
#pragma once

#include <cstdint>

// Words 0 the data parameter, 1 the image, 2 the picture. Takes the image's
// size as the picture's and as its texture rectangle, then places it.
uint32_t EventCmdPictureSetImage(uint32_t work, uint32_t thread);
// Words 0-3 (v1, u1, v0, u0) the texture rectangle in texels, 4 the data
// parameter, 5 the image, 6 the picture. The u of corner 1 is inset by the
// placement factor. The corners are not placed again.
uint32_t EventCmdPictureSetTexRect(uint32_t work, uint32_t thread);
// Words 0-3 (a, b, g, r) as floats, 4 the picture.
uint32_t EventCmdPictureSetColor(uint32_t work, uint32_t thread);
// Words 0 the height, 1 the width (floats), 2 the picture.
uint32_t EventCmdPictureSetSize(uint32_t work, uint32_t thread);
// Words 0 the y scale, 1 the x scale (floats) of the image's size, 2 the picture.
uint32_t EventCmdPictureSetScale(uint32_t work, uint32_t thread);
// Words 0 z, 1 y, 2 x (floats), 3 the picture. The anchor moves to (x, y);
// an axis that is not centred starts corner 0 there.
uint32_t EventCmdPictureSetPosition(uint32_t work, uint32_t thread);
// Words 0 the picture flags, 1 the picture. Places the picture and sets the
// draw flags 0x800 and 0x1000 and the batch state words from the flags.
uint32_t EventCmdPictureSetFlags(uint32_t work, uint32_t thread);
// Words 0 the selector (0: width, else height), 1 the picture; the image's
// size into the thread's f0.
uint32_t EventCmdPictureGetImageSize(uint32_t work, uint32_t thread);
