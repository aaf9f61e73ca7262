// libFuzzer target for the event resource package: the input is a loaded
// package, and the package wait and step distribute it with the loader's and
// the set-up functions' steps taken over. Every set-up must receive data inside
// the package, every entry must hold or give back exactly one reference, and a
// package registered with work list C must leave the registry's release inside
// guest memory. Host memory outside guest memory is never touched (AddressSanitizer).
#include <cstdint>
#include <optional>
#include <string_view>

#include "bench/guarded_pool_file.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/package/package_commands.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/memory.h"

namespace {

constexpr uint32_t kHeapBytes = 4 << 20;

// Takes over the loader and the set-ups, and checks what they are handed.
class PackageCheck : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "LoaderClose") return std::monostate{};
    if (step.name == "LoaderReleaseData") {
      LoadedData& loaded = LoadedDataAt(std::get<uint32_t>(step.arguments[0]));
      if (loaded.count <= 0) __builtin_trap();  // a reference released twice
      loaded.count = loaded.count - 1;
      return std::monostate{};
    }
    const bool motion = step.name == "EventModelMotionSetup" || step.name == "EventModelBindingMotionSetup";
    const uint32_t data = std::get<uint32_t>(step.arguments[motion ? 4 : 3]);
    if (!file->Holds(data, 4)) __builtin_trap();
    ++setups;
    return std::monostate{};
  }
  const GuardedPoolFile* file = nullptr;
  int32_t setups = 0;
};

struct Harness {
  Harness() {
    PoolCreate(GuardedPoolFile::kPoolBytes);
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0), kHeapBytes, 0);
    *gSystemWork = sdk::crt::calloc(1, sizeof(SystemWork));
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    work = ScriptTaskSpawn(ScriptContextAddress(ScriptContextAlloc(-1)), 0, 0) + kScriptTaskWorkOffset;
    request = sdk::crt::calloc(1, sizeof(LoadRequest));
    handle = sdk::crt::calloc(1, sizeof(LoadedData));
  }
  rex::GuestThreadScope thread;
  uint32_t work = 0;
  uint32_t request = 0;
  uint32_t handle = 0;
};

bool ListCHolds(uint32_t value) {
  const GuestVector& list = SystemWorkAt(SystemWorkBlock()).lists.c;
  for (uint32_t at = list.begin; at < list.end; at += 4) {
    if (rex::Load<uint32_t>(at) == value) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  const std::optional<GuardedPoolFile> file = GuardedPoolFile::FromInput(input, size);
  if (!file) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  LoadedData& loaded = LoadedDataAt(harness.handle);
  loaded.count = 1;
  loaded.data = file->address();
  loaded.bytesDone = static_cast<int32_t>(size);
  LoadRequest& request = LoadRequestAt(harness.request);
  request.state = kLoadDone;
  request.handle = harness.handle;
  ScriptTaskWork& work = ScriptWorkAt(harness.work);
  work.pending_request = harness.request;
  work.second_request = 0;
  work.counter = 0;
  PackageCheck check;
  check.file = &*file;
  {
    StepWatchScope watch(check);
    const uint32_t thread = work.thread;
    for (uint32_t result = EventWaitPackage(harness.work, thread); result != kScriptContinue;
         result = EventPackageStep(harness.work, thread)) {
      if (result != kScriptWaitResume) __builtin_trap();
    }
  }
  if (work.pre_hook_b != 0 || work.pending_request != 0) __builtin_trap();
  const bool kept = request.handle == 0;                       // the package took the request's reference
  if (kept && loaded.count != check.setups) __builtin_trap();  // one reference per record, none left over
  if (!kept && check.setups != 0) __builtin_trap();
  file->CheckGuard();
  if (ListCHolds(file->address())) {
    if (loaded.count == 0) __builtin_trap();  // freed data registered
    SystemWorkListRelease(SystemWorkBlock(), file->address());
  }
  return 0;
}
