// libFuzzer target for the words a script hands the game-state record
// commands: the input is a list of 9-byte records (a command number, then two
// big-endian words put on the thread's stack, word 0 on top). Whatever the
// words, the commands write nothing outside the progress data (the 256 guest
// bytes on either side stay as they were) and the counter never passes its
// limit.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "bench/script_command_fuzz.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/flow/record_commands.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

constexpr size_t kRecordBytes = 9;
constexpr size_t kMaxRecords = 64;
constexpr uint32_t kGuardBytes = 256;

using Command = uint32_t (*)(uint32_t, uint32_t);
constexpr Command kCommands[] = {EventCmdFlagSet,       EventCmdFlagTest,     EventCmdFlagMark,
                                 EventCmdSelectionSet,  EventCmdSelectionGet, EventCmdCounterApply,
                                 EventCmdProgressRaise, EventCmdReturnTrue,   EventCmdGameWordGet,
                                 EventCmdUnlockSet,     EventCmdTableByteGet};

// Takes over every step (the flow's unlock check is the only one reached).
class TakeOver : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return std::monostate{}; }
};

using Guard = std::array<uint8_t, kGuardBytes>;

struct Harness {
  Harness() {
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    context = ScriptContextAddress(ScriptContextAlloc(-1));
  }
  rex::GuestThreadScope thread;
  uint32_t context = 0;
  TakeOver take_over;
};

// The guest bytes just before and just after the progress data.
std::array<Guard, 2> Neighbours() {
  const uint32_t start = gSceneParams.address();
  std::array<Guard, 2> guards;
  std::memcpy(guards[0].data(), rex::GuestPtr<uint8_t>(start - kGuardBytes), kGuardBytes);
  std::memcpy(guards[1].data(), rex::GuestPtr<uint8_t>(start + sizeof(SceneParams)), kGuardBytes);
  return guards;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kRecordBytes * kMaxRecords) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  StepWatchScope watch(harness.take_over);
  qvr1::testing::SoundCallsNoted sound_calls(harness.take_over);
  *gSceneParams = SceneParams{};
  const auto [task, work, thread] = SpawnFuzzScriptThread(harness.context);
  ScriptThread& record = ScriptThreadAt(thread);
  const std::array<Guard, 2> before = Neighbours();
  for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    const uint8_t* bytes = input + at;
    for (int k = 1; k >= 0; --k) ScriptPushWord(record, FuzzWordAt(bytes + 1 + 4 * k));
    kCommands[bytes[0] % std::size(kCommands)](work, thread);
    for (int k = 0; k < 2; ++k) ScriptPopWord(record);
    if (static_cast<uint32_t>(gSceneParams->points.Get()) > kEventCounterLimit) __builtin_trap();
    if (Neighbours() != before) __builtin_trap();
  }
  TaskKill(task);
  TaskRunAll();
  return 0;
}
