#include "tests/game/script/held_fixture.h"

#include "game/core/motion/motion_binding.h"
#include "game/script/engine/script_stack.h"
#include "game/script/held/time_cursor.h"
#include "rex/cpu/guest_call.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

namespace {

// Places inside the fixture's block.
constexpr uint32_t kTarget = 0x0;      // +0 data, +4 node count, +8 the node's element
constexpr uint32_t kTargetData = 0x40;  // +16 node count, +36 node names
constexpr uint32_t kNodeNames = 0x100;
constexpr uint32_t kMotion = 0x200;     // +16 entries, +20 entry table, +24 channels, +28 channel names
constexpr uint32_t kChannelNames = 0x300;
constexpr uint32_t kEntries = 0x400;    // 16 bytes each: +8 frames, +12 track table
constexpr uint32_t kTrackTable = 0x500;
constexpr uint32_t kTrack = 0x600;      // +8 key count, +12 keys (time, value)
constexpr uint32_t kBlockBytes = 0x800;
constexpr int16_t kKeys = 16;
constexpr int32_t kEntryFrames[] = {10, 4};

}  // namespace

void HeldTest::SetUp() {
  ModelSlotTest::SetUp();
  block_ = sdk::crt::malloc(kBlockBytes);
  sdk::crt::memset(block_, 0, kBlockBytes);
  rex::Store<uint32_t>(block_ + kTarget, block_ + kTargetData);
  rex::Store<int32_t>(block_ + kTarget + 4, 1);
  rex::Store<int32_t>(block_ + kTargetData + 16, 1);
  rex::Store<uint32_t>(block_ + kTargetData + 36, block_ + kNodeNames);
  rex::WriteGuestString(block_ + kNodeNames, "c01_Arm", 32);
  rex::Store<int32_t>(block_ + kMotion + 16, 2);
  rex::Store<uint32_t>(block_ + kMotion + 20, block_ + kEntries);
  rex::Store<int32_t>(block_ + kMotion + 24, 1);
  rex::Store<uint32_t>(block_ + kMotion + 28, block_ + kChannelNames);
  rex::WriteGuestString(block_ + kChannelNames, "Arm", 32);
  for (uint32_t e = 0; e < 2; ++e) {
    rex::Store<int32_t>(block_ + kEntries + 16 * e + 8, kEntryFrames[e]);
    rex::Store<uint32_t>(block_ + kEntries + 16 * e + 12, block_ + kTrackTable);
  }
  rex::Store<uint32_t>(block_ + kTrackTable, block_ + kTrack);
  rex::Store<int32_t>(block_ + kTrack + 8, kKeys);
  for (int16_t k = 0; k < kKeys; ++k) {
    rex::Store<int16_t>(block_ + kTrack + 12 + 4 * static_cast<uint32_t>(k), k);
    rex::Store<int16_t>(block_ + kTrack + 14 + 4 * static_cast<uint32_t>(k), k);
  }
  const uint32_t binding = rex::GuestAddressOf(&Slot(kModelSlot).binding);
  MotionBindInit(binding, block_ + kTarget);
  MotionBindSet(binding, kMotionSlot, block_ + kMotion);
  ForgetSample();
}

void HeldTest::TearDown() {
  sdk::crt::free(block_);
  ModelSlotTest::TearDown();
}

int32_t HeldTest::Sampled() const { return rex::Load<int32_t>(block_ + kTarget + 8); }
void HeldTest::ForgetSample() const { rex::Store<int32_t>(block_ + kTarget + 8, kNotSampled); }

uint32_t HeldTest::NextFrame() { return rex::GuestCall<uint32_t>(Work().pre_hook_b, work_, thread_); }

uint32_t HeldTest::NextFrameWith(const std::vector<uint32_t>& words) {
  ScriptThread& thread = CallingThread();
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
