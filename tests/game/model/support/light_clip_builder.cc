/*
 * Turns light clip plans into guest records: a bank pointing to an array of clips, each with a
 * track list that points to its main, colour and optional falloff keys. WriteTrack lays out a
 * header followed by the keys and leaves the conversion of a key to a callback, since vector and
 * falloff keys differ in shape. Memory comes from the GuestFile, which starts zeroed, so a field
 * not set here reads as 0.
 */
#include "tests/game/model/support/light_clip_builder.h"

#include "game/core/camera/camera_record.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"
#include "game/model/light/light_clips.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {
namespace {

// An empty key list still gives a track, with a key count of 0, so the returned address is not 0.
template <typename Key, typename Fill>
uint32_t WriteTrack(GuestFile& file, const std::vector<LightKeyPlan>& keys, Fill fill) {
  const uint32_t track = file.Take(static_cast<uint32_t>(sizeof(TrackHeader) + sizeof(Key) * keys.size()));
  rex::GuestPtr<TrackHeader>(track)->key_count = static_cast<int32_t>(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    fill(*rex::GuestPtr<Key>(TrackKeyAddress(track, static_cast<int32_t>(i), sizeof(Key))), keys[i]);
  }
  return track;
}

uint32_t VectorTrack(GuestFile& file, const std::vector<LightKeyPlan>& keys) {
  return WriteTrack<VectorKey>(file, keys, [](VectorKey& key, const LightKeyPlan& plan) {
    key = {plan.time, {plan.a, plan.b, plan.c}};
  });
}

// A falloff key takes only a and b of the plan; c is dropped.
uint32_t FalloffTrack(GuestFile& file, const std::vector<LightKeyPlan>& keys) {
  return WriteTrack<LightFalloffKey>(file, keys, [](LightFalloffKey& key, const LightKeyPlan& plan) {
    key = {plan.time, plan.a, plan.b};
  });
}

}  // namespace

uint32_t WriteLightClipBank(GuestFile& file, const std::vector<LightClipPlan>& clips) {
  const uint32_t bank = file.Take(sizeof(CameraCurveFile));
  const uint32_t entries = file.Take(static_cast<uint32_t>(sizeof(MotionClip) * clips.size()));
  rex::GuestPtr<CameraCurveFile>(bank)->clips = entries;
  for (size_t i = 0; i < clips.size(); ++i) {
    const LightClipPlan& plan = clips[i];
    MotionClip& clip = rex::GuestPtr<MotionClip>(entries)[i];
    clip.flags = plan.kind;
    clip.frame_count = plan.frames;
    const uint32_t tracks = file.Take(sizeof(LightClipTracks));
    clip.tracks = tracks;
    LightClipTracks& list = *rex::GuestPtr<LightClipTracks>(tracks);
    list.main = VectorTrack(file, plan.main);
    list.colour = VectorTrack(file, plan.colour);
    // Without the bit the falloff address stays 0, and falloff keys in the plan are ignored.
    if ((plan.kind & kLightClipFalloffTrack) != 0) list.falloff = FalloffTrack(file, plan.falloff);
  }
  return bank;
}

}  // namespace qvr1::testing
