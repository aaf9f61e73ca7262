// libFuzzer target for the words a script hands the draw-object commands: the
// input is a list of 13-byte records (a command number, then three big-endian
// words put on the thread's stack, word 0 on top). After each command the
// thread's model-view post hook runs once, over model slots that hold a file
// but no model, and the thread ends at the end of the input. A model-view hook must
// never be left naming a model slot outside 0..31. Host memory outside guest
// memory is never touched (AddressSanitizer).
#include <cstdint>
#include <optional>

#include "bench/guest_fuzz.h"
#include "bench/script_command_fuzz.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/model_views/draw_object_commands.h"
#include "game/script/model_views/model_views.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

constexpr size_t kRecordBytes = 13;
constexpr size_t kMaxRecords = 64;

using Command = uint32_t (*)(uint32_t, uint32_t);
constexpr Command kCommands[] = {EventCmdSnapshotObjectStart, EventCmdInstanceViewSet, EventCmdTrackedViewSet,
                                 EventCmdPlainViewSet, EventCmdSlotObjectSet};

// Takes over every step (the screen cover of an empty slot is the only one reached).
class TakeOver : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return std::monostate{}; }
};

struct Harness {
  Harness() {
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    context = ScriptContextAddress(ScriptContextAlloc(-1));
    for (EventModelSlot& slot : (*gEventModelSlots)[ScriptContextAt(context).slot]) slot.tracked_handle = 1;
  }
  rex::GuestThreadScope thread;
  uint32_t context = 0;
  TakeOver take_over;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kRecordBytes * kMaxRecords) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  StepWatchScope watch(harness.take_over);
  qvr1::testing::SoundCallsNoted sound_calls(harness.take_over);
  EventModelViewsReset(gEventModelViews.address());
  const auto [task, work, thread] = SpawnFuzzScriptThread(harness.context);
  ScriptThread& record = ScriptThreadAt(thread);
  for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    const uint8_t* bytes = input + at;
    for (int k = 2; k >= 0; --k) ScriptPushWord(record, FuzzWordAt(bytes + 1 + 4 * k));
    kCommands[bytes[0] % std::size(kCommands)](work, thread);
    for (int k = 0; k < 3; ++k) ScriptPopWord(record);
    const ScriptTaskWork& state = ScriptWorkAt(work);
    if (IsModelViewCreate(state.post_hook) && (state.object_slot < 0 || state.object_slot >= kEventModelSlots)) {
      __builtin_trap();
    }
    // The snapshot and picture hooks only queue objects; the model views' hooks read the slot.
    if (IsModelViewCreate(state.post_hook)) rex::GuestCall<uint32_t>(state.post_hook, work, thread);
  }
  TaskKill(task);
  TaskRunAll();
  return 0;
}
