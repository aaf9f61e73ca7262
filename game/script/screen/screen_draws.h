// The run methods of the screen object kinds, each called once for its
// object by the event object list, after the event-scene view. Their
// arguments are the words of the object's stack copy (word 0 the last pushed
// by the queuing thread); what lasts between frames lives in the queuing
// thread's work and own block.
#pragma once

#include <cstdint>

// The most vertices a mask polygon takes: their words 1 to 2n must lie inside
// the object's 64-word stack copy.
inline constexpr int32_t kMaskPolygonMaxVertices = 31;

// Redraws the copied screen tinted by the colour of words 3 (red) to 0 (alpha).
void EventObjScreenCopyDraw(uint32_t object);
// Redraws the copied screen in white with the alpha q^3, q = n / (n + 1) for
// the fade counter n of the queuing work (+36); fully opaque while the
// queuing context is paused.
void EventObjScreenCopyFadeDraw(uint32_t object);
// Word 0 the vertex count n, then the vertices (x word 2j, y word 2j - 1):
// clears the depth to the near plane, then draws the polygon at the event
// view's far distance, which puts back the far depth inside it only. Fewer
// than three vertices, or more than kMaskPolygonMaxVertices (logged), draw
// nothing and clear the depth to the far plane.
void EventObjMaskPolygonDraw(uint32_t object);
// The screen fade in the colour of the integer words 4 to 1 at the depth level
// of the distance in word 0.
void EventObjScreenFadeDraw(uint32_t object);
// Sets the viewport to the rectangle of the integer words 3 (x), 2 (y),
// 1 (width) and 0 (height).
void EventObjViewportDraw(uint32_t object);
// Unless the queuing context is paused: moves the scroll position of the
// queuing thread's own block by its step, wrapped into [0, 1), and counts the
// work's scroll frames (+60) down. Then always hands the position to the
// render core's texture scroll pair.
void EventObjTextureScrollRun(uint32_t object);
