/*
 * Plays one entry of a camera or light track through two shared templates, Start and Step, which a
 * TrackKind table fits to each record type. Start fills the slot's entry, time and play count and
 * installs the kind's hook; Step then finds the slot again from the stack words and moves its
 * time. The playback state lives in the slot, so two threads playing on one slot share it. The
 * stack words must stay in place until Step clears the hook.
 */
#include "game/script/camera/track_playback.h"

#include <optional>

#include "game/model/light/light_clips.h"
#include "game/script/camera/camera_tables.h"
#include "game/script/camera/constants.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/event_objects/event_objects.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kWordPlayCount = 0;
constexpr uint32_t kWordEntry = 1;
constexpr uint32_t kWordNumber = 2;

// One kind of track: where its playback fields are, how long an entry is and how a frame is shown.
template <typename Record>
struct TrackKind {
  // Null stands for a refused number, as an empty result of frames does for a refused entry; both
  // stop the caller before it changes the slot.
  Record* (*record)(int32_t context, int32_t number, const char* user);
  std::optional<int32_t> (*frames)(const Record& record, uint32_t e, const char* user);
  void (*evaluate)(uint32_t work, uint32_t thread, Record& record);
  uint32_t (*hook)();  // the guest address of the kind's hook
};

template <auto Hook>
uint32_t HookAddress() {
  return rex::GuestAddressOfFunction<Hook>();
}

void QueueCameraObject(uint32_t work, uint32_t thread, EventCameraSlot& /*camera*/) {
  EventObjectCreate(work, thread, kCameraTrackObjectMethods);
}

void ApplyLightTrack(uint32_t /*work*/, uint32_t /*thread*/, EventLightEntry& light) {
  SceneLightClipApply(light.scene_light, light.track, static_cast<int32_t>(light.entry_index), light.time);
}

const TrackKind<EventCameraSlot> kCameraKind{&EventCameraOf, &CameraTrackFrames, &QueueCameraObject,
                                             &HookAddress<&EventHookCameraTrack>};
const TrackKind<EventLightEntry> kLightKind{&EventLightOf, &LightTrackFrames, &ApplyLightTrack,
                                            &HookAddress<&EventHookLightTrack>};

template <typename Record>
Record* RecordOf(const TrackKind<Record>& kind, uint32_t work, uint32_t thread, const char* user) {
  return kind.record(CommandContextSlot(work), CommandWord(thread, kWordNumber), user);
}

template <typename Record>
uint32_t Start(const TrackKind<Record>& kind, uint32_t work, uint32_t thread, const char* command) {
  Record* record = RecordOf(kind, work, thread, command);
  if (record == nullptr) return kScriptContinue;
  const auto e = static_cast<uint32_t>(CommandWord(thread, kWordEntry));
  const std::optional<int32_t> frames = kind.frames(*record, e, command);
  if (!frames) return kScriptContinue;
  // Nothing is written to the slot until the entry is known to exist, so a refused start leaves
  // the slot as it was.
  record->entry_index = e;
  const float last = static_cast<float>(*frames) - 1.0f;
  // A backward step starts at the last frame: 30 frames give 29.0 with step -1 and 0.0 with step 0
  // or more.
  record->time = static_cast<float>(record->time_step) >= 0.0f ? 0.0f : last;
  record->play_count = CommandWord(thread, kWordPlayCount);
  kind.evaluate(work, thread, *record);
  // One pass is added whatever the step and play count: 30 frames played three times still move
  // the cursor by 30.
  ScriptTimeCursorAdd(work, thread, *frames);
  ScriptWorkAt(work).pre_hook_b = kind.hook();
  return kScriptWaitResume;
}

uint32_t Finish(uint32_t work) {
  ScriptWorkAt(work).pre_hook_b = 0;
  return kScriptContinue;
}

template <typename Record>
uint32_t Step(const TrackKind<Record>& kind, uint32_t work, uint32_t thread, const char* hook) {
  Record* record = RecordOf(kind, work, thread, hook);
  if (record == nullptr) return Finish(work);
  const std::optional<int32_t> frames = kind.frames(*record, record->entry_index, hook);
  if (!frames) return Finish(work);
  const auto evaluate = [&] {
    kind.evaluate(work, thread, *record);
    return kScriptWaitResume;
  };
  // A pause keeps the time but still evaluates, so a camera's object is queued in paused frames
  // too.
  if (ScriptContextAt(ScriptWorkAt(work).context).state == kScriptStatePaused) return evaluate();
  const float n = static_cast<float>(*frames);
  const float last = n - 1.0f;
  float time = static_cast<float>(record->time) + static_cast<float>(record->time_step);
  record->time = time;
  const int32_t count = record->play_count;
  if (count == 1) {
    // The last play ends as its time passes either end; the overshoot is kept.
    if (time > last) {
      // With 30 frames and step 1, 28.5 goes to 29.5 and is kept as 0.5; the track is not
      // evaluated for this time.
      record->time = time - last;
    } else if (time < 0.0f) {
      record->time = time + last;
    } else {
      return evaluate();
    }
    record->play_count = 0;
    return Finish(work);
  }
  // A NaN time is neither above nor below: it plays on.
  if (time > last) {
    // The wrap takes off n, not last: of 30 frames, 30.5 becomes 0.5, while 29.5 becomes -0.5 and
    // is raised to 0.0.
    time = time - n;
    if (time < 0.0f) time = 0.0f;
  } else if (time < 0.0f) {
    // Going backward through 30 frames, -1.0 becomes 29.0, and -0.5 becomes 29.5, which is cut to
    // 29.0.
    time = time + n;
    if (time > last) time = last;
  } else {
    return evaluate();
  }
  record->time = time;
  if (count == -1) return evaluate();
  // A count of 3 goes to 2 and then 1 at successive wraps, after which the branch for 1 ends the
  // final pass. A count of 0 becomes -1 and ends at its first wrap.
  const auto left = static_cast<int32_t>(static_cast<uint32_t>(count) - 1u);
  record->play_count = left;
  if (left > 0) return evaluate();
  return Finish(work);
}

}  // namespace

uint32_t EventCmdCameraTrackPlay(uint32_t work, uint32_t thread) {
  return Start(kCameraKind, work, thread, "EventCmdCameraTrackPlay");
}
REX_FUNC_AT(EventCmdCameraTrackPlay, 0x82155858);

uint32_t EventHookCameraTrack(uint32_t work, uint32_t thread) {
  return Step(kCameraKind, work, thread, "EventHookCameraTrack");
}
REX_FUNC_AT(EventHookCameraTrack, 0x82152C80);

uint32_t EventCmdLightTrackPlay(uint32_t work, uint32_t thread) {
  return Start(kLightKind, work, thread, "EventCmdLightTrackPlay");
}
REX_FUNC_AT(EventCmdLightTrackPlay, 0x82155998);

uint32_t EventHookLightTrack(uint32_t work, uint32_t thread) {
  return Step(kLightKind, work, thread, "EventHookLightTrack");
}
REX_FUNC_AT(EventHookLightTrack, 0x82152E50);
