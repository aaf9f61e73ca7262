/*
 * Walks a camera curve file from its header to the clip table, each clip's track table and each
 * track's keys, requiring every block to lie inside the file before anything in it is read. The
 * first failure throws FileRefused, which unwinds to FileAccepted, where it is logged and becomes
 * a false result.
 */
#include "game/model/data/camera_curve_check.h"

#include <fmt/format.h>

#include "game/core/camera/camera_record.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"
#include "game/model/data/file_range.h"
#include "rex/memory/guest_access.h"

namespace {

// A track address of 0 gets no exemption here, unlike in CheckMotionTrack: every entry of a camera
// clip's table must lead to a track with keys.
void CheckTrack(const FileRange& range, uint32_t track, uint32_t key_size) {
  range.Require(track, sizeof(TrackHeader), "a camera track header");
  const int32_t keys = rex::GuestPtr<TrackHeader>(track)->key_count;
  if (keys < 1) throw FileRefused(fmt::format("the camera track at 0x{:08X} has {} keys", track, keys));
  range.Require(TrackKeyAddress(track, 0, key_size), uint64_t{key_size} * static_cast<uint32_t>(keys),
                "a camera track's keys");
}

void CheckClip(const FileRange& range, const MotionClip& clip) {
  const uint32_t count = CameraClipTrackCount(clip.flags);
  range.Require(clip.tracks, uint64_t{4} * count, "a camera clip's track table");
  for (uint32_t k = 0; k < count; ++k) {
    // Tracks 0 and 1 hold point keys and later ones value keys, so the key size follows from the
    // position in the table.
    const uint32_t key_size = k < 2 ? kCameraPointKeySize : kCameraValueKeySize;
    CheckTrack(range, rex::Load<uint32_t>(clip.tracks + 4 * k), key_size);
  }
}

void CheckFile(const FileRange& range, uint32_t file) {
  range.Require(file, sizeof(CameraCurveFile), "the camera curve header");
  const CameraCurveFile& header = *rex::GuestPtr<CameraCurveFile>(file);
  const int32_t clips = header.clip_count;
  if (clips < 0) throw FileRefused(fmt::format("its clip count is {}", clips));
  // An empty file passes before its clip table address is looked at, so that address may hold
  // anything.
  if (clips == 0) return;
  range.Require(header.clips, uint64_t{sizeof(MotionClip)} * static_cast<uint32_t>(clips), "the camera clip table");
  const MotionClip* table = rex::GuestPtr<MotionClip>(header.clips);
  for (int32_t c = 0; c < clips; ++c) CheckClip(range, table[c]);
}

}  // namespace

bool CameraCurveFileAccepted(uint32_t file, const char* user) {
  return FileAccepted("camera curve file", file, user, [file](const FileRange& range) { CheckFile(range, file); });
}
