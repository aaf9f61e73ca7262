/*
 * Puts a zeroed block holding a one-node binding behind a model slot of the calling context, so
 * that a held command can be stepped one frame at a time. The test runs a command, then NextFrame
 * calls the hook which that command left in the task's work, and Sampled reads what the binding
 * wrote to its node. ForgetSample overwrites that element first, so a fresh sample can be told
 * from an old one.
 */
#include "tests/game/script/held_fixture.h"

#include "game/core/motion/motion_binding.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

void HeldTest::SetUp() {
  ModelSlotTest::SetUp();
  block_ = sdk::crt::malloc(kOneNodeBindingBytes);
  sdk::crt::memset(block_, 0, kOneNodeBindingBytes);
  parts_ = WriteOneNodeBinding(block_);
  const uint32_t binding = rex::GuestAddressOf(&Slot(kModelSlot).binding);
  MotionBindInit(binding, parts_.target);
  MotionBindSet(binding, kMotionSlot, parts_.motion);
  ForgetSample();
}

void HeldTest::TearDown() {
  // The block goes first, while the base fixture's set-up still stands.
  sdk::crt::free(block_);
  ModelSlotTest::TearDown();
}

int32_t HeldTest::Sampled() const { return rex::Load<int32_t>(parts_.element); }
void HeldTest::ForgetSample() const { rex::Store<int32_t>(parts_.element, kNotSampled); }

uint32_t HeldTest::NextFrame() { return rex::GuestCall<uint32_t>(Work().pre_hook_b, work_, thread_); }

uint32_t HeldTest::NextFrameWith(const std::vector<uint32_t>& words) {
  ScriptThread& thread = CallingThread();
  // Pushing runs from last to first, so {a, b} leaves a on top as word 0.
  for (auto word = std::rbegin(words); word != std::rend(words); ++word) ScriptPushWord(thread, *word);
  const uint32_t result = NextFrame();
  for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(thread);
  return result;
}

int32_t HeldTest::Cursor() { return rex::GuestPtr<ScriptThreadTimeBlock>(CallingThread().v[kRegThreadBlock])->cursor; }
uint32_t HeldTest::CursorSet() {
  return rex::GuestPtr<ScriptThreadTimeBlock>(CallingThread().v[kRegThreadBlock])->cursor_set;
}

void HeldTest::Pause(bool paused) {
  ScriptContextAt(Work().context).state = paused ? kScriptStatePaused : kScriptStateRunning;
}

void HeldTest::SetClock(float frames) { (*gEventClock)[kCallingContext] = frames; }

}  // namespace qvr1::testing
