// libFuzzer target for the event resource package: the input is a loaded
// package in a finished request of the loader's records, and the package wait
// and step distribute it with the set-up functions' steps taken over. Every
// set-up must receive data inside the package, the request must be closed,
// every entry must hold or give back exactly one reference of the package's
// handle, and a package registered with work list C must leave the registry's
// release inside guest memory. Host memory outside guest memory is never touched (AddressSanitizer).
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
#include "tests/game/services/loader_pools.h"

namespace {

constexpr uint32_t kHeapBytes = 4 << 20;

// Takes over the set-ups, and checks what they are handed.
class PackageCheck : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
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
  }
  rex::GuestThreadScope thread;
  qvr1::testing::LoaderPools loader;
  uint32_t work = 0;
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
  const uint32_t request = qvr1::testing::LoaderPools::Finished(file->address());
  const uint32_t handle = LoadRequestAt(request).handle;
  LoadedDataAt(handle).bytes_done = static_cast<int32_t>(size);
  ScriptTaskWork& work = ScriptWorkAt(harness.work);
  work.pending_request = request;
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
  if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
  // One reference per record, none left over: a package no record took is freed.
  const int32_t references = qvr1::testing::HandleReferences(handle);
  if (references != (check.setups > 0 ? check.setups : -1)) __builtin_trap();
  file->CheckGuard();
  if (ListCHolds(file->address())) {
    if (references <= 0) __builtin_trap();  // freed data registered
    SystemWorkListRelease(SystemWorkBlock(), file->address());
  }
  LoaderReset(0);  // the records' references go with them
  return 0;
}
