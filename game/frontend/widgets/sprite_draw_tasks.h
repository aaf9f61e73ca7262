// The task states every front-end screen draws its sprite elements with. A
// screen that draws through the draw list runs DrawListClearTask at its base
// priority + 0x10 and DrawListDrawTask at base + 0x300, its animation tasks at
// base + 0x100 + k and its element draw tasks at base + 0x200 + k: within one
// frame the list is emptied, the clocks advance, every element posts itself at
// the clocks of that frame, and the list is sorted and drawn.
#pragma once

#include <cstdint>

// [SpriteTaskDraw, SpriteDescStateDraw] Posts the element whose SpriteElementWork
// is the task's work area: makes its data block current, then queues it with
// DrawListAddByPosition at its clocks, offset by its position, with its flags
// and no colour or scale factor; an element without an image entry posts
// nothing. Owners hide an element by storing StubNoOp in the task's update
// word and show it again by storing this state back.
void SpriteDescDrawTask(uint32_t task);
// The same post with a colour multiplier and a scale pair (guest addresses, 0 for none).
void SpriteDescPost(uint32_t task, uint32_t colour_scale, uint32_t scale_pair);
// Sorts and draws the frame's draw list.
void DrawListDrawTask(uint32_t task);
// Empties the draw list.
void DrawListClearTask(uint32_t task);
