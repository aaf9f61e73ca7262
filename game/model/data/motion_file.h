// The records of a loaded motion file as the motion code reads them, in
// place, after the run-once preparation: a motion set of clips sharing one
// list of track names; per clip and track up to three keyed channels.
#pragma once

#include <cstdint>

#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// Clip flags of a motion set's clips (MotionClip, game/core/motion/motion_clip.h).
inline constexpr uint32_t kClipRotation = 0x1;
inline constexpr uint32_t kClipScale = 0x10;  // only together with kClipRotation

struct MotionSet {
  uint8_t marker;
  char type_tag[3];
  uint8_t unused_4[12];
  rex::be<int32_t> clip_count;    // +16
  rex::gptr<MotionClip> clips;    // +20
  rex::be<int32_t> track_count;   // +24
  rex::be<uint32_t> track_names;  // +28 32 bytes a name
};
REX_CHECK_OFFSET(MotionSet, clip_count, 16);
REX_CHECK_OFFSET(MotionSet, track_names, 28);

// A keyed track is a TrackHeader (game/core/motion/track_keys.h) and its
// keys; its interpolation up to this value blends linearly.
inline constexpr uint32_t kInterpolationLinearLast = 1;

// A rotation key: 16-bit time and three 16-bit angles.
struct RotationKey {
  rex::be<int16_t> time;
  rex::be<int16_t> angle[3];
};
REX_CHECK_SIZE(RotationKey, 8);

// The words of a clip's track-table entry (rotation and scale only with their flags).
inline uint32_t ClipEntryWords(uint32_t flags) {
  if ((flags & kClipRotation) == 0) return 1;
  return (flags & kClipScale) != 0 ? 3 : 2;
}

// The channel tracks of track `index` of a clip; 0 where the clip has none.
struct ClipTracks {
  uint32_t rotation = 0;
  uint32_t translation = 0;
  uint32_t scale = 0;
};
inline ClipTracks ClipTracksOf(const MotionClip& clip, int32_t index) {
  const uint32_t words = ClipEntryWords(clip.flags);
  const uint32_t entry = clip.tracks + static_cast<uint32_t>(index) * words * 4;
  if (words == 1) return {0, rex::Load<uint32_t>(entry), 0};
  return {rex::Load<uint32_t>(entry), rex::Load<uint32_t>(entry + 4), words == 3 ? rex::Load<uint32_t>(entry + 8) : 0};
}

inline MotionClip* MotionSetClip(const MotionSet& set, uint32_t index) {
  return rex::GuestPtr<MotionClip>(set.clips + index * sizeof(MotionClip));
}
