/*
 * Samples keyframed tracks at a frame time and writes the results straight into a scene light.
 * SceneLightClipApply first has LightClipAccepted check the bank, clip, track list and keys, then
 * picks the directional or point routine by the clip's kind. Those routines sample each track
 * through a key search and BlendAt, which decides between holding one key and blending two. The
 * samplers do no range checks themselves and depend on each track having at least one key.
 */
#include "game/model/light/light_clips.h"

#include <fmt/format.h>

#include "game/core/camera/camera_record.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"
#include "game/model/data/file_range.h"
#include "game/model/light/scene_lights.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Key sets both the type and the stride, so it must be the record type the track really holds.
template <typename Key>
const Key& KeyAt(uint32_t track, int32_t index) {
  return *rex::GuestPtr<Key>(TrackKeyAddress(track, index, sizeof(Key)));
}

int32_t KeyCount(uint32_t track) { return rex::GuestPtr<TrackHeader>(track)->key_count; }

// The key a sample starts from and, when the time lies between it and the
// next key, the weight of the next key. A search that names no key (a time
// before the first key) and a time before the key found take the key as it
// is; so does the last key, which has no next one.
struct KeyBlend {
  // The defaults mean key 0 taken as it is, the result for a time before the first key.
  int32_t index = 0;
  bool towards_next = false;
  float weight = 0.0f;
};

// With keys at frames 10 and 20, time 12.5 finds key 0, a span of 10 and a weight of 0.25. Time 25
// finds the last key, which is held.
template <typename Key>
KeyBlend BlendAt(uint32_t track, int32_t found, float time) {
  if (found < 0) return {};
  const int32_t count = KeyCount(track);
  const int32_t index = found < count ? found : count - 1;
  const int32_t key_time = KeyAt<Key>(track, index).time;
  // Written as a negated comparison so that a NaN time also holds the key instead of producing a
  // NaN weight.
  if (index + 1 >= count || !(time > static_cast<float>(key_time))) return {index, false, 0.0f};
  // The subtraction is unsigned because key times far apart could overflow a signed one, which is
  // undefined; a wrapped span comes out negative and is caught below.
  const int32_t span = static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<int32_t>(KeyAt<Key>(track, index + 1).time)) - static_cast<uint32_t>(key_time));
  // Also covers two keys at the same time, which would divide by zero.
  if (span <= 0) return {index, false, 0.0f};
  const float weight = (time - static_cast<float>(key_time)) / static_cast<float>(span);
  return {index, true, weight};
}

bool AtClipEnd(const MotionClip& clip, float time) {
  // Frames count from 0, so a clip of 30 frames is at its end from time 29 on. Widening first
  // keeps the subtraction from wrapping.
  return static_cast<float>(static_cast<int64_t>(clip.frame_count) - 1) <= time;
}

Vec4 KeyVector(uint32_t track, int32_t index) {
  const VectorKey& key = KeyAt<VectorKey>(track, index);
  return {key.value[0], key.value[1], key.value[2], 1.0f};
}

// Writes the track's value at the time into `field` (w = 1.0), interpolating in place.
void SampleVector(Vec4& field, const MotionClip& clip, uint32_t track, float time) {
  // At the end the last key is taken whatever its own time is, without a search.
  if (AtClipEnd(clip, time)) {
    field = KeyVector(track, KeyCount(track) - 1);
    return;
  }
  const KeyBlend blend = BlendAt<VectorKey>(track, TrackFindKey16(track, time), time);
  field = KeyVector(track, blend.index);
  if (!blend.towards_next) return;
  rex::GuestLocal<Vec4> next;
  *next = KeyVector(track, blend.index + 1);
  // VecLerp takes guest addresses, so the field must lie in guest memory; it serves as both first
  // input and output.
  const uint32_t at = rex::GuestAddressOf(&field);
  VecLerp(at, at, next.address(), blend.weight);
}

void SampleFalloff(SceneLight& light, const MotionClip& clip, uint32_t track, float time) {
  const bool at_end = AtClipEnd(clip, time);
  // Naming only the index leaves towards_next false, so the last key is held. The search has to
  // fit the key size, here 12 bytes.
  const KeyBlend blend =
      at_end ? KeyBlend{KeyCount(track) - 1} : BlendAt<LightFalloffKey>(track, TrackFindKey12(track, time), time);
  const LightFalloffKey& key = KeyAt<LightFalloffKey>(track, blend.index);
  // These values stand when there is nothing to blend; otherwise they are overwritten below.
  light.falloff_start = key.start;
  light.falloff_end = key.end;
  if (!blend.towards_next) return;
  const LightFalloffKey& next = KeyAt<LightFalloffKey>(track, blend.index + 1);
  const float t = blend.weight;
  const float keep = 1.0f - t;
  // A start going from 10 to 20 at weight 0.25 gives 10 x 0.75 + 20 x 0.25 = 12.5.
  light.falloff_start = qvr1::gf::Fma(key.start, keep, next.start * t);
  light.falloff_end = qvr1::gf::Fma(key.end, keep, next.end * t);
}

void SampleColour(SceneLight& light, const MotionClip& clip, uint32_t track, float time) {
  SampleVector(light.colour, clip, track, time);
  // Replaces the 1.0 that SampleVector left in w, so it must follow the sampling and use the
  // blended colour.
  light.colour.w = SceneLightLuminance(light.colour.x, light.colour.y, light.colour.z);
}

uint32_t ClipEntry(uint32_t bank, int32_t index) {
  const uint32_t clips = rex::GuestPtr<CameraCurveFile>(bank)->clips;
  return clips + static_cast<uint32_t>(index) * static_cast<uint32_t>(sizeof(MotionClip));
}

void RequireTrack(const FileRange& range, uint32_t track, uint32_t key_size, const char* what) {
  // The header has to be inside the file before its key count may be read.
  range.Require(track, sizeof(TrackHeader), what);
  const int32_t count = KeyCount(track);
  // The samplers read key 0 or key count - 1 without asking, so an empty track is refused here.
  if (count < 1) throw FileRefused(fmt::format("{} at 0x{:08X} has {} keys", what, track, count));
  range.Require(track + sizeof(TrackHeader), uint64_t{key_size} * static_cast<uint32_t>(count), what);
}

}  // namespace

// Each range is checked before anything in it is read: bank, clip, track list, then the tracks. A
// failed step throws FileRefused out of the callback.
bool LightClipAccepted(uint32_t bank, int32_t index, const char* user) {
  return FileAccepted("light clip bank", bank, user, [bank, index](const FileRange& range) {
    range.Require(bank, sizeof(CameraCurveFile), "the bank");
    if (index < 0) throw FileRefused(fmt::format("clip {} does not exist", index));
    // The sum is made in 64 bits so that a large index cannot wrap round to an address that looks
    // valid.
    const uint64_t entry = uint64_t{rex::GuestPtr<CameraCurveFile>(bank)->clips} +
                           uint64_t{sizeof(MotionClip)} * static_cast<uint32_t>(index);
    if (entry > UINT32_MAX) throw FileRefused(fmt::format("clip {} lies past the address space", index));
    range.Require(static_cast<uint32_t>(entry), sizeof(MotionClip), "the clip");
    const MotionClip& clip = *rex::GuestPtr<MotionClip>(static_cast<uint32_t>(entry));
    const uint32_t kind = clip.flags;
    // Other kinds pass without a look at their tracks, because SceneLightClipApply does nothing
    // with them.
    if (kind != kLightClipPoint && kind != kLightClipPointFalloff && kind != kLightClipDirectional) return;
    const bool falloff = kind == kLightClipPointFalloff;
    // Without falloff only the first two words, 8 bytes, need to exist; the falloff word is then
    // never read.
    range.Require(clip.tracks, falloff ? sizeof(LightClipTracks) : 2 * sizeof(uint32_t), "the clip's track list");
    const LightClipTracks& tracks = *rex::GuestPtr<LightClipTracks>(clip.tracks);
    RequireTrack(range, tracks.main, sizeof(VectorKey), "the clip's first track");
    RequireTrack(range, tracks.colour, sizeof(VectorKey), "the clip's colour track");
    if (falloff) RequireTrack(range, tracks.falloff, sizeof(LightFalloffKey), "the clip's falloff track");
  });
}

void SceneLightClipApply(uint32_t light, uint32_t bank, int32_t index, float time) {
  if (!LightClipAccepted(bank, index, "SceneLightClipApply")) return;
  const uint32_t entry = ClipEntry(bank, index);
  const MotionClip& clip = *rex::GuestPtr<MotionClip>(entry);
  // The whole flags word is compared, so a clip with any further bit set counts as another kind.
  const uint32_t kind = clip.flags;
  if (kind == kLightClipDirectional) {
    SceneLightClipDirectional(light, entry, clip.tracks, time);
  } else if (kind == kLightClipPoint || kind == kLightClipPointFalloff) {
    SceneLightClipPoint(light, entry, clip.tracks, time);
  }
}
REX_FUNC(SceneLightClipApply);

void SceneLightClipDirectional(uint32_t light_address, uint32_t entry, uint32_t tracks_address, float time) {
  SceneLight& light = *rex::GuestPtr<SceneLight>(light_address);
  const MotionClip& clip = *rex::GuestPtr<MotionClip>(entry);
  const LightClipTracks& tracks = *rex::GuestPtr<LightClipTracks>(tracks_address);
  SampleVector(light.direction, clip, tracks.main, time);
  SampleColour(light, clip, tracks.colour, time);
  // Blending shortens a direction: halfway from (1, 0, 0) to (0, 1, 0) is (0.5, 0.5, 0), of length
  // about 0.71. Hence the normalisation after sampling.
  VecNormalize(rex::GuestAddressOf(&light.direction));
  light.type = kSceneLightDirectional;
}
REX_FUNC(SceneLightClipDirectional);

void SceneLightClipPoint(uint32_t light_address, uint32_t entry, uint32_t tracks_address, float time) {
  SceneLight& light = *rex::GuestPtr<SceneLight>(light_address);
  const MotionClip& clip = *rex::GuestPtr<MotionClip>(entry);
  const LightClipTracks& tracks = *rex::GuestPtr<LightClipTracks>(tracks_address);
  // Both falloff bits are cleared first, so a plain point clip does not keep the falloff mode of
  // an earlier one. The other flags are kept.
  light.flags = light.flags & static_cast<uint16_t>(~(kSceneLightFalloffLinear | kSceneLightFalloffSquare));
  SampleVector(light.position, clip, tracks.main, time);
  SampleColour(light, clip, tracks.colour, time);
  // Kind 41 is 9 with bit 0x20 added, so this one bit tells the two point kinds apart.
  if ((clip.flags & kLightClipFalloffTrack) != 0) {
    light.flags = light.flags | kSceneLightFalloffLinear;
    SampleFalloff(light, clip, tracks.falloff, time);
  }
  light.type = kSceneLightPoint;
}
REX_FUNC(SceneLightClipPoint);
