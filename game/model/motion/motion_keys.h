// The cursor searches of the motion evaluators: from the key a channel found
// last, a step or two reach the key for a time close to the last one.
#pragma once

#include <cstdint>

// A key k of the track with time(k) <= t <= time(k + 1), found by stepping
// from `cursor` (-1 or an index outside the keys: the binary search), between
// 0 and the last key; 0 for t below 1.0. On rotation keys (8 bytes, 16-bit
// time) and vector keys (16 bytes, 32-bit time).
int32_t MotionKeySeek8(uint32_t track, int32_t cursor, float time);
int32_t MotionKeySeek16(uint32_t track, int32_t cursor, float time);
