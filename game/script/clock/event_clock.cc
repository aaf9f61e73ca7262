/*
 * Keeps a frame counter for each script context and holds threads until it has moved far enough.
 * The start command creates the task that adds 1.0 per frame; a wait command stores what to
 * measure and installs a hook, and the hook compares the clock with it at each call. The hooks
 * take time from this clock alone, so they need no pause test of their own but do need a clock
 * that is running.
 */
#include "game/script/clock/event_clock.h"

#include "game/core/tasks/task_manager.h"
#include "game/script/clock/constants.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/held_command.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

rex::be<float>& ClockOf(uint32_t work) { return (*gEventClock)[CommandContextSlot(work)]; }
float ClockBias() { return rex::Load<float>(kEventClockBiasAddress); }

}  // namespace

void EventClockTask(uint32_t task) {
  const ScriptContext& context = ScriptContextAt(rex::GuestPtr<TaskRecord>(task)->work[0]);
  if (context.state == kScriptStatePaused) return;
  rex::be<float>& clock = (*gEventClock)[context.slot];
  clock = static_cast<float>(clock) + 1.0f;
}
REX_FUNC_AT(EventClockTask, 0x82155248);

uint32_t EventClockStart(uint32_t work, uint32_t /*thread*/) {
  const uint32_t context_address = ScriptWorkAt(work).context;
  const ScriptContext& context = ScriptContextAt(context_address);
  const uint32_t task =
      TaskCreate(rex::GuestAddressOfFunction<&EventClockTask>(), 0,
                 static_cast<uint32_t>(context.base_priority + kEventClockPriorityOffset), kScriptTaskGroup,
                 kScriptTaskClassContext0 >> context.slot, kEventClockTaskNameAddress);
  // The context address is written just for a real task, but the clock is zeroed and the script
  // goes on either way.
  if (task == 0) {
    rex::log::Get("script").error("EventClockStart: no task for the clock of context {}; its clock stands still",
                                  static_cast<int32_t>(context.slot));
  } else {
    rex::GuestPtr<TaskRecord>(task)->work[0] = context_address;
  }
  (*gEventClock)[context.slot] = 0.0f;
  return kScriptContinue;
}
REX_FUNC_AT(EventClockStart, 0x82156A50);

uint32_t EventHookWaitFrames(uint32_t work, uint32_t /*thread*/) {
  const ScriptTaskWork& held = ScriptWorkAt(work);
  // Time is measured from the clock at the command: begun at 10.0 with n = 5, the test at clock
  // 13.0 is bias + 3.0 < 5.0.
  const float elapsed = static_cast<float>(ClockOf(work)) - static_cast<float>(held.time);
  const float frames = static_cast<float>(static_cast<int32_t>(held.counter));
  // An unordered comparison (a NaN clock) ends the wait.
  if (ClockBias() + elapsed < frames) return kScriptWaitResume;
  return HeldCommandEnd(work);
}
REX_FUNC_AT(EventHookWaitFrames, 0x821516B8);

uint32_t EventCmdWaitFrames(uint32_t work, uint32_t thread) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  // Count and start time sit in the interpreter task's work area, where the hook finds them
  // without reading the stack again.
  held.counter = CommandWord(thread, 0);
  held.time = static_cast<float>(ClockOf(work));
  held.pre_hook_b = rex::GuestAddressOfFunction<&EventHookWaitFrames>();
  return kScriptWaitResume;
}
REX_FUNC_AT(EventCmdWaitFrames, 0x82155280);

uint32_t EventHookWaitTimeCursor(uint32_t work, uint32_t thread) {
  const ScriptThreadTimeBlock& block = *rex::GuestPtr<ScriptThreadTimeBlock>(ScriptThreadAt(thread).v[kRegThreadBlock]);
  const float target = static_cast<float>(static_cast<int32_t>(block.cursor));
  if (static_cast<float>(ClockOf(work)) + ClockBias() < target) return kScriptWaitResume;
  return HeldCommandEnd(work);
}
REX_FUNC_AT(EventHookWaitTimeCursor, 0x82151720);

uint32_t EventCmdWaitTimeCursor(uint32_t work, uint32_t thread) {
  // The cursor is an absolute clock frame, so a wait that ends late does not push back the next:
  // two waits of 30 from clock 100.0 aim at 130 and 160.
  ScriptTimeCursorAdd(work, thread, CommandWord(thread, 0));
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<&EventHookWaitTimeCursor>();
  return kScriptWaitResume;
}
REX_FUNC_AT(EventCmdWaitTimeCursor, 0x821552C0);
