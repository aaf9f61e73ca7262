// libFuzzer target for an event scene's bank file as the game takes it over and
// plays it: the input is the loaded file, handed to EventSceneLoadTask through a
// finished request of the loader's records, with the flow already done with the
// scene's load slot (the scene plays as soon as it starts). The task writes the
// bank's length and owner, binds it and starts script 0 with the event scenes'
// hooks; the scene's threads then run kSceneFrames frames through the
// interpreter's own task, over the opcode table and the flow's commands of
// extension set 0 that the test game data's image gives (the flow signal, the
// cover transition, the scene's wait, the scene queue, the counter and the
// unlock; not the title cards' picture commands, which draw through a renderer
// the fuzzer has none of: a card's thread ends at its first command, logged),
// forking, waiting, ending and restarting as the bank's code says; then the
// scene is released, which must give every request and file back. Each thread
// runs at most kStepsPerFrame opcodes a frame: every entry of the opcode table
// goes through a counter that calls the opcode's own handler and, past the
// limit, hands the thread back at that opcode to run on in the next frame, so
// that a script's endless loop ends its frame. Scripts may store anywhere in
// game memory: every input starts from a fresh image table and task system.
// Every step is taken over (the sound driver is never started). A file shorter
// than a bank's header must not start a script. Host memory outside guest
// memory is never touched (AddressSanitizer).
// Run with `--write-seeds=DIR` (and -runs=0) to write the test game data's
// event scene banks as seeds.
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/constants.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_memory.h"
#include "game/script/engine/script_records.h"
#include "game/script/flow/flow_commands.h"
#include "game/script/flow/record_commands.h"
#include "game/script/scenes/event_scenes.h"
#include "game/script/scenes/scene_hooks.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/script/script_handlers.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/image_tables/script_image_tables.h"
#include "tests/support/start/event_scene_files.h"

namespace {

constexpr size_t kMaxBank = 0x1000;
constexpr int kSceneFrames = 48;
constexpr int kStepsPerFrame = 256;
constexpr int kOpcodes = 16 * kScriptOpTableRows;

// The opcode table's own handlers, and the thread counting its opcodes this frame.
struct OpcodeBudget {
  std::array<uint32_t, kOpcodes> handlers{};
  uint32_t work = 0;
  int steps = 0;
};
OpcodeBudget gOpcodeBudget;

}  // namespace

// Every entry of the fuzzer's opcode table: the opcode's own handler, or past the thread's limit for the frame a
// wait of no frames at the opcode, which the thread runs in the next frame.
uint32_t EventSceneFuzzCountedOpcode(uint32_t work, uint32_t thread, uint32_t pc_address) {
  const uint32_t at = rex::Load<uint32_t>(pc_address) - 1;
  OpcodeBudget& budget = gOpcodeBudget;
  if (work != budget.work) {
    budget.work = work;
    budget.steps = 0;
  }
  if (++budget.steps > kStepsPerFrame) {
    rex::Store<uint32_t>(pc_address, at);
    return kScriptWaitResume;
  }
  const uint8_t op = ScriptLoadByte(at);
  const uint32_t handler = op < kOpcodes ? budget.handlers[op] : 0;
  if (handler == 0) {
    // The script pointed a row of the table elsewhere.
    ScriptRecordFault(at, "an opcode the fuzzer's table has no handler for");
    return kScriptContinue;
  }
  return rex::GuestCall<uint32_t>(handler, work, thread, pc_address);
}
REX_FUNC(EventSceneFuzzCountedOpcode);

namespace {

// Extension set 0's commands, which the image reaches only by address: asking for their addresses links them.
void LinkSceneCommands() {
  rex::GuestAddressOfFunction<&EventCmdStopAllAudioNext>();
  rex::GuestAddressOfFunction<&EventCmdFlowTransitionCover>();
  rex::GuestAddressOfFunction<&EventCmdSceneDoneWait>();
  rex::GuestAddressOfFunction<&EventCmdSceneQueuePush>();
  rex::GuestAddressOfFunction<&EventCmdCounterApply>();
  rex::GuestAddressOfFunction<&EventCmdUnlockSet>();
}

// Takes over every step.
class NoSteps : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall&) override { return std::monostate{}; }
};

struct Harness {
  Harness() {
    qvr1::testing::ScriptHandlerAddresses();
    LinkSceneCommands();
    bank = sdk::crt::malloc(kMaxBank);
    name = sdk::crt::calloc(1, 16);
    std::memcpy(rex::GuestPtr<char>(name), "EventScene", 11);
    *gSystemWork = system_work.address();
  }
  void WriteSeeds(const std::string& folder) const {
    using qvr1::testing::EventAward;
    using qvr1::testing::QueuedScene;
    const QueuedScene queued[] = {{4, 1}, {7, 0}, {2, -1}};
    const std::vector<uint8_t> banks[] = {
        qvr1::testing::DemoEventBankFile(),
        qvr1::testing::EventSceneBankFile(qvr1::testing::EventCard::kMode1Chapter, queued, EventAward{120, 9})};
    for (size_t i = 0; i < std::size(banks); ++i) {
      std::ofstream(folder + "/seed_event_scene_" + std::to_string(i), std::ios::binary)
          .write(reinterpret_cast<const char*>(banks[i].data()), static_cast<std::streamsize>(banks[i].size()));
    }
  }

  // The image's tables as the test game data writes them, every opcode through the counter, and a fresh task
  // system, script contexts and event scenes.
  void Reset() {
    for (const qvr1::testing::ImageWord& word : qvr1::testing::ScriptImageWords()) rex::Store(word.address, word.value);
    for (const qvr1::testing::ImageWord& word : qvr1::testing::EventFlowCommandWords()) {
      rex::Store(word.address, word.value);
    }
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
    const uint32_t counted = rex::GuestAddressOfFunction<&EventSceneFuzzCountedOpcode>();
    for (int op = 0; op < kOpcodes; ++op) {
      const uint32_t row = rex::Load<uint32_t>(kScriptOpTablesAddress + 4 * static_cast<uint32_t>(op >> 4));
      const uint32_t entry = row + 4 * static_cast<uint32_t>(op & 15);
      gOpcodeBudget.handlers[op] = row != 0 ? rex::Load<uint32_t>(entry) : 0;
      if (gOpcodeBudget.handlers[op] != 0) rex::Store<uint32_t>(entry, counted);
    }
    if (task_records != 0) {
      sdk::crt::free(task_records);
      sdk::crt::free(task_ring);
    }
    TaskSystemInit(64, 16);
    task_records = gTaskList->records;
    task_ring = gTaskList->free_ring;
    ScriptContextsInit();
    EventSceneReset();
  }

  rex::GuestThreadScope thread;
  qvr1::testing::GuestRegion system_work{sizeof(SystemWork)};
  qvr1::testing::LoaderPools loader;
  uint32_t bank = 0;
  uint32_t name = 0;          // the loader task's name
  uint32_t task_records = 0;  // the task system's blocks, kept here: a script may overwrite gTaskList
  uint32_t task_ring = 0;
  NoSteps steps;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<Harness>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kMaxBank) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  StepWatchScope watch(harness.steps);
  qvr1::testing::SoundCallsNoted sound_calls(harness.steps);
  harness.Reset();
  std::memcpy(rex::GuestPtr<uint8_t>(harness.bank), input, size);
  const uint32_t address = qvr1::testing::LoaderPools::Finished(harness.bank);
  LoadRequest& request = LoadRequestAt(address);
  LoadedDataAt(request.handle).bytes_done = static_cast<int32_t>(size);
  request.file_id = qvr1::testing::kDemoEventBankFile;
  request.bytes_done = static_cast<int32_t>(size);
  *gEventSceneRequest = address;
  (*gEventSceneEnded)[0] = 1;
  const uint32_t task = TaskCreate(rex::GuestAddressOfFunction<&EventSceneLoadTask>(), 0, 0x3000, 2, 2, harness.name);
  if (task == 0) __builtin_trap();
  *gEventSceneTask = task;
  EventSceneLoadTask(task);
  const bool started = (*gEventSceneBanks)[0] != 0;
  if (started && size < sizeof(ScriptBankHeader)) __builtin_trap();
  for (int frame = 0; started && frame < kSceneFrames; ++frame) {
    gOpcodeBudget.work = 0;
    TaskRunAll();
  }
  EventSceneRelease();
  TaskRunAll();  // returns the killed records
  if (qvr1::testing::RequestsTaken() != 0 || qvr1::testing::HandlesTaken() != 0) __builtin_trap();
  return 0;
}
