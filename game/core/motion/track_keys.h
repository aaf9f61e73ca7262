// Key search in keyed tracks of loaded motion and camera data (+8 key count,
// keys from +12 in ascending time), and the name-suffix test that binds
// motion channels to model nodes.
#pragma once

#include <cstdint>

// Tracks with 4-byte keys (16-bit time, 16-bit value), 8-byte keys (32-bit
// frame, float) and 16-byte keys (32-bit frame, x, y, z). Each returns 0 for a
// time below 1.0, else the index of the last key whose time is not later than
// the given time (-1 when the time lies before the first key).
int32_t TrackFindKey4(uint32_t track, float time);
int32_t TrackFindKey8(uint32_t track, float time);
int32_t TrackFindKey16(uint32_t track, float time);

// 1 when the names are equal or name `b` matches the last underscore-separated
// parts of name `a` (x_head matches head and _head; xhead does not), else 0.
int32_t NameEndsWith(uint32_t a, uint32_t b);
