// A held command that shows a text of the script's data on the debug text grid
// for a number of frames: the first in the command's own frame, the thread
// going on in the frame after the last. While the context is paused the text
// stays on and the count stands still.
#pragma once

#include <cstdint>

// Word 0 frames n, word 1 offset of the text in the script's data, word 2 row,
// word 3 column. Adds n to the time cursor and answers the hook's first call,
// made at once; n <= 0 draws nothing and goes on at once. A text that does not
// end inside the script's data is not drawn (logged); the frames still count.
uint32_t EventCmdDebugTextShow(uint32_t work, uint32_t thread);
// Draws the text from the command's words, still on the held thread's stack:
// 3 while frames remain, else 1 (the hook removes itself, nothing drawn).
uint32_t EventHookDebugText(uint32_t work, uint32_t thread);
