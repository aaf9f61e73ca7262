// Element drawing. Every frame an element task evaluates its image at its
// playback time into its slot's render object, applies the overrides its flag
// word enables, posts itself to the draw list at the object's depth and
// advances its playback; the group's draw-list task later sorts the list
// (larger depth first) and calls the posted callbacks, which select the
// texture set and draw the object, optionally clipped to gSpriteViewRect.
// Line elements post themselves the same way and draw one line segment.
#pragma once

#include <cstdint>

// Evaluates image entry `entry` at `time` into the render object of `slot` (every channel).
void SpriteEvaluateImage(uint32_t entry, uint32_t slot, float time);

// Task state of an element; argument its task record.
void SpriteDrawElement(uint32_t task);
// Draw-list callbacks of an element: `work` is its task record + 48; the second argument is ignored.
void SpriteDrawCallback(uint32_t work, uint32_t unused);
void SpriteDrawCallbackClipped(uint32_t work, uint32_t unused);

// Task state of a line element and its draw-list callbacks.
void SpriteLineState(uint32_t task);
void SpriteLineDrawCallback(uint32_t work, uint32_t unused);
void SpriteLineDrawCallbackClipped(uint32_t work, uint32_t unused);

// Copies four floats (x, y, width, height) into gSpriteViewRect.
void SpriteSetViewRect(uint32_t rectangle);
