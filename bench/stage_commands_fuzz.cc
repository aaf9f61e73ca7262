// libFuzzer target for the words a script hands the stage's commands of
// extension set 1: the input is a list of 65-byte records (a byte choosing the
// command, then sixteen big-endian words put on the thread's stack, word 0 on
// top). Each command is reached through the interpreter's extension tables on
// one interpreter thread, over the stage tests' synthetic stage installed
// through the real loader, in a battle whose next-stage table names stage 1,
// with the last stage hit taken from a real segment query. After each command
// the loader and the effect updates run one frame. Every command must leave
// the thread's stack pointer where it was and the script's data as it was, and
// the effect list must stay linked, counted and within its 256 records. Host
// memory outside guest memory is never touched (AddressSanitizer).
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "bench/guest_fuzz.h"
#include "bench/script_command_fuzz.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_script_commands.h"
#include "game/stage/hits/stage_hit_queries.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_hits.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "tests/game/services/loader_rig.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

namespace st = qvr1::stage;

constexpr int kWords = 16;
constexpr size_t kRecordBytes = 1 + 4 * kWords;
constexpr size_t kMaxRecords = 32;
constexpr uint32_t kDataBytes = 64;
constexpr char kScriptNames[] = "root\0stage_door\0lamp\0unterminated";
constexpr uint32_t kFirstCommand = st::kStageScriptCommandGroupFirst << 4;

class StageCommandsHarness : public qvr1::testing::StageTest {
 public:
  StageCommandsHarness() {
    SetUp();
    StageScriptCommandsFill();
    ScriptContextsInit();
    context = ScriptContextAddress(ScriptContextAlloc(-1));
    ScriptContextAt(context).extension_set = kBattleScriptCommandSet;
    data = rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap, kDataBytes, 16);
    std::memset(rex::GuestPtr<uint8_t>(data), 0, kDataBytes);
    std::memcpy(rex::GuestPtr<char>(data), kScriptNames, sizeof(kScriptNames) - 1);
    for (uint32_t k = 0; k < 2 * kStageCount; ++k)
      rex::Store<int32_t>(st::kStageNextTable + 4 * k, 1 - static_cast<int32_t>(k % 3));
  }
  void TestBody() override {}
  qvr1::testing::StepRecorder& recorder() { return recorder_; }

  // Stage 0 installed and started, a fighting battle of kind 1, the last hit on the ground.
  void StageStarts() {
    EffectSystemShutdown();
    InstallStage(0);
    EffectSystemStart(1);
    *gBattleWork = gBattleWorkBlock.address();
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    BattleWork& battle = *gBattleWorkBlock;
    battle.params.battle_kind = 1;
    battle.sequence_fighter = rex::GuestAddressOf(&battle.fighters[0]);
    battle.sequence_opponent = rex::GuestAddressOf(&battle.fighters[1]);
    for (int32_t p = 0; p < 2; ++p) {
      battle.fighters[p].params = rex::GuestAddressOf(&battle.params.fighter_params[p]);
      battle.fighters[p].opponent = rex::GuestAddressOf(&battle.fighters[1 - p]);
      battle.fighters[p].command.pad_slot = -1;
      battle.fighters[p].max_health = battle.fighters[p].health = 1000.0f;
    }
    rex::GuestLocal<std::array<Vec4, 2>> segment;
    rex::GuestLocal<StageHitResult> result;
    *segment = {Vec4{50.0f, 20.0f, -50.0f, 1.0f}, Vec4{50.0f, -20.0f, -50.0f, 1.0f}};
    StageHitSegmentNearest(result.address(), segment.address(), segment.address() + 16);
  }

  uint32_t context = 0;
  uint32_t data = 0;
};

// The effect list walked from its head: linked both ways and as long as its count.
bool EffectListHolds() {
  const EffectTaskList& list = *gEffectTaskList;
  if (list.live_count > kEffectTaskCapacity) return false;
  uint32_t count = 0;
  const uint32_t head = rex::GuestAddressOf(&list.head);
  const uint32_t tail = rex::GuestAddressOf(&list.tail);
  uint32_t prev = head;
  for (uint32_t task = list.head.next.address(); task != tail; task = rex::GuestPtr<EffectTask>(task)->next.address()) {
    if (task == 0 || rex::GuestPtr<EffectTask>(task)->prev.address() != prev || ++count > kEffectTaskCapacity) {
      return false;
    }
    prev = task;
  }
  return count == list.live_count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<StageCommandsHarness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kRecordBytes * kMaxRecords) return 0;
  StageCommandsHarness& harness = *GuestFuzzHarness<StageCommandsHarness>();
  const qvr1::testing::ForgetHeardOnExit forget(harness.recorder());
  harness.StageStarts();
  const auto [task, work, thread] = SpawnFuzzScriptThread(harness.context);
  ScriptThread& record = ScriptThreadAt(thread);
  record.v[kRegDataStart] = harness.data;
  record.data_end = harness.data + sizeof(kScriptNames) - 1;
  std::array<uint8_t, kDataBytes> names;
  std::memcpy(names.data(), rex::GuestPtr<uint8_t>(harness.data), kDataBytes);
  for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    const uint8_t* bytes = input + at;
    for (int k = kWords - 1; k >= 0; --k) ScriptPushWord(record, FuzzWordAt(bytes + 1 + 4 * k));
    const uint32_t stack = record.v[kRegStack];
    const uint32_t number = kFirstCommand + bytes[0] % st::kStageScriptCommandCount;
    if (ScriptCallCommand(work, thread, number << 8 | 7) != 1u) __builtin_trap();
    if (record.v[kRegStack] != stack || !EffectListHolds()) __builtin_trap();
    if (std::memcmp(names.data(), rex::GuestPtr<uint8_t>(harness.data), kDataBytes) != 0) __builtin_trap();
    for (int k = 0; k < kWords; ++k) ScriptPopWord(record);
    qvr1::testing::LoaderRig::Frame();
    EffectTaskRunAll();
  }
  TaskKill(task);
  TaskRunAll();
  *gBattleWork = 0u;
  return 0;
}
