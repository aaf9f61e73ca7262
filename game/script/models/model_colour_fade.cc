/*
 * The command stores the target and frame count in the model slot, and the hook works from there
 * on each call. A second fade of the same slot therefore replaces the target and count of the
 * first. The hook also reads the slot number from the thread's word 5 each time, so the words must
 * stay in place while the fade runs.
 */
#include "game/script/models/model_colour_fade.h"

#include "game/core/math/guest_float.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/held_command.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kWordModelSlot = 5;
constexpr uint32_t kWordFrames = 4;

// k = 0 keeps the current value and k = 1 gives the target.
float Blend(float current, float target, float k) { return current * (1.0f - k) + target * k; }

}  // namespace

uint32_t EventHookModelColorFade(uint32_t work, uint32_t thread) {
  EventModelSlot* slot = CommandModelSlot(work, CommandWord(thread, kWordModelSlot), "EventHookModelColorFade");
  if (slot == nullptr) return HeldCommandEnd(work);
  const float frames = static_cast<float>(static_cast<int32_t>(slot->fade_frames));
  // A count of zero or less ends the command with the colour untouched; it does not jump to the
  // target.
  if (!(frames > 0.0f)) return HeldCommandEnd(work);
  // From 0 to 1 in 4 frames, k is 1/4, 1/3, 1/2 and 1, and the colour goes through 0.25, 0.5 and
  // 0.75 to 1.
  float k = 1.0f / frames;
  if (HeldContextPaused(work)) {
    // While paused, neither colour nor count moves, yet the thread stays held.
    k = 0.0f;
  } else {
    slot->fade_frames = qvr1::gf::ToInt32Saturating(frames - 1.0f);
  }
  Vec4& colour = slot->colour;
  const Vec4& target = slot->fade_target;
  colour.x = Blend(colour.x, target.x, k);
  colour.y = Blend(colour.y, target.y, k);
  colour.z = Blend(colour.z, target.z, k);
  colour.w = Blend(colour.w, target.w, k);
  return kScriptWaitResume;
}
REX_FUNC_AT(EventHookModelColorFade, 0x82151098);

uint32_t EventCmdModelColorFade(uint32_t work, uint32_t thread) {
  EventModelSlot* slot = CommandModelSlot(work, CommandWord(thread, kWordModelSlot), "EventCmdModelColorFade");
  if (slot == nullptr) return kScriptContinue;
  const int32_t frames = qvr1::gf::ToInt32Saturating(CommandFloat(thread, kWordFrames));
  slot->fade_target =
      Vec4{CommandFloat(thread, 3), CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0)};
  slot->fade_frames = frames;
  ScriptTimeCursorAdd(work, thread, frames);
  return HeldCommandStart<&EventHookModelColorFade>(work, thread);
}
REX_FUNC_AT(EventCmdModelColorFade, 0x82154900);
