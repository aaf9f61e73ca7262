// What every screen of the large menu module shares: the two element placers
// over the module's sprite group (the current one while the module runs), the
// animated sprites, the cursor sound and the yes/no question in the message
// window.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

// (Re)creates element `index` as layout image `image` at the offset between
// layout images anchorA and anchorB, carrying texture `texture` and its size;
// align 0 centres the texture on the anchor. Modes 2 to 4 also set `frame`.
void BigMenuPlaceElement(int32_t align, int32_t index, int32_t anchor_a, int32_t anchor_b, int32_t image,
                         int32_t texture, int32_t mode, int32_t frame);
// (Re)creates element `index` as layout image `image` at layout image
// `anchor`'s position, its colour factors all `level` (alpha 1).
void BigMenuPlaceElementScaled(int32_t index, int32_t anchor, int32_t image, int32_t mode, int32_t frame, float level);
// Creates animated sprite `which` (0, 1 or 2; others make nothing) at element which + 1.
void BigMenuAnimSpriteSpawn(int32_t which);
// Animated sprite `which` fades to `image`; nothing when the sprite is not there.
void BigMenuAnimSpritePlay(int32_t which, int32_t image);
// Animated sprite 0 shows the cursor item's picture.
void BigMenuAnimSpritePlayCursor();
// The cursor-move sound.
void BigMenuPlayCursorSound();
// Shows the module's yes/no question to `player`'s pad and switches the task
// to the question states; `answer` is called once with 1 (yes) or 0 (no),
// `hook` (0 = none) with the task every frame of the question, and the task
// goes on in `next` once the window has closed.
void BigMenuAskQuestion(uint32_t task, uint32_t answer, uint32_t hook, uint32_t next, int32_t player);
// The question's task states.
void BigMenuStateQuestionOpen(uint32_t task);
void BigMenuStateQuestionAnswer(uint32_t task);
void BigMenuStateQuestionClose(uint32_t task);

// The position (the evaluated frame position) of element `index` after it is
// recreated with layout image `image` in mode 0.
Vec4 BigMenuImagePosition(int32_t index, int32_t image);
// Recreates element `index` with layout image `image` in playback mode `mode`;
// modes 2 to 4 also set the image they switch to, `frame`.
void BigMenuCreateImage(int32_t index, int32_t image, int32_t mode, int32_t frame);
// The width and height of texture `texture` of the module's texture package;
// 0 x 0 for a texture the package lacks (logged).
Vec4 BigMenuTextureSize(int32_t texture);
// Part 0 of layout image `image`: its texture word and rectangle x0, y0, x1,
// y1; false (logged, naming `operation`) when the sheet lacks the image.
bool BigMenuLayoutPart(int32_t image, int32_t& texture, Vec4& rect, const char* operation);

// The frame counter of a screen's task (work word 0).
rex::be<int32_t>& BigMenuCounter(uint32_t task);

// The menu sound `sound` at the stored effect volume.
void BigMenuSound(int32_t sound);
// Switches the task to the state `state` (a registered guest function), logging the state's name.
void BigMenuSwitch(uint32_t task, uint32_t state);
