// libFuzzer target for a script bank's code as the interpreter runs it: the
// input is the code area of a bank bound to a script context, and its thread
// runs up to 256 opcodes through ScriptStep (the interpreter's own dispatch),
// which is where every operand, address and stack word of the script is read;
// a script's endless loop ends at the step limit. The forks' entries of the
// opcode table are left empty (their task handling is tested by the suites),
// and a restart's result is not acted on. Host memory outside guest memory is
// never touched (AddressSanitizer), and no access to uncommitted guest memory
// stops the process.
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/script/script_handlers.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace {

constexpr size_t kMaxCode = 0x1000;
constexpr uint32_t kHeader = 64;
constexpr int kMaxSteps = 256;

struct Harness {
  Harness() {
    qvr1::testing::ScriptHandlerAddresses();
    bank = sdk::crt::malloc(kHeader + kMaxCode);
  }
  rex::GuestThreadScope thread;
  uint32_t bank = 0;
  uint32_t task_records = 0;  // the task system's blocks, kept here: a script may overwrite gTaskList
  uint32_t task_ring = 0;
};

// Scripts may store anywhere in game memory: every input starts from a fresh
// task system and image table.
void ResetGameMemory(Harness& harness) {
  for (const qvr1::testing::ImageWord& word : qvr1::testing::ScriptImageWords()) rex::Store(word.address, word.value);
  rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
  for (const ScriptOpcode& opcode : kScriptOpcodes) {
    if (opcode.name.starts_with("ScriptOpFork")) {
      rex::Store<uint32_t>(kScriptOpRowsAddress + 64 * (opcode.opcode >> 4) + 4 * (opcode.opcode & 15), 0);
    }
  }
  if (harness.task_records != 0) {
    sdk::crt::free(harness.task_records);
    sdk::crt::free(harness.task_ring);
  }
  TaskSystemInit(512, 64);
  harness.task_records = gTaskList->records;
  harness.task_ring = gTaskList->free_ring;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxCode) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  ResetGameMemory(harness);
  const uint32_t bank = harness.bank;
  const uint32_t length = kHeader + static_cast<uint32_t>(size);
  std::memset(rex::GuestPtr<uint8_t>(bank), 0, kHeader);
  rex::Store<uint8_t>(bank + 20, kHeader);
  std::memcpy(rex::GuestPtr<uint8_t>(bank + kHeader), data, size);

  ScriptContextsInit();
  const int32_t slot = ScriptContextAlloc(-1);
  ScriptContextBind(slot, bank, length, 0);
  ScriptStart(slot, 0);
  const uint32_t context = ScriptContextAddress(slot);
  // The thread's task: the only one, since forks are not run.
  uint32_t task = 0;
  for (uint32_t t = gTaskList->head.next.address(); t != 0; t = rex::GuestPtr<TaskRecord>(t)->next.address()) {
    if (ScriptWorkAt(t + kScriptTaskWorkOffset).context == context) task = t;
  }
  if (task == 0) __builtin_trap();
  const uint32_t work = task + kScriptTaskWorkOffset;
  const uint32_t thread = ScriptWorkAt(work).thread;
  rex::GuestLocal<rex::be<uint32_t>> pc;
  *pc = ScriptThreadAt(thread).v[kRegSavedPc];
  for (int step = 0; step < kMaxSteps; ++step) {
    if ((ScriptStep(work, thread, pc.address()) & 0xFF) == kScriptEndThread) break;
  }
  return 0;
}
