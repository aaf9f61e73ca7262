// Keyframed clips that animate one scene light: a directional clip drives its
// direction and colour, a point clip its position and colour and, with a
// falloff track, its linear falloff distances. The clips live in the loaded
// data of event scripts; every call checks the clip it uses against the loaded
// file that holds it and refuses (logged) a clip that does not lie inside.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kLightClipPoint = 9;
inline constexpr uint32_t kLightClipDirectional = 10;
inline constexpr uint32_t kLightClipFalloffTrack = 0x20;  // kind 41: a point clip with a falloff track
inline constexpr uint32_t kLightClipPointFalloff = kLightClipPoint | kLightClipFalloffTrack;

// A bank of clips has the header of a camera curve file (CameraCurveFile,
// game/core/camera/camera_record.h) and its clips are MotionClip records
// (game/core/motion/motion_clip.h) whose kind bits are kLightClip... (other
// kinds do nothing) and whose track table is a LightClipTracks.
struct LightClipTracks {
  rex::be<uint32_t> main;     // position keys (point clips) or direction keys (directional clips)
  rex::be<uint32_t> colour;   // r, g, b keys
  rex::be<uint32_t> falloff;  // falloff keys, kind 41 only
};
REX_CHECK_SIZE(LightClipTracks, 12);

// The keys after a track's header, in ascending time: the main and colour
// tracks hold VectorKey records (both in game/core/motion/track_keys.h), the
// falloff track these.
struct LightFalloffKey {
  rex::be<int32_t> time;
  rex::be<float> start, end;
};
REX_CHECK_SIZE(LightFalloffKey, 12);

// Samples clip `index` of the bank at the frame time into the light; a clip
// of another kind changes nothing, a refused clip (logged) neither.
void SceneLightClipApply(uint32_t light, uint32_t bank, int32_t index, float time);
// The two kinds of clip, on an entry and track list that SceneLightClipApply has checked.
void SceneLightClipDirectional(uint32_t light, uint32_t entry, uint32_t tracks, float time);
void SceneLightClipPoint(uint32_t light, uint32_t entry, uint32_t tracks, float time);
// Whether clip `index` of the bank, its track list and its tracks with their
// keys lie inside the data that holds the bank, every track with a key;
// false with a logged error naming `user` otherwise.
bool LightClipAccepted(uint32_t bank, int32_t index, const char* user);
