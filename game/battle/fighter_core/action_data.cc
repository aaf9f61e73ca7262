/*
 * Resolves action numbers to entries and checks each level of the data against the loaded file
 * before following it to the next. RequireActionTrackRuns does the checking and reports a failure
 * as FileRefused, which its two callers turn into 0 or false. Clip lengths come from the model
 * instance's motions instead.
 */
#include "game/battle/fighter_core/action_data.h"

#include <fmt/format.h>

#include "game/battle/battle_log.h"
#include "game/model/constants.h"
#include "game/model/data/file_range.h"
#include "game/model/instance/model_instance.h"
#include "rex/memory/guest_access.h"

namespace {

void RequireActionTrackRuns(const FileRange& range, uint32_t entry) {
  const auto& e = *rex::GuestPtr<ActionEntry>(entry);
  range.Require(entry, sizeof(ActionEntry), "the action entry");
  const int32_t count = e.track_count;
  if (count <= 0) return;
  // The size is worked out in 64 bits: 0x20000000 tracks of 8 bytes would wrap to 0 in 32 bits.
  range.Require(e.tracks, uint64_t{sizeof(EventTrack)} * static_cast<uint32_t>(count), "the track list");
  for (int32_t i = 0; i < count; ++i) {
    const auto& track = rex::GuestPtr<EventTrack>(e.tracks)[i];
    // MotionTracksRun does not play types from 8 up, so their key addresses are left unchecked and
    // cannot refuse the entry.
    if (track.type >= kEventTrackTypes || track.key_count <= 0) continue;
    range.Require(track.keys, uint64_t{sizeof(EventKey)} * static_cast<uint32_t>(int32_t{track.key_count}),
                  "the keys of a track");
  }
}

}  // namespace

uint32_t ActionEntryChecked(uint32_t table, uint32_t index, const char* user) {
  uint32_t entry = 0;
  try {
    const FileRange range(table);
    range.Require(table, sizeof(MotionTable), "the motion table");
    const auto& t = *rex::GuestPtr<MotionTable>(table);
    const int32_t count = t.action_count;
    // A negative number passed as the index arrives as a huge unsigned value and is refused here;
    // the log casts it back to its sign.
    if (count <= 0 || index >= static_cast<uint32_t>(count)) {
      throw FileRefused(fmt::format("the table holds {} actions", count));
    }
    range.Require(t.actions + 4 * index, 4, "the action list");
    entry = rex::Load<uint32_t>(t.actions + 4 * index);
    if (entry == 0) throw FileRefused("the action has no entry");
    RequireActionTrackRuns(range, entry);
  } catch (const FileRefused& refused) {
    BattleLog().error("{}: action {} of the motion table at 0x{:08X} is refused: {}", user, static_cast<int32_t>(index),
                      table, refused.what());
    return 0;
  }
  return entry;
}

bool ActionTracksInside(uint32_t entry, const char* user) {
  try {
    RequireActionTrackRuns(FileRange(entry), entry);
  } catch (const FileRefused& refused) {
    if (user != nullptr)
      BattleLog().error("{}: the action entry at 0x{:08X} is refused: {}", user, entry, refused.what());
    return false;
  }
  return true;
}

int32_t ActionClipFrames(uint32_t instance, int32_t slot, int32_t clip) {
  if (instance == 0 || slot < 0 || slot >= qvr1::model::kMotionSlots || clip < 0) return -1;
  const uint32_t set = InstanceAt(instance).motions[slot].address();
  if (set == 0) return -1;
  const auto& motion = *rex::GuestPtr<MotionSet>(set);
  if (clip >= motion.clip_count) return -1;
  return motion.clips.get()[clip].frame_count;
}

int32_t ActionLimitedFrames(const ActionEntry& entry, int32_t clip_frames) {
  // A limit of 30 on a clip of 50 frames gives 30, while limits of 60 or 0 give 50. The -1 of a
  // failed ActionClipFrames comes through unchanged.
  const int32_t limit = entry.frame_limit;
  return limit > 0 && limit < clip_frames ? limit : clip_frames;
}
