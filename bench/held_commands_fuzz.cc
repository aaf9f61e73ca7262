// libFuzzer target for the words a script hands the held, pad and clock
// commands: the input is a list of 26-byte records (a command number, a flag
// byte, then six big-endian words put on the thread's stack, word 0 on top).
// After each command the installed hook runs up to three more frames with the
// same words, the context paused when the flag byte's low bit is set. Model
// slot 0 holds the one-node motion binding of the script tests; the script's
// data is 64 bytes.
// The hook must always be one of the held hooks (or none), and a held motion
// must name a model slot inside the table. Host memory outside guest memory is
// never touched (AddressSanitizer).
#include <cstdint>
#include <iterator>

#include "bench/guest_fuzz.h"
#include "bench/script_command_fuzz.h"
#include "game/core/motion/motion_binding.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/clock/event_clock.h"
#include "game/script/clock/pad_clock_commands.h"
#include "game/script/debug/debug_text_command.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/models/model_colour_fade.h"
#include "game/script/models/model_slot_commands.h"
#include "game/script/motion/motion_play.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/allocation.h"
#include "tests/game/script/one_node_binding.h"

namespace {

constexpr size_t kWords = 6;
constexpr size_t kRecordBytes = 2 + 4 * kWords;
constexpr size_t kMaxRecords = 48;
constexpr int kHookFrames = 3;
constexpr uint32_t kDataBytes = 64;

using Command = uint32_t (*)(uint32_t, uint32_t);
constexpr Command kCommands[] = {EventCmdDebugTextShow,   EventCmdMotionPlay,     EventCmdMotionPlayRange,
                                 EventCmdModelColorFade,  EventCmdPadRead,        EventCmdPadWait,
                                 EventCmdWaitFrames,      EventCmdWaitTimeCursor, EventCmdClockGet,
                                 EventCmdTimeCursorReset, EventCmdSetMotionStep};

struct Harness {
  Harness() {
    TaskSystemInit(64, 64);
    ScriptContextsInit();
    context = ScriptContextAddress(ScriptContextAlloc(-1));
    const uint32_t block = sdk::crt::malloc(qvr1::testing::kOneNodeBindingBytes);
    sdk::crt::memset(block, 0, qvr1::testing::kOneNodeBindingBytes);
    const qvr1::testing::OneNodeBinding parts = qvr1::testing::WriteOneNodeBinding(block);
    EventModelSlot& slot = (*gEventModelSlots)[ScriptContextAt(context).slot][0];
    const uint32_t binding = rex::GuestAddressOf(&slot.binding);
    MotionBindInit(binding, parts.target);
    MotionBindSet(binding, 0, parts.motion);
    data = sdk::crt::malloc(kDataBytes);
    sdk::crt::memset(data, 'A', kDataBytes);
    rex::Store<uint8_t>(data + kDataBytes / 2, 0);
  }
  rex::GuestThreadScope thread;
  uint32_t context = 0;
  uint32_t data = 0;
};

bool IsHeldHook(uint32_t hook) {
  const uint32_t hooks[] = {
      rex::GuestAddressOfFunction<&EventHookDebugText>(),      rex::GuestAddressOfFunction<&EventHookMotionPlay>(),
      rex::GuestAddressOfFunction<&EventHookModelColorFade>(), rex::GuestAddressOfFunction<&EventHookPadWait>(),
      rex::GuestAddressOfFunction<&EventHookWaitFrames>(),     rex::GuestAddressOfFunction<&EventHookWaitTimeCursor>()};
  for (uint32_t known : hooks) {
    if (hook == known) return true;
  }
  return hook == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kRecordBytes * kMaxRecords) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  const auto [task, work, thread] = SpawnFuzzScriptThread(harness.context);
  ScriptThread& record = ScriptThreadAt(thread);
  record.v[kRegDataStart] = harness.data;
  record.data_end = harness.data + kDataBytes;
  ScriptContext& context = ScriptContextAt(harness.context);
  for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    const uint8_t* bytes = input + at;
    for (int k = kWords - 1; k >= 0; --k) ScriptPushWord(record, FuzzWordAt(bytes + 2 + 4 * k));
    gGameState->screen_param = static_cast<int32_t>(FuzzWordAt(bytes + 2 + 4 * (kWords - 1)));
    context.state = (bytes[1] & 1) != 0 ? kScriptStatePaused : kScriptStateRunning;
    kCommands[bytes[0] % std::size(kCommands)](work, thread);
    for (int frame = 0; frame < kHookFrames && ScriptWorkAt(work).pre_hook_b != 0; ++frame) {
      const ScriptTaskWork& state = ScriptWorkAt(work);
      if (!IsHeldHook(state.pre_hook_b)) __builtin_trap();
      if (state.pre_hook_b == rex::GuestAddressOfFunction<&EventHookMotionPlay>() &&
          (state.motion_slot < 0 || state.motion_slot >= kEventModelSlots)) {
        __builtin_trap();
      }
      rex::GuestCall<uint32_t>(state.pre_hook_b, work, thread);
    }
    for (size_t k = 0; k < kWords; ++k) ScriptPopWord(record);
  }
  context.state = kScriptStateRunning;
  TaskKill(task);
  TaskRunAll();
  return 0;
}
