/*
 * Checks a motion set from its header through the track names and the clip table down to the keys
 * of each channel. The track count in the header sizes both the name list and every clip's track
 * table, so it is validated before any clip is examined. Two of the steps are shared with the
 * binding's check; a failure in any of them throws FileRefused, which MotionSetAccepted reports as
 * false.
 */
#include "game/model/data/motion_check.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "game/core/motion/track_keys.h"
#include "game/model/constants.h"
#include "game/model/data/file_range.h"
#include "game/model/data/motion_file.h"
#include "rex/memory/guest_access.h"

void CheckMotionTrack(const FileRange& range, uint32_t track, uint32_t key_size) {
  // ClipTracksOf yields 0 for a channel that the clip's flags leave out, so 0 means no track and
  // passes.
  if (track == 0) return;
  range.Require(track, sizeof(TrackHeader), "a track header");
  const int32_t keys = rex::GuestPtr<TrackHeader>(track)->key_count;
  if (keys < 1) throw FileRefused(fmt::format("the track at 0x{:08X} has {} keys", track, keys));
  // The product is 64-bit: 0x20000000 keys of 8 bytes make 0x100000000 bytes, which in 32 bits
  // would wrap to 0 and pass.
  range.Require(TrackKeyAddress(track, 0, key_size), uint64_t{key_size} * static_cast<uint32_t>(keys),
                "a track's keys");
}

// Reads the set's fields directly, so the caller must already have checked the header's range.
void CheckMotionTrackNames(const FileRange& range, const MotionSet& set) {
  const int32_t tracks = set.track_count;
  if (tracks < 0 || tracks > std::numeric_limits<int16_t>::max()) {
    throw FileRefused(fmt::format("its track count {} does not fit a node map", tracks));
  }
  for (int32_t k = 0; k < tracks; ++k) {
    range.RequireName(set.track_names + static_cast<uint32_t>(k) * qvr1::model::kNameBytes, qvr1::model::kNameBytes,
                      "a track name");
  }
}

namespace {

void CheckClip(const FileRange& range, const MotionClip& clip, int32_t tracks) {
  if (tracks == 0) return;
  const uint32_t words = ClipEntryWords(clip.flags);
  // The table holds one to three words per track, depending on the clip's flags. With flags 0x11
  // and 10 tracks that is 3 * 4 * 10 = 120 bytes.
  range.Require(clip.tracks, uint64_t{words} * 4 * static_cast<uint32_t>(tracks), "a clip's track table");
  for (int32_t k = 0; k < tracks; ++k) {
    const ClipTracks entry = ClipTracksOf(clip, k);
    CheckMotionTrack(range, entry.rotation, sizeof(RotationKey));
    CheckMotionTrack(range, entry.translation, sizeof(VectorKey));
    CheckMotionTrack(range, entry.scale, sizeof(VectorKey));
  }
}

void CheckMotionSet(const FileRange& range, uint32_t set_address) {
  range.Require(set_address, sizeof(MotionSet), "the motion set header");
  const MotionSet& set = *rex::GuestPtr<MotionSet>(set_address);
  const int32_t clips = set.clip_count;
  const int32_t tracks = set.track_count;
  if (clips < 0) throw FileRefused(fmt::format("its clip count is {}", clips));
  // Has to come before the clips: it refuses a negative track count, which CheckClip converts to
  // unsigned. It also runs for a set without clips, whose names must still be valid.
  CheckMotionTrackNames(range, set);
  if (clips > 0)
    range.Require(set.clips, uint64_t{sizeof(MotionClip)} * static_cast<uint32_t>(clips), "the clip table");
  for (int32_t c = 0; c < clips; ++c) CheckClip(range, *MotionSetClip(set, static_cast<uint32_t>(c)), tracks);
}

}  // namespace

bool MotionSetAccepted(uint32_t set, const char* user) {
  return FileAccepted("motion set", set, user, [set](const FileRange& range) { CheckMotionSet(range, set); });
}
