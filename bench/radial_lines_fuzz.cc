// libFuzzer target for the words a script hands the radial line command: the
// input is a list of 44-byte records, each the command's eleven big-endian
// words (word 0 first). After each command a hook it installs must name one
// of the context's two sets, a set may count at most 128 lines, and the guest
// memory around the four line sets must be unchanged. Host memory outside
// guest memory is never touched (AddressSanitizer).
#include <array>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "bench/script_command_fuzz.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/radial/radial_line_set.h"
#include "game/script/radial/radial_lines.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr size_t kWords = 11;
constexpr size_t kRecordBytes = 4 * kWords;
constexpr size_t kMaxRecords = 32;
constexpr uint32_t kGuardBytes = 64;

using Guard = std::array<uint8_t, kGuardBytes>;

Guard GuardAt(uint32_t address) {
  Guard bytes;
  std::memcpy(bytes.data(), rex::GuestPtr<uint8_t>(address), kGuardBytes);
  return bytes;
}

struct Harness {
  Harness() {
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    ScriptContextAlloc(-1);
    context = ScriptContextAddress(ScriptContextAlloc(-1));  // context 1 owns the last set
    before = GuardAt(gRadialLineSets.address() - kGuardBytes);
    after = GuardAt(gRadialLineSets.address() + sizeof(RadialLineSetStorage));
  }
  rex::GuestThreadScope thread;
  uint32_t context = 0;
  Guard before{};
  Guard after{};
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kRecordBytes * kMaxRecords) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  const auto [task, work, thread] = SpawnFuzzScriptThread(harness.context);
  ScriptThread& record = ScriptThreadAt(thread);
  const uint32_t create = rex::GuestAddressOfFunction<&EventObjRadialLinesCreate>();
  for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    for (size_t k = kWords; k-- > 0;) ScriptPushWord(record, FuzzWordAt(input + at + 4 * k));
    EventCmdRadialLinesSet(work, thread);
    for (size_t k = 0; k < kWords; ++k) ScriptPopWord(record);
    const ScriptTaskWork& state = ScriptWorkAt(work);
    if (state.post_hook == create && (state.object_slot < 0 || state.object_slot >= kRadialLineSetsPerContext)) {
      __builtin_trap();
    }
    for (const auto& context : *gRadialLineSets) {
      for (const RadialLineSet& set : context) {
        if (set.count > kRadialLineCapacity) __builtin_trap();
      }
    }
    if (GuardAt(gRadialLineSets.address() - kGuardBytes) != harness.before ||
        GuardAt(gRadialLineSets.address() + sizeof(RadialLineSetStorage)) != harness.after) {
      __builtin_trap();
    }
  }
  TaskKill(task);
  TaskRunAll();
  return 0;
}
