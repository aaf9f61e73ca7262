// The script contexts: allocation and base priorities, the thread a start
// makes, thread exit with its hooks, stops, index reuse and the thread limit.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// The hooks are plain functions without access to the fixture, so they record into this one static
// list. It outlives a single test, which is why SetUp empties it.
std::vector<uint32_t>& Calls() {
  static std::vector<uint32_t> calls;
  return calls;
}

}  // namespace

// Records its arguments: the context-end hook (context, 0) and the thread-exit hook (task).
void ScTestContextEnd(uint32_t context, uint32_t zero) {
  // The tag in the top bits keeps this entry apart from the 0x7E of the thread-exit hook, so a
  // test can check the order of the two hooks in one list.
  Calls().push_back(0xE0000000 | (context & 0xFFFF));
  Calls().push_back(zero);
}
void ScTestThreadExit(uint32_t) { Calls().push_back(0x7E); }
// A context takes its hooks as 32-bit guest addresses, not host pointers, so the functions are
// registered and then passed through GuestAddressOfFunction.
REX_FUNC(ScTestContextEnd);
REX_FUNC(ScTestThreadExit);

namespace qvr1::testing {
namespace {

class ScriptContextTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Calls().clear();
  }
  // A bank whose script 0 waits forever and whose script 1 ends at once.
  static ScriptBank WaitingBank() {
    ScriptAssembler code;
    code.Op("ScriptOpWait", {I16(30000)}).Op("ScriptOpJump", {I8(0)});
    return MakeScriptBank(code);
  }
};

// There are two slots, so the third allocation answers -1. The default priorities lie 0x100 apart.
// After ScriptContextsInit slot 0 is handed out again, this time with the priority the caller
// asked for instead of the default.
TEST_F(ScriptContextTest, AllocationGivesTheSlotsInTurnWithTheirDefaultPriorities) {
  EXPECT_EQ(ScriptContextAlloc(-1), 0);
  EXPECT_EQ(Context(0).base_priority, 0x8000);
  EXPECT_EQ(ScriptContextAlloc(-1), 1);
  EXPECT_EQ(Context(1).base_priority, 0x8100);
  EXPECT_EQ(ScriptContextAlloc(-1), -1);
  ScriptContextsInit();
  EXPECT_EQ(ScriptContextAlloc(0x3500), 0);
  EXPECT_EQ(Context(0).base_priority, 0x3500);
}

TEST_F(ScriptContextTest, AStartSpawnsOneThreadAtTheEntry) {
  ScriptAssembler code;
  code.Op("ScriptOpWait", {I16(100)}).Op("ScriptOpWait", {I16(100)});
  // The first wait takes 4 bytes, so entry 1 at offset 4 is the second wait, and both the saved
  // and the start pc must be code + 4.
  const ScriptBank bank = MakeScriptBank(code, {0, 4});
  const int32_t slot = Start(bank, 1, 0x3500);
  const ScriptContext& context = Context(slot);
  EXPECT_EQ(context.state, kScriptStateRunning);
  EXPECT_EQ(context.thread_count, 1);
  const ScriptThread& thread = Thread(slot);
  EXPECT_EQ(thread.v[kRegSavedPc], bank.code + 4);
  EXPECT_EQ(thread.v[kRegStartPc], bank.code + 4);
  EXPECT_EQ(thread.v[kRegDataStart], bank.code);
  // The stack grows downward: an empty one has its pointer at the base plus the full 256 bytes.
  EXPECT_EQ(thread.v[kRegStack], thread.v[kRegStackBase] + 256);
  EXPECT_EQ(thread.v[kRegStackBase], kScriptStacksAddress);
  EXPECT_EQ(thread.v[kRegShared], kScriptSharedBlockAddress);
  EXPECT_EQ(thread.data_end, bank.address + bank.length);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(thread.v[i], 0u);
  const uint32_t task = TaskOf(slot, 0);
  ASSERT_NE(task, 0u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->priority, 0x3500u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->class_bits, 0x800000u);
}

TEST_F(ScriptContextTest, ASpawnsPriorityOffsetWrapsAsAWord) {
  ScriptAssembler code;
  code.Op("ScriptOpWait", {I16(100)});
  const ScriptBank bank = MakeScriptBank(code);
  const int32_t slot = Start(bank, 0, 0x3500);
  // The offset is added to the base priority in 32 bits: 0x3500 + 0x7FFFFFFF = 0x800034FF, which
  // is past the largest signed value and must neither saturate nor be refused.
  const uint32_t task = ScriptTaskSpawn(ScriptContextAddress(slot), bank.code, 0x7FFFFFFF);
  ASSERT_NE(task, 0u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->priority, 0x800034FFu);
}

TEST_F(ScriptContextTest, TheLastThreadEndingFreesTheContextThroughItsHook) {
  ScriptAssembler code;
  code.Op("ScriptOpStopContext");
  const int32_t slot = ScriptContextAlloc(-1);
  const ScriptBank bank = MakeScriptBank(code);
  ScriptContextBind(slot, bank.address, bank.length, 0);
  // The hook is in place before the first frame because the script stops its context in that very
  // frame.
  ScriptContextSetParam52(slot, rex::GuestAddressOfFunction<&ScTestContextEnd>());
  ScriptStart(slot, 0);
  Frames();
  EXPECT_EQ(Context(slot).thread_count, 0);
  EXPECT_EQ(Context(slot).state, kScriptStateFree);
  EXPECT_EQ(Calls(), (std::vector<uint32_t>{0xE0000000 | (ScriptContextAddress(slot) & 0xFFFF), 0}));
  EXPECT_EQ(rex::Load<int32_t>(kScriptBattleWordA), -1);
  EXPECT_EQ(rex::Load<int32_t>(kScriptBattleWordB), -1);
}

TEST_F(ScriptContextTest, AStopEndsEveryThreadOnceAndAFreeContextIsLeftAlone) {
  ScriptContextStop(0);  // free: nothing happens
  ScriptAssembler code;
  // A fork takes its priority word from the stack, so the two pushes feed the two forks below.
  // Both forks start at 0x20, which gives three threads with the first one.
  code.Op("ScriptOpPush", {I8(0)}).Op("ScriptOpPush", {I8(0)});
  code.Op("ScriptOpFork", {I8(0x20)}).Op("ScriptOpFork", {I8(0x20)}).Op("ScriptOpWait", {I16(100)});
  while (code.Here() < 0x20) code.Op("ScriptOpWait", {I16(100)});
  code.Op("ScriptOpWait", {I16(100)});
  const ScriptBank bank = MakeScriptBank(code);
  const int32_t slot = ScriptContextAlloc(-1);
  ScriptContextBind(slot, bank.address, bank.length, 0);
  ScriptContextSetParam52(slot, rex::GuestAddressOfFunction<&ScTestContextEnd>());
  ScriptContextSetParam60(slot, rex::GuestAddressOfFunction<&ScTestThreadExit>());
  ScriptStart(slot, 0);
  Frames();
  ASSERT_EQ(Context(slot).thread_count, 3);
  ScriptContextStop(slot);
  // No frame runs between the stop and this check, so the stop itself must end the threads. The
  // exit hook runs once for each of the three, and the context-end hook follows after the last.
  EXPECT_EQ(Calls(), (std::vector<uint32_t>{0x7E, 0x7E, 0x7E, 0xE0000000 | (ScriptContextAddress(slot) & 0xFFFF), 0}));
  EXPECT_EQ(Context(slot).state, kScriptStateFree);
}

// The first thread holds index 0, the spawned ones 1 and 2. Killing them in that order gives back
// 1 and then 2, so the next spawn must get 2; a first-in, first-out list would give 1.
TEST_F(ScriptContextTest, ThreadIndexesAreReusedLastInFirstOut) {
  const ScriptBank bank = WaitingBank();
  const int32_t slot = Start(bank);
  const uint32_t context = ScriptContextAddress(slot);
  const uint32_t second = ScriptTaskSpawn(context, bank.code, 0);
  const uint32_t third = ScriptTaskSpawn(context, bank.code, 0);
  EXPECT_EQ(ScriptWorkAt(third + kScriptTaskWorkOffset).index, 2);
  TaskKill(second);
  TaskKill(third);
  const uint32_t next = ScriptTaskSpawn(context, bank.code, 0);
  EXPECT_EQ(ScriptWorkAt(next + kScriptTaskWorkOffset).index, 2);
}

TEST_F(ScriptContextTest, TheHundredAndTwentyNinthThreadIsRefused) {
  const ScriptBank bank = WaitingBank();
  const int32_t slot = Start(bank);
  const uint32_t context = ScriptContextAddress(slot);
  // Counts from 1 because Start has already made one thread; the loop fills the context up to its
  // limit of 128.
  for (int i = 1; i < kScriptThreadsPerContext; ++i) ASSERT_NE(ScriptTaskSpawn(context, bank.code, 0), 0u);
  LogCapture log;
  // A refused spawn answers task 0 and leaves the thread count as it was.
  EXPECT_EQ(ScriptTaskSpawn(context, bank.code, 0), 0u);
  EXPECT_EQ(Context(slot).thread_count, kScriptThreadsPerContext);
  EXPECT_TRUE(LogHas(log, "already runs 128 threads"));
}

}  // namespace
}  // namespace qvr1::testing
