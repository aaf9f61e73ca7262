// Key search in keyed tracks of loaded motion and camera data, and the
// name-suffix test that binds motion channels to model nodes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

// The header of a keyed track; its keys follow it in ascending time. [MotionTrack]
struct TrackHeader {
  rex::be<uint32_t> unused_0;
  rex::be<uint32_t> interpolation;  // +4 of a motion's translation and scale tracks: 0 or 1 linear, above: hold
  rex::be<int32_t> key_count;       // +8
};
REX_CHECK_OFFSET(TrackHeader, interpolation, 4);
REX_CHECK_OFFSET(TrackHeader, key_count, 8);
REX_CHECK_SIZE(TrackHeader, 12);

// A vector key: 32-bit time and x, y, z; the translation and scale keys of a
// motion, a camera clip's eye and target keys and a light clip's position,
// direction and colour keys. [LightVectorKey]
struct VectorKey {
  rex::be<int32_t> time;
  rex::be<float> value[3];
};
REX_CHECK_SIZE(VectorKey, 16);

// The address of key `index` of the track at `track`, keys of `key_size` bytes.
inline uint32_t TrackKeyAddress(uint32_t track, int32_t index, uint32_t key_size) {
  return track + static_cast<uint32_t>(sizeof(TrackHeader)) + static_cast<uint32_t>(index) * key_size;
}

// Tracks with 4-byte keys (16-bit time, 16-bit value), 8-byte keys (32-bit
// frame, float), 12-byte keys (32-bit frame, two floats) and 16-byte keys
// (VectorKey). Each returns 0 for a
// time below 1.0, else the index of the last key whose time is not later than
// the given time (-1 when the time lies before the first key).
int32_t TrackFindKey4(uint32_t track, float time);
int32_t TrackFindKey8(uint32_t track, float time);
int32_t TrackFindKey12(uint32_t track, float time);
int32_t TrackFindKey16(uint32_t track, float time);
// The same search on 8-byte keys whose time is a 16-bit word (motion rotation keys).
int32_t TrackFindKeyShortTime8(uint32_t track, float time);

// 1 when the names are equal, or when one of them is the other's ending after
// an underscore (c01_Hips and Hips match both ways), or both end in the same
// text after an underscore (c01_Hips and c02_Hips); else 0 (xhead and head).
int32_t NameEndsWith(uint32_t a, uint32_t b);
