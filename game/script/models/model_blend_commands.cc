/*
 * Each command passes CommandOnModelSlot the number of the word holding the model slot and a
 * function to run on that slot. The blend and colour commands only write fields of the slot. Key
 * smoothing writes into the bound motion's own key data, so the change stays there after the
 * command and is seen by whatever else reads the same motion.
 */
#include "game/script/models/model_blend_commands.h"

#include <cstddef>

#include "game/core/motion/track_keys.h"
#include "game/model/constants.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr const char* kKeySmooth = "EventCmdModelKeySmooth";

// The rotation track of track `track` of clip `clip` of the motion bound at
// `motion_slot`; 0 when the clip has no rotation tracks or the track no
// rotation keys, and 0 (logged) for numbers the instance's motion does not have.
uint32_t RotationTrackOf(const ModelInstance& instance, int32_t motion_slot, int32_t clip_index, int32_t track,
                         float& frames) {
  auto& log = rex::log::Get("script");
  // The range is tested first, because the last condition indexes the motions array with the same
  // number.
  if (motion_slot < 0 || motion_slot >= qvr1::model::kMotionSlots || instance.motions[motion_slot] == 0) {
    log.error("{}: motion slot {} of the instance binds no motion; nothing is changed", kKeySmooth, motion_slot);
    return 0;
  }
  const MotionSet& set = *instance.motions[motion_slot];
  if (clip_index < 0 || clip_index >= set.clip_count || track < 0 || track >= set.track_count) {
    log.error("{}: the motion of slot {} has no clip {} track {} ({} clips, {} tracks); nothing is changed", kKeySmooth,
              motion_slot, clip_index, track, static_cast<int32_t>(set.clip_count),
              static_cast<int32_t>(set.track_count));
    return 0;
  }
  const MotionClip& clip = *MotionSetClip(set, static_cast<uint32_t>(clip_index));
  // An ordinary case, so it returns without logging. The frame count is written only after this
  // test, so a caller may use it only when the result is non-zero.
  if ((clip.flags & kClipRotation) == 0) return 0;
  frames = static_cast<float>(static_cast<int32_t>(clip.frame_count));
  return ClipTracksOf(clip, track).rotation;
}

uint16_t Mean(uint32_t a, uint32_t b) {
  // The sum is formed in 32 bits and cannot wrap: 0xFFFF and 0x0001 give 0x10000, halved to
  // 0x8000. The angles count as plain unsigned numbers, so 0xFFFE and 0x0004 give 0x8001.
  return static_cast<uint16_t>((uint32_t{rex::Load<uint16_t>(a)} + rex::Load<uint16_t>(b)) / 2);
}

}  // namespace

uint32_t EventCmdModelBlendSet(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 1, "EventCmdModelBlendSet", [thread](EventModelSlot& slot) {
    // The low byte is kept as a signed value: 0x1FF is stored as -1.
    slot.blend_mode = static_cast<int8_t>(CommandWord(thread, 0));
  });
}
REX_FUNC_AT(EventCmdModelBlendSet, 0x82151010);

uint32_t EventCmdModelColorSet(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 4, "EventCmdModelColorSet", [thread](EventModelSlot& slot) {
    // Word 0 is the last pushed, so a script pushes x first and w last.
    slot.colour =
        Vec4{CommandFloat(thread, 3), CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0)};
  });
}
REX_FUNC_AT(EventCmdModelColorSet, 0x82151048);

uint32_t EventCmdModelKeySmooth(uint32_t work, uint32_t thread) {
  return CommandOnModelSlot(work, thread, 4, kKeySmooth, [thread](EventModelSlot& slot) {
    if (slot.instance == 0) return;
    const ModelInstance& instance = InstanceAt(slot.instance);
    if (instance.players[kPlayerA].nodes == 0 && instance.players[kPlayerB].nodes == 0) return;
    float frames = 0.0f;
    const uint32_t track =
        RotationTrackOf(instance, CommandWord(thread, 3), CommandWord(thread, 2), CommandWord(thread, 1), frames);
    if (track == 0) return;
    const int32_t k = CommandWord(thread, 0);
    // With 20 frames and a margin of 1, for example, key 18 would pass and key 19 would return
    // silently. The negated comparison also returns if the margin is not a number.
    if (k == 0 || !(static_cast<float>(k) < frames - rex::Load<float>(kMotionKeyMarginAddress))) return;
    const int32_t keys = rex::GuestPtr<TrackHeader>(track)->key_count;
    // The track's key count is separate from the clip's frame count, so the test above does not
    // ensure neighbours. A track of 5 keys accepts k from 1 to 3.
    if (k < 1 || k >= keys - 1) {
      rex::log::Get("script").error(
          "{}: key {} of a track of {} keys has no neighbour on each side; nothing is changed", kKeySmooth, k, keys);
      return;
    }
    for (uint32_t axis = 0; axis < 3; ++axis) {
      const auto angle = [track, axis](int32_t key) {
        return TrackKeyAddress(track, key, sizeof(RotationKey)) + offsetof(RotationKey, angle) + 2 * axis;
      };
      // Only key k is written and its old angle plays no part in the mean, so repeating the
      // command with unchanged neighbours gives the same result.
      rex::Store<uint16_t>(angle(k), Mean(angle(k - 1), angle(k + 1)));
    }
  });
}
REX_FUNC_AT(EventCmdModelKeySmooth, 0x82151830);
