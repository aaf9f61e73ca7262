/*
 * Both commands go through BeginPlay, which checks the entry against the slot's motion binding and
 * records the slot and selector, and then fill in time, end and play count before starting the
 * shared hook. The hook advances the time, passes it through HeldMotionWrap and evaluates the
 * binding at the result. All playback state sits in the task's work area, so the hook finds the
 * slot again by number on each call.
 */
#include "game/script/motion/motion_play.h"

#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/core/motion/motion_binding.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/held_command.h"
#include "game/script/motion/motion_wrap.h"
#include "rex/cpu/registration.h"

namespace {

uint32_t BindingOf(EventModelSlot& slot) {
  return rex::GuestAddressOf(&slot) + static_cast<uint32_t>(offsetof(EventModelSlot, binding));
}

uint32_t Selector(int32_t motion_slot, int32_t entry) {
  // The mask keeps the entry from spilling into the slot half; motion slot 2 with entry 5 gives
  // 0x30005.
  return ((static_cast<uint32_t>(motion_slot) + 1u) << 16) | (static_cast<uint32_t>(entry) & 0xFFFFu);
}

// Records the model slot and the selector of a play; the entry's length in
// frames, or -1 (logged) when the slot or the entry does not exist.
int32_t BeginPlay(uint32_t work, int32_t model_slot, int32_t motion_slot, int32_t entry, const char* command) {
  EventModelSlot* slot = CommandModelSlot(work, model_slot, command);
  if (slot == nullptr) return -1;
  const uint32_t selector = Selector(motion_slot, entry);
  // The length is asked for before the work area is written, so a refused play changes nothing
  // there.
  const int32_t frames = MotionBindEntryFrames(BindingOf(*slot), selector);
  if (frames < 0) return -1;
  ScriptTaskWork& held = ScriptWorkAt(work);
  held.motion_slot = static_cast<int8_t>(model_slot);
  held.motion_id = selector;
  return frames;
}

}  // namespace

uint32_t EventHookMotionPlay(uint32_t work, uint32_t /*thread*/) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  EventModelSlot* slot = CommandModelSlot(work, held.motion_slot, "EventHookMotionPlay");
  if (slot == nullptr) return HeldCommandEnd(work);
  // The pause test stands before the time is advanced; otherwise frames would be lost while the
  // context is paused.
  if (HeldContextPaused(work)) return kScriptWaitResume;
  float time = static_cast<float>(held.time) + static_cast<float>(held.motion_step);
  const bool done = HeldMotionWrap(held, time);
  held.time = time;
  // The wrapped time is stored even when the play ends, but the binding is not evaluated at it.
  if (done) return HeldCommandEnd(work);
  // Truncation affects the sample only, so fractional steps still add up in held.time.
  MotionBindEvaluate(BindingOf(*slot), held.motion_id, slot->whole_frames != 0 ? std::trunc(time) : time);
  return kScriptWaitResume;
}
REX_FUNC_AT(EventHookMotionPlay, 0x8214D980);

uint32_t EventCmdMotionPlay(uint32_t work, uint32_t thread) {
  const int32_t frames =
      BeginPlay(work, CommandWord(thread, 3), CommandWord(thread, 2), CommandWord(thread, 1), "EventCmdMotionPlay");
  if (frames < 0) return kScriptContinue;
  ScriptTaskWork& held = ScriptWorkAt(work);
  // The hook's first step brings this to frame 0.
  held.time = -static_cast<float>(held.motion_step);
  held.end = static_cast<float>(frames);
  held.play_count = static_cast<int8_t>(CommandWord(thread, 0));
  ScriptTimeCursorAdd(work, thread, frames);
  return HeldCommandStart<&EventHookMotionPlay>(work, thread);
}
REX_FUNC_AT(EventCmdMotionPlay, 0x82152868);

uint32_t EventCmdMotionPlayRange(uint32_t work, uint32_t thread) {
  // Only the sign of the length is used: it tells whether the entry exists, while the range comes
  // from the script's words.
  if (BeginPlay(work, CommandWord(thread, 4), CommandWord(thread, 3), CommandWord(thread, 2),
                "EventCmdMotionPlayRange") < 0) {
    return kScriptContinue;
  }
  ScriptTaskWork& held = ScriptWorkAt(work);
  held.time = CommandFloat(thread, 1) - static_cast<float>(held.motion_step);
  // The end is one past the last frame, because a single play stops on exceeding end - 1. For
  // frames 5 to 8 with a step of 1, time starts at 4 and end is 9: the samples are 5, 6, 7 and 8,
  // and the cursor is given 5.
  held.end = CommandFloat(thread, 0) + 1.0f;
  held.play_count = kHeldMotionPlayOnce;
  ScriptTimeCursorAdd(work, thread,
                      qvr1::gf::ToInt32Saturating(static_cast<float>(held.end) - static_cast<float>(held.time)));
  return HeldCommandStart<&EventHookMotionPlay>(work, thread);
}
REX_FUNC_AT(EventCmdMotionPlayRange, 0x82152960);
