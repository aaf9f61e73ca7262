// The page viewer's frame: its load, start, release and reset (declared with
// the other sub-screens' in game/frontend/hub_screens.h), its copies of the
// sprite helpers over its own sprite-set table, the first state that takes
// its files over and builds its tasks, and the opening countdown.
#pragma once

#include <cstdint>

// The viewer's SpriteDescInit and SpriteAnimTask over ScreenCContent [5] and [6].
void ScreenCSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenCSpriteAnimTask(uint32_t task);
// Image `image` of set `set`; 0 when the set's sheet did not load or holds no such image.
uint32_t ScreenCImageEntry(int32_t set, int32_t image);

// The main task's first states.
void ScreenCStateSetup(uint32_t task);
void ScreenCStateOpen(uint32_t task);
