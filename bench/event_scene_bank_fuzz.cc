// libFuzzer target for an event scene's bank file as the loader task takes it
// over: the input is the loaded file, handed to EventSceneLoadTask through a
// loaded request and its handle; the task writes the bank's length and owner,
// binds it and starts script 0 (its thread is made, not run: the script bank
// fuzzer runs code), then the scene is released. The loader's close and
// release are taken over, and the sound calls of the context's end. A file
// shorter than a bank's header must not start a script. Host memory outside
// guest memory is never touched (AddressSanitizer).
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/scenes/event_scenes.h"
#include "game/script/scenes/scene_hooks.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr size_t kMaxBank = 0x1000;

// Takes over every step: the loader's records here are the harness's own.
class NoSteps : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return std::monostate{}; }
};

struct Harness {
  Harness() {
    bank = sdk::crt::malloc(kMaxBank);
    request = sdk::crt::calloc(1, sizeof(LoadRequest));
    handle = sdk::crt::calloc(1, sizeof(LoadedData));
    name = sdk::crt::calloc(1, 16);
    std::memcpy(rex::GuestPtr<char>(name), "EventScene", 11);
    TaskSystemInit(64, 16);
    ScriptContextsInit();
    EventSceneReset();
  }
  rex::GuestThreadScope thread;
  uint32_t bank = 0;
  uint32_t request = 0;
  uint32_t handle = 0;
  uint32_t name = 0;  // the loader task's name
  NoSteps steps;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kMaxBank) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  StepWatchScope watch(harness.steps);
  std::memcpy(rex::GuestPtr<uint8_t>(harness.bank), input, size);
  LoadedData& data = LoadedDataAt(harness.handle);
  data.count = 1;
  data.data = harness.bank;
  data.bytes_done = static_cast<int32_t>(size);
  LoadRequest& request = LoadRequestAt(harness.request);
  request.state = kLoadDone;
  request.handle = harness.handle;
  request.file_id = 7;
  request.bytes_done = static_cast<int32_t>(size);
  *gEventSceneRequest = harness.request;
  const uint32_t task = TaskCreate(rex::GuestAddressOfFunction<&EventSceneLoadTask>(), 0, 0x3000, 2, 2, harness.name);
  if (task == 0) __builtin_trap();
  *gEventSceneTask = task;
  EventSceneLoadTask(task);
  const bool started = (*gEventSceneBanks)[0] != 0;
  if (started && size < sizeof(ScriptBankHeader)) __builtin_trap();
  EventSceneRelease();
  TaskRunAll();  // returns the killed records
  ScriptContextsInit();
  EventSceneReset();
  return 0;
}
