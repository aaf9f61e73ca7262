// Script commands (work, thread) that change how an event model slot of the
// calling context is drawn: its blend mode and colour, which the slot's model
// views apply when they next draw, and one rotation key of a motion bound to
// the slot's instance, smoothed to the mean of its neighbours. Each returns 1
// (the script continues in the same frame). A model slot outside 0..31 is
// refused (logged) and changes nothing.
#pragma once

#include <cstdint>

// Word 0 the mode, word 1 the model slot: the slot's blend mode = the low byte of the mode.
uint32_t EventCmdModelBlendSet(uint32_t work, uint32_t thread);
// Words 0-3 (alpha, blue, green, red) as floats, word 4 the model slot: the slot's colour.
uint32_t EventCmdModelColorSet(uint32_t work, uint32_t thread);
// Word 0 key k, 1 track c, 2 clip t, 3 motion slot m, 4 the model slot. In
// clip t of the motion bound at slot m of the slot's instance, the three
// angles of rotation key k of track c become the means (unsigned 16-bit,
// truncated) of keys k - 1 and k + 1. Nothing changes when the slot has no
// instance, neither of its players has node states, the clip has no rotation
// tracks, the track has no rotation keys, k is 0, or k is not below the
// clip's frame count less the image's key margin. A motion slot without a
// motion, a clip or track the motion does not have, and a key without a
// neighbour on each side inside the track are refused (logged).
uint32_t EventCmdModelKeySmooth(uint32_t work, uint32_t thread);
