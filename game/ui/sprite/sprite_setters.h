// The setters through which screens move, scale, colour and texture their
// elements. Each stores its values (rounded to single precision) and, where a
// flag bit belongs to it, ORs the bit into the element's flag word; no
// operation clears a bit, so an override holds from its first setter call on.
// The setters of an image element do nothing on an empty slot; SpriteSetTexture,
// SpriteSetColor and SpriteSetLinePoints log an empty slot. A setter used on
// an element of the other kind (image or line) is refused (logged).
#pragma once

#include <cstdint>

void SpriteSetValueAIn(uint32_t group, int32_t slot, float x, float y);  // absolute position
void SpriteSetValueA(int32_t slot, float x, float y);
void SpriteSetValueBIn(uint32_t group, int32_t slot, float x, float y);  // position offset
void SpriteSetValueB(int32_t slot, float x, float y);
void SpriteSetDepthIn(uint32_t group, int32_t slot, float depth);
void SpriteSetDepth(int32_t slot, float depth);
void SpriteSetVec3B(int32_t slot, float u0, float v0, float u1, float v1);  // texture rectangle
void SpriteSetScaleIn(uint32_t group, int32_t slot, float x, float y);
void SpriteSetScale(int32_t slot, float x, float y);
void SpriteSetRgbaIn(uint32_t group, int32_t slot, float r, float g, float b, float a);  // colour
void SpriteSetRgba(int32_t slot, float r, float g, float b, float a);
void SpriteSetVec3AIn(uint32_t group, int32_t slot, float r, float g, float b, float a);  // colour factors
void SpriteSetVec3A(int32_t slot, float r, float g, float b, float a);
void SpriteSetSizeB(int32_t slot, float width, float height);
void SpriteSetTexture(int32_t slot, int32_t texture_index);
// A line element's colour and the x and y of its two points.
void SpriteSetColor(int32_t slot, float r, float g, float b, float a);
void SpriteSetLinePoints(int32_t slot, float x0, float y0, float x1, float y1);
