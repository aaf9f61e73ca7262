// The run methods of the three model-view draw objects: at the event object
// list's time they draw the slot's model under its blend mode, lights, draw
// word, texture data and (instance view) own placement, and restore what they
// changed.
#pragma once

#include <cstdint>

// (object)
void EventObjInstanceViewDraw(uint32_t object);
void EventObjTrackedViewDraw(uint32_t object);
void EventObjPlainViewDraw(uint32_t object);
