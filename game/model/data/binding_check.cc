/*
 * Checks the files that binding reads, walking from each header to the tables it points to and
 * requiring a range before reading from it. A check refuses a file by throwing FileRefused; the
 * two public functions run their check through FileAccepted and return its answer.
 */
#include "game/model/data/binding_check.h"

#include <fmt/format.h>

#include "game/model/constants.h"
#include "game/model/data/file_range.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_check.h"
#include "game/model/data/motion_file.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::model::kNameBytes;

// A channel key: 16-bit time, 16-bit value.
constexpr uint32_t kChannelKeyBytes = 4;

void CheckTarget(const FileRange& range, uint32_t file_address) {
  range.Require(file_address, sizeof(ModelFile), "the model file header");
  const ModelFile& file = *rex::GuestPtr<ModelFile>(file_address);
  const int32_t nodes = file.switch_count;
  for (int32_t i = 0; i < nodes; ++i) {
    range.RequireName(file.name + static_cast<uint32_t>(i) * kNameBytes, kNameBytes, "a switch node name");
  }
}

void CheckMotion(const FileRange& range, uint32_t set_address) {
  range.Require(set_address, sizeof(MotionSet), "the motion set header");
  const MotionSet& set = *rex::GuestPtr<MotionSet>(set_address);
  const int32_t entries = set.clip_count;
  // Refused before the cast to unsigned below, which would turn -1 into 4294967295 entries.
  if (entries < 0) throw FileRefused(fmt::format("its entry count is {}", entries));
  // Done ahead of the early returns, so a set without entries still has its track names checked.
  CheckMotionTrackNames(range, set);
  const auto channels = static_cast<uint32_t>(static_cast<int32_t>(set.track_count));
  if (entries == 0) return;
  // Sampling reads an entry's track table word even when no channel is bound.
  range.Require(set.clips, uint64_t{sizeof(MotionClip)} * static_cast<uint32_t>(entries), "the entry table");
  if (channels == 0) return;
  for (int32_t e = 0; e < entries; ++e) {
    const uint32_t table = MotionSetClip(set, static_cast<uint32_t>(e))->tracks;
    // The product is taken in 64 bits: 0x40000000 channels need 0x100000000 bytes, which 32 bits
    // would wrap to 0 and let through.
    range.Require(table, uint64_t{4} * channels, "an entry's channel track table");
    for (uint32_t j = 0; j < channels; ++j) {
      const uint32_t track = rex::Load<uint32_t>(table + 4 * j);
      // A zero word is refused here, before it could be followed as a track address.
      if (track == 0) throw FileRefused(fmt::format("channel {} of entry {} has no track", j, e));
      CheckMotionTrack(range, track, kChannelKeyBytes);
    }
  }
}

}  // namespace

bool BindingTargetAccepted(uint32_t file, const char* user) {
  return FileAccepted("tracked model", file, user, [file](const FileRange& range) { CheckTarget(range, file); });
}

bool BindingMotionAccepted(uint32_t motion, const char* user) {
  return FileAccepted("binding motion", motion, user, [motion](const FileRange& range) { CheckMotion(range, motion); });
}
