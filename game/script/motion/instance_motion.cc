/*
 * A play command writes the model slot, motion id, start time, end and play count into the task's
 * work area, then starts the hook that holds the thread. On each frame the hook adds the motion
 * step to the time, lets HeldMotionWrap handle the ends, and applies the result to the instance's
 * player A. The two commands differ in where the end comes from: the bound entry's frame count, or
 * the script's own range.
 */
#include "game/script/motion/instance_motion.h"

#include <cmath>
#include <optional>

#include "game/core/math/guest_float.h"
#include "game/model/constants.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/empty_slot.h"
#include "game/script/command_helpers/held_command.h"
#include "game/script/engine/constants.h"
#include "game/script/motion/motion_wrap.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The high half holds the motion slot plus one and the low half the entry, so slot 0 with entry 3
// gives 0x10003.
uint32_t MotionId(int32_t motion_slot, int32_t entry) {
  return ((static_cast<uint32_t>(motion_slot) + 1u) << 16) + static_cast<uint32_t>(entry);
}

// The frame count of the entry of the instance's motion slot; none (logged) when the slot binds no such entry.
std::optional<int32_t> EntryFrames(const ModelInstance& instance, int32_t motion_slot, int32_t entry) {
  // The range tests must stay ahead of the array read, since the slot number comes straight from
  // the script.
  if (motion_slot < 0 || motion_slot >= qvr1::model::kMotionSlots || instance.motions[motion_slot] == 0) {
    rex::log::Get("script").error("EventCmdInstanceMotionPlay: motion slot {} of the instance binds no motion",
                                  motion_slot);
    return std::nullopt;
  }
  const MotionSet& set = *instance.motions[motion_slot];
  if (entry < 0 || entry >= set.clip_count) {
    rex::log::Get("script").error("EventCmdInstanceMotionPlay: the motion of slot {} has no entry {} (it has {})",
                                  motion_slot, entry, static_cast<int32_t>(set.clip_count));
    return std::nullopt;
  }
  return MotionSetClip(set, static_cast<uint32_t>(entry))->frame_count;
}

}  // namespace

uint32_t EventHookInstanceMotion(uint32_t work, uint32_t /*thread*/) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  EventModelSlot* slot = CommandModelSlot(work, held.motion_slot, "EventHookInstanceMotion");
  if (slot == nullptr) return HeldCommandEnd(work);
  // Returning before the time is touched makes the playback resume at the frame where it was held.
  if (slot->instance == 0 || ScriptContextAt(held.context).state == kScriptStatePaused) return kScriptWaitResume;
  float time = static_cast<float>(held.time) + static_cast<float>(held.motion_step);
  const bool done = HeldMotionWrap(held, time);
  held.time = time;
  // The frame that ends the play applies no motion, so the instance keeps the pose of the step
  // before.
  if (done) return HeldCommandEnd(work);
  const uint32_t instance = slot->instance;
  ModelSetMotion(instance, kPlayerA, held.motion_id);
  // Only the player gets the truncated time; held.time keeps its fraction, so a step of 0.25 still
  // reaches the next whole frame after four steps.
  InstanceAt(instance).players[kPlayerA].time = slot->whole_frames != 0 ? std::trunc(time) : time;
  // The flag belongs to the slot, not to this playback: the first update made while it is clear is
  // full, and the ones after it are partial. Motion and time are set beforehand so that the update
  // works with both.
  MotionUpdate(instance, slot->motion_started != 0 ? kMotionUpdatePartial : kMotionUpdateFull);
  slot->motion_started = 1;
  return kScriptWaitResume;
}
REX_FUNC_AT(EventHookInstanceMotion, 0x82152710);

uint32_t EventCmdInstanceMotionPlay(uint32_t work, uint32_t thread) {
  const int32_t s = CommandWord(thread, 3);
  EventModelSlot* slot = CommandModelSlot(work, s, "EventCmdInstanceMotionPlay");
  if (slot == nullptr) return kScriptContinue;
  if (!EventModelSlotLoaded(*slot) || slot->instance == 0) return EventSlotEmptyRestart(thread);
  const int32_t motion_slot = CommandWord(thread, 2), entry = CommandWord(thread, 1);
  // Every test is finished before the work area is written, so a refused command leaves the task's
  // motion fields as they were.
  const std::optional<int32_t> frames = EntryFrames(InstanceAt(slot->instance), motion_slot, entry);
  if (!frames) return kScriptContinue;
  ScriptTaskWork& held = ScriptWorkAt(work);
  held.motion_slot = static_cast<int8_t>(s);
  // The hook adds the step before it uses the time, so starting one step early puts the first pose
  // on frame 0. With 30 frames and a step of 1, a single play shows 0 to 29 and ends when the time
  // reaches 30.
  held.time = -static_cast<float>(held.motion_step);
  held.motion_id = MotionId(motion_slot, entry);
  held.end = static_cast<float>(*frames);
  held.play_count = static_cast<int8_t>(CommandWord(thread, 0));
  // The time cursor is given the length of one pass, whatever the play count.
  ScriptTimeCursorAdd(work, thread, *frames);
  return HeldCommandStart<&EventHookInstanceMotion>(work, thread);
}
REX_FUNC_AT(EventCmdInstanceMotionPlay, 0x82155620);

uint32_t EventCmdInstanceMotionPlayRange(uint32_t work, uint32_t thread) {
  const int32_t s = CommandWord(thread, 4);
  if (CommandModelSlot(work, s, "EventCmdInstanceMotionPlayRange") == nullptr) return kScriptContinue;
  ScriptTaskWork& held = ScriptWorkAt(work);
  held.motion_slot = static_cast<int8_t>(s);
  held.motion_id = MotionId(CommandWord(thread, 3), CommandWord(thread, 2));
  held.time = CommandFloat(thread, 1) - static_cast<float>(held.motion_step);
  // A single play ends once the time exceeds end - 1, so the extra 1 lets the last frame show. For
  // frames 10 to 20 with a step of 1, time starts at 9 and end is 21: eleven poses are shown, the
  // twelfth step ends the play, and the cursor is given 12.
  held.end = CommandFloat(thread, 0) + 1.0f;
  held.play_count = kHeldMotionPlayOnce;
  ScriptTimeCursorAdd(work, thread,
                      qvr1::gf::ToInt32Saturating(static_cast<float>(held.end) - static_cast<float>(held.time)));
  return HeldCommandStart<&EventHookInstanceMotion>(work, thread);
}
REX_FUNC_AT(EventCmdInstanceMotionPlayRange, 0x82155770);
