/*
 * Guards the context tables and the loaded tracks against numbers that come from script data. The
 * lookup functions check a number and return a pointer into the table, and the two frame-count
 * functions check a track and one of its entries before reading the entry's clip. Callers get null
 * or an empty optional for a refusal and are expected to do nothing further, since the reason is
 * already logged.
 */
#include "game/script/camera/camera_tables.h"

#include "game/core/camera/camera_record.h"
#include "game/core/motion/motion_clip.h"
#include "game/model/data/camera_curve_check.h"
#include "game/model/light/light_clips.h"
#include "game/model/light/scene_lights.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Both the context and the number must be in range; a bad context is refused with the same
// message, which prints the range of the number only.
bool InTable(int32_t context, int32_t n, int32_t count, const char* what, const char* user) {
  if (context >= 0 && context < kScriptContextCount && n >= 0 && n < count) return true;
  rex::log::Get("script").error("{}: {} {} of context {} does not exist (0..{}); nothing is done", user, what, n,
                                context, count - 1);
  return false;
}

}  // namespace

EventCameraSlot* EventCameraOf(int32_t context, int32_t k, const char* user) {
  if (!InTable(context, k, kEventCameraSlots, "camera", user)) return nullptr;
  return &(*gEventCameraSlots)[context][k];
}

EventLightEntry* EventLightOf(int32_t context, int32_t i, const char* user) {
  if (!InTable(context, i, kEventLightCount, "light", user)) return nullptr;
  // Entry 0 is the camera light, so script lights are shifted by one: light 0 is entry 1 and light
  // 14 is entry 15. The check above is on the unshifted number.
  return &(*gEventLights)[context][i + 1];
}

// Returns a reference without a check, so the context must already be a valid slot number.
EventLightEntry& CameraLightEntryOf(int32_t context) { return (*gEventLights)[context][0]; }

SceneLight* EntrySceneLight(const EventLightEntry& entry, const char* user) {
  if (entry.scene_light != 0) return rex::GuestPtr<SceneLight>(entry.scene_light);
  rex::log::Get("script").error("{}: the light entry at 0x{:08X} holds no scene light; nothing is done", user,
                                rex::GuestAddressOf(&entry));
  return nullptr;
}

std::optional<int32_t> CameraTrackFrames(const EventCameraSlot& camera, uint32_t e, const char* user) {
  const uint32_t track = camera.track;
  if (track == 0) {
    rex::log::Get("script").error("{}: the camera at 0x{:08X} has no track loaded; nothing is played", user,
                                  rex::GuestAddressOf(&camera));
    return std::nullopt;
  }
  // The file must be accepted before its clip count and clip address are read from it.
  if (!CameraCurveFileAccepted(track, user)) return std::nullopt;
  const CameraCurveFile& file = *rex::GuestPtr<CameraCurveFile>(track);
  const int32_t count = file.clip_count;
  // The unsigned comparison also refuses negative entries: -1 becomes 0xFFFFFFFF, which is above
  // the count, and is cast back for the log. With a count of 0 every entry is refused.
  if (e >= static_cast<uint32_t>(count)) {
    rex::log::Get("script").error("{}: the camera track at 0x{:08X} has no entry {} (0..{}); nothing is played", user,
                                  track, static_cast<int32_t>(e), count - 1);
    return std::nullopt;
  }
  return static_cast<int32_t>(rex::GuestPtr<MotionClip>(file.clips)[e].frame_count);
}

std::optional<int32_t> LightTrackFrames(const EventLightEntry& light, uint32_t e, const char* user) {
  const uint32_t track = light.track;
  if (track == 0) {
    rex::log::Get("script").error("{}: the light at 0x{:08X} has no track loaded; nothing is played", user,
                                  rex::GuestAddressOf(&light));
    return std::nullopt;
  }
  if (EntrySceneLight(light, user) == nullptr) return std::nullopt;
  if (!LightClipAccepted(track, static_cast<int32_t>(e), user)) return std::nullopt;
  // A light's track has the same file header as a camera's, so its clips are found through
  // CameraCurveFile.
  const uint32_t clips = rex::GuestPtr<CameraCurveFile>(track)->clips;
  return static_cast<int32_t>(rex::GuestPtr<MotionClip>(clips)[e].frame_count);
}
