// libFuzzer target for an event scene's bank file as the loader task takes it
// over: the input is the loaded file, handed to EventSceneLoadTask through a
// finished request of the loader's records; the task writes the bank's length
// and owner, binds it and starts script 0 (its thread is made, not run: the
// script bank fuzzer runs code), then the scene is released, which must give
// the request and the file back. The context's end sets its sound volumes on
// a system work block whose sound driver was never started, where a volume
// finds its slot not ready and changes nothing. A file shorter than a bank's header must not start a script. Host
// memory outside guest memory is never touched (AddressSanitizer).
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/scenes/event_scenes.h"
#include "game/script/scenes/scene_hooks.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/guest_region.h"

namespace {

constexpr size_t kMaxBank = 0x1000;

// Takes over every step.
class NoSteps : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return std::monostate{}; }
};

struct Harness {
  Harness() {
    bank = sdk::crt::malloc(kMaxBank);
    name = sdk::crt::calloc(1, 16);
    std::memcpy(rex::GuestPtr<char>(name), "EventScene", 11);
    *gSystemWork = system_work.address();
    TaskSystemInit(64, 16);
    ScriptContextsInit();
    EventSceneReset();
  }
  rex::GuestThreadScope thread;
  qvr1::testing::GuestRegion system_work{sizeof(SystemWork)};
  qvr1::testing::LoaderPools loader;
  uint32_t bank = 0;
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
  const uint32_t address = qvr1::testing::LoaderPools::Finished(harness.bank);
  LoadRequest& request = LoadRequestAt(address);
  LoadedDataAt(request.handle).bytes_done = static_cast<int32_t>(size);
  request.file_id = 7;
  request.bytes_done = static_cast<int32_t>(size);
  *gEventSceneRequest = address;
  const uint32_t task = TaskCreate(rex::GuestAddressOfFunction<&EventSceneLoadTask>(), 0, 0x3000, 2, 2, harness.name);
  if (task == 0) __builtin_trap();
  *gEventSceneTask = task;
  EventSceneLoadTask(task);
  const bool started = (*gEventSceneBanks)[0] != 0;
  if (started && size < sizeof(ScriptBankHeader)) __builtin_trap();
  EventSceneRelease();
  if (qvr1::testing::RequestsTaken() != 0 || qvr1::testing::HandlesTaken() != 0) {
    __builtin_trap();
  }
  TaskRunAll();  // returns the killed records
  ScriptContextsInit();
  EventSceneReset();
  return 0;
}
