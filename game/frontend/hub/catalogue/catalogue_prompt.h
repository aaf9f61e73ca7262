// Sub-screen D's draw prompt: on the draw entry, while no picture is shown and
// the record allows a draw, D asks whether to draw with the draw entry's
// sprite and a yes/no prompt (the cursor starts on no). Yes requests the draw
// scene's files and shows the eight markers before the draw; no puts the
// catalogue back with the draw entry's own picture.
#pragma once

#include <cstdint>

// Opens the prompt from browsing: the prompt picture, the draw entry's
// sprite, the widget held; the task goes to ScreenDStatePromptOpen.
void ScreenDPromptEnter(uint32_t task);
void ScreenDStatePromptOpen(uint32_t task);
void ScreenDStatePrompt(uint32_t task);
void ScreenDStatePromptClose(uint32_t task);
