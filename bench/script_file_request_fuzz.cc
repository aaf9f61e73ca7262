// libFuzzer target for the path a script's file command reads from its own
// data: the input is a 4-byte big-endian offset followed by the script's
// data, and EventCmdFileRequest runs on it. The loader's request step is taken
// over with a finished request of the loader's records (closed by the next
// input's command): a request must name a path that ends inside the data and has no ".." part,
// no leading separator and no device other than the game data's. Host memory
// outside guest memory is never touched (AddressSanitizer).
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "bench/guest_fuzz.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/loading/port_file_commands.h"
#include "game/services/loader/loader_paths.h"
#include "rex/cpu/guest_stack.h"
#include "rex/filesystem/guest_path.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

constexpr size_t kMaxData = 0x400;

// Takes over the loader and checks every path it is handed.
class LoaderCheck : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name != "LoaderRequestByName") return std::monostate{};
    const uint32_t path = std::get<uint32_t>(step.arguments[0]);
    if (path < data_start || path >= data_end) __builtin_trap();
    const void* end = std::memchr(rex::GuestPtr<char>(path), 0, data_end - path);
    if (end == nullptr) __builtin_trap();
    std::string_view text(rex::GuestPtr<char>(path), static_cast<const char*>(end) - rex::GuestPtr<char>(path));
    if (rex::filesystem::HasPathPrefix(text, kGamePathPrefix)) text.remove_prefix(kGamePathPrefix.size());
    if (text.empty() || text.front() == '\\' || text.front() == '/' || text.find(':') != std::string_view::npos ||
        !rex::filesystem::SplitRelativePath(text)) {
      __builtin_trap();
    }
    return StepValue{qvr1::testing::LoaderPools::Finished()};
  }
  uint32_t data_start = 0;
  uint32_t data_end = 0;
};

struct Harness {
  Harness() {
    data = sdk::crt::malloc(kMaxData);
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    work = ScriptTaskSpawn(ScriptContextAddress(ScriptContextAlloc(-1)), 0, 0) + kScriptTaskWorkOffset;
  }
  rex::GuestThreadScope thread;
  qvr1::testing::LoaderPools loader;
  uint32_t data = 0;
  uint32_t work = 0;
  LoaderCheck check;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 4 || size - 4 > kMaxData) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  const uint32_t offset =
      (uint32_t{input[0]} << 24) | (uint32_t{input[1]} << 16) | (uint32_t{input[2]} << 8) | input[3];
  const uint32_t length = static_cast<uint32_t>(size - 4);
  std::memcpy(rex::GuestPtr<uint8_t>(harness.data), input + 4, length);
  const uint32_t thread = ScriptWorkAt(harness.work).thread;
  ScriptThread& record = ScriptThreadAt(thread);
  record.v[kRegDataStart] = harness.data;
  record.data_end = harness.data + length;
  harness.check.data_start = harness.data;
  harness.check.data_end = harness.data + length;
  StepWatchScope watch(harness.check);
  qvr1::testing::SoundCallsNoted sound_calls(harness.check);
  ScriptPushWord(record, offset);
  EventCmdFileRequest(harness.work, thread);
  ScriptPopWord(record);
  return 0;
}
