// One clip of a keyed-clip file: a motion set's clips, a camera curve file's
// and a light clip bank's have this one layout. Its kind bits say which tracks
// each entry of its track table holds; what they mean depends on the file.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// [CameraClip] [LightClip]
struct MotionClip {
  rex::be<uint32_t> flags;       // +0 [kind] the file's kind bits
  rex::be<int32_t> height_id;    // +4 column of the height-factor table; negative: none (motion clips only)
  rex::be<int32_t> frame_count;  // +8 the clip's length; the last frame is frame_count - 1
  rex::be<uint32_t> tracks;      // +12 the track table: one entry of track addresses per track
};
REX_CHECK_OFFSET(MotionClip, frame_count, 8);
REX_CHECK_OFFSET(MotionClip, tracks, 12);
REX_CHECK_SIZE(MotionClip, 16);
