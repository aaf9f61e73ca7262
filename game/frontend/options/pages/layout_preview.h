// The layout view's preview, drawn through the draw list: a box and a mark
// for the screen offset, a mark, a box and an inset for each of the three
// layout positions, and a backdrop of guides and captions. Each draw is one
// textured rectangle per image of the display page's sheet; the members read
// the positions and the view's levels afresh on every call.
#pragma once

#include <cstdint>

// Posts the twelve drawings; a, b, c and d are the items' draw states (0 idle,
// 1 being moved, -1 pressing or releasing).
void DisplayAdjustPostDraws(int32_t a, int32_t b, int32_t c, int32_t d);

// Draw-list members (state, depth).
void DisplayAdjustDrawBoxA(int32_t state, int32_t depth);
void DisplayAdjustDrawMarkA(int32_t state, int32_t depth);
void DisplayAdjustDrawMarkB(int32_t state, int32_t depth);
void DisplayAdjustDrawBoxB(int32_t state, int32_t depth);
void DisplayAdjustDrawInsetB(int32_t state, int32_t depth);
void DisplayAdjustDrawMarkC(int32_t state, int32_t depth);
void DisplayAdjustDrawBoxC(int32_t state, int32_t depth);
void DisplayAdjustDrawInsetC(int32_t state, int32_t depth);
void DisplayAdjustDrawMarkD(int32_t state, int32_t depth);
void DisplayAdjustDrawBoxD(int32_t state, int32_t depth);
void DisplayAdjustDrawInsetD(int32_t state, int32_t depth);
// The guides and the captions at `depth`; the caller selects the sheet first.
void DisplayAdjustDrawGuides(float depth);
void DisplayAdjustDrawCaptions(float depth);
// Draw-list member: selects the sheet, then the guides at `depth` and the captions just in front.
void DisplayAdjustDrawBackdrop(int32_t ignored, int32_t depth);
