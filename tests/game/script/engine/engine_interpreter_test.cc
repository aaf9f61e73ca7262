// The interpreter's frame: result codes (through a test row of the image's
// handler table), waits, pauses and hooks, command calls through the
// extension tables, the control-flow opcodes, and the mended faults: a missing
// handler or command, a full stack and an address outside guest memory end
// the thread with a logged error.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/guest/test_image.h"
#include "tests/support/host/log_capture.h"

namespace {

// What the test's opcode, command and hooks saw. They are free functions, so they share this
// record through Rec(), and SetUp replaces it for each test.
struct Recorder {
  uint32_t result = 1;  // what ScTestOp answers (once; then 0x101)
  int op_calls = 0;
  int command_calls = 0;
  std::vector<uint32_t> hooks;
};
Recorder& Rec() {
  static Recorder recorder;
  return recorder;
}

}  // namespace

uint32_t ScTestOp(uint32_t, uint32_t, uint32_t) {
  ++Rec().op_calls;
  // The configured result is used up by the first call. From then on 0x101 ends the frame, so a
  // script that comes back to the opcode cannot loop within a frame.
  return std::exchange(Rec().result, 0x101);
}
uint32_t ScTestCommand(uint32_t, uint32_t) {
  ++Rec().command_calls;
  return 1;
}
uint32_t ScTestPreHookA(uint32_t, uint32_t) {
  Rec().hooks.push_back(0xA);
  return 0;
}
// Pushes another tag than the pre-hook, so the list tells which of the two ran.
uint32_t ScTestPostHook(uint32_t, uint32_t) {
  Rec().hooks.push_back(0xF);
  return 0;
}
// Keeps both arguments, since the tests check that the hook gets the work of the new thread
// together with the thread record of the one that made it.
void ScTestEndHook(uint32_t work, uint32_t thread) {
  Rec().hooks.push_back(work);
  Rec().hooks.push_back(thread);
}
REX_FUNC(ScTestOp);
REX_FUNC(ScTestCommand);
REX_FUNC(ScTestPreHookA);
REX_FUNC(ScTestPostHook);
REX_FUNC(ScTestEndHook);

namespace qvr1::testing {
namespace {

// Row 9 of the handler table is the test's: opcode 0x90 is ScTestOp.
constexpr uint32_t kTestRow = 0x82309F18 + 64 * 9;
// The high digit of an opcode picks the row and the low digit the entry, so 0x90 is entry 0 of row
// 9. A row is 16 entries of 4 bytes, hence the 64 in kTestRow.
constexpr uint8_t kTestOp = 0x90;
// Extension set 1, group 0x012, entry 3 is ScTestCommand.
constexpr uint32_t kSetTable = 0x82309DC8;
constexpr uint32_t kGroupTable = 0x82309E00;

class ScriptInterpreterTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Rec() = Recorder{};
    rex::Store<uint32_t>(kScriptOpTablesAddress + 4 * 9, kTestRow);
    rex::Store<uint32_t>(kTestRow, rex::GuestAddressOfFunction<&ScTestOp>());
    // The lookup takes three steps: the set's table, then the group, then the entry. Command 0x123
    // of set 1 goes through word 1 here, word 0x12 of the set table and word 3 of the group table.
    rex::Store<uint32_t>(kScriptExtTablesAddress + 4, kSetTable);
    rex::Store<uint32_t>(kSetTable + 4 * 0x12, kGroupTable);
    rex::Store<uint32_t>(kGroupTable + 4 * 3, rex::GuestAddressOfFunction<&ScTestCommand>());
  }
  // Starts the code in context 0 and answers its task.
  uint32_t Run(const ScriptAssembler& code) {
    // The bank and slot stay in members because the tests compare pcs with bank_.code and read the
    // thread after Run has returned.
    bank_ = MakeScriptBank(code);
    slot_ = Start(bank_);
    return TaskOf(slot_, 0);
  }
  ScriptTaskWork& Work(uint32_t task) { return ScriptWorkAt(task + kScriptTaskWorkOffset); }
  ScriptBank bank_{};
  int32_t slot_ = 0;
};

TEST_F(ScriptInterpreterTest, ExactlyOneContinuesAndOtherCodesEndTheFrameWithoutStoringThePc) {
  ScriptAssembler code;
  code.Byte(kTestOp).Byte(kTestOp).Op("ScriptOpWait", {I16(100)});
  Run(code);
  Frames();
  EXPECT_EQ(Rec().op_calls, 2);  // 1, then 0x101 ends the frame
  // The first opcode answered 1 and was passed, yet the saved pc still points at it, because a
  // frame ended by 0x101 stores nothing.
  EXPECT_EQ(Thread(slot_).v[kRegSavedPc], bank_.code);
  Frames();
  EXPECT_EQ(Rec().op_calls, 3);  // the frame starts again at the unchanged v9
}

TEST_F(ScriptInterpreterTest, WaitCodesSkipFramesAndResumeOrRestart) {
  struct Case {
    uint32_t result;
    int frames_skipped;
    bool restarts;
  };
  // The low byte is the kind, 3 to resume and 2 to restart, and the bits above it are the frames
  // to wait: 0x203 skips two frames and then resumes. In 0xFFFF02 the count is 0xFFFF, which is -1
  // as a signed 16-bit value and skips none.
  const Case cases[] = {{0x203, 2, false}, {0x003, 0, false}, {0x002, 0, true}, {0xFFFF02, 0, true}};
  for (const Case& c : cases) {
    ScriptContextsInit();
    Rec() = Recorder{};
    Rec().result = c.result;
    ScriptAssembler code;
    code.Op("ScriptOpPush", {I8(1)}).Byte(kTestOp).Op("ScriptOpWait", {I16(1000)});
    const uint32_t task = Run(code);
    Frames();
    ASSERT_EQ(Rec().op_calls, 1);
    const ScriptThread& thread = Thread(slot_);
    // The push takes 3 bytes and the opcode 1, so resuming means code + 4 with one word on the
    // stack (252). A restart takes back both the pc and the push (256).
    EXPECT_EQ(thread.v[kRegSavedPc], c.restarts ? bank_.code : bank_.code + 4) << c.result;
    EXPECT_EQ(thread.v[kRegStack], thread.v[kRegStackBase] + (c.restarts ? 256 : 252)) << c.result;
    Frames(c.frames_skipped);
    EXPECT_EQ(Rec().op_calls, 1) << c.result;
    Frames();
    EXPECT_EQ(Rec().op_calls, c.restarts ? 2 : 1) << c.result;
    // A resumed thread has reached the long wait, whose own frame already counts, so 1000 reads
    // 999. A restarted one ran into 0x101, which leaves the count of the earlier code in place.
    EXPECT_EQ(Work(task).wait, c.restarts ? static_cast<int16_t>(c.result >> 8) : 999) << c.result;
    ScriptContextStop(slot_);
    Frames();
  }
}

TEST_F(ScriptInterpreterTest, APausedContextKeepsItsWaitAndStillRunsItsHooks) {
  ScriptAssembler code;
  code.Op("ScriptOpWait", {I16(5)}).Byte(kTestOp);
  const uint32_t task = Run(code);
  Frames();
  Work(task).pre_hook_a = rex::GuestAddressOfFunction<&ScTestPreHookA>();
  Work(task).post_hook = rex::GuestAddressOfFunction<&ScTestPostHook>();
  Context(slot_).state = kScriptStatePaused;
  Frames(10);
  // The wait of 5 stood at 4 after its own frame, and ten paused frames must not lower it. Both
  // hooks ran in each of those frames, which makes the 20 entries.
  EXPECT_EQ(Work(task).wait, 4);
  EXPECT_EQ(Rec().hooks.size(), 20u);
  Context(slot_).state = kScriptStateRunning;
  // Four frames use up the remaining wait and the fifth runs the opcode.
  Frames(5);
  EXPECT_EQ(Rec().op_calls, 1);
}

TEST_F(ScriptInterpreterTest, ARestartLeavesOneThreadAtTheNewPcAndCallsTheEndHook) {
  ScriptAssembler code;
  code.Op("ScriptOpForkPriority", {I8(0x20), I8(0)}).Op("ScriptOpWait", {I8(1)});
  // The 16 pushed here becomes the priority offset of the thread that the restart makes.
  code.Op("ScriptOpPush", {I8(16)}).Op("ScriptOpPush", {I8(0)}).Op("ScriptOpRestart", {I8(0x20)});
  while (code.Here() < 0x20) code.Byte(0);
  code.Op("ScriptOpWait", {I16(1000)});
  Run(code);
  Frames();
  ASSERT_EQ(Context(slot_).thread_count, 2);
  // Both hooks are set after the first frame, because the fork in that frame would call the end
  // hook too and add its own entries to the list.
  ScriptContextSetParam52(slot_, rex::GuestAddressOfFunction<&ScTestPostHook>());
  ScriptContextSetEndHook(slot_, rex::GuestAddressOfFunction<&ScTestEndHook>());
  Frames();
  EXPECT_EQ(Context(slot_).thread_count, 1);
  EXPECT_EQ(Context(slot_).state, kScriptStateRunning);
  // With one thread left, the first entry of free_indexes is the index that thread was given,
  // which need not be 0.
  const uint32_t index = Context(slot_).free_indexes[0];
  const uint32_t task = TaskOf(slot_, index);
  ASSERT_NE(task, 0u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->priority, 0x8000u + 16);
  EXPECT_EQ(Thread(slot_, index).v[kRegStartPc], bank_.code + 0x20);
  const uint32_t old_thread = rex::GuestAddressOf(&Thread(slot_, 0));
  EXPECT_EQ(Rec().hooks, (std::vector<uint32_t>{task + kScriptTaskWorkOffset, old_thread}));  // no context-end hook
}

TEST_F(ScriptInterpreterTest, ACommandIsCalledThroughItsExtensionSetAndContinuesOnOne) {
  ScriptAssembler code;
  code.Op("ScriptOpCommand", {I16(0x123)}).Op("ScriptOpCommand", {I32(0x10123)}).Byte(kTestOp);
  // Makes the opcode end the frame at its first call, right after the two commands.
  Rec().result = 0x101;
  // The first command has no set in its upper half and is found through the set 1 given to the
  // context here; 0x10123 names set 1 itself.
  ScriptContextSetParam44(0, 1);
  Run(code);
  Frames();
  EXPECT_EQ(Rec().command_calls, 2);
  EXPECT_EQ(Rec().op_calls, 1);
}

TEST_F(ScriptInterpreterTest, CallsReturnsJumpsAndForks) {
  ScriptAssembler code;
  code.Op("ScriptOpCall", {I8(0x20)});          // 0: v2 += 5 in the routine
  code.Op("ScriptOpMove", {R(11), R(4)});       // 3: the stack pointer after the return
  code.Op("ScriptOpCompare", {R(2), I8(4)});    // 6: v0 = -1
  code.Op("ScriptOpJumpIf", {R(0), I8(0x30)});  // 12
  code.Op("ScriptOpMove", {I8(99), R(3)});      // 17: skipped
  while (code.Here() < 0x20) code.Byte(0);
  code.Op("ScriptOpAdd", {I8(5), R(2)}).Op("ScriptOpReturnIf", {I8(1)});
  while (code.Here() < 0x30) code.Byte(0);
  code.Op("ScriptOpForkPriority", {I8(0x40), I8(2)});
  code.Op("ScriptOpReturnIf", {I8(0)}).Op("ScriptOpWait", {I16(1000)});
  while (code.Here() < 0x40) code.Byte(0);
  code.Op("ScriptOpMove", {I8(7), R(5)}).Op("ScriptOpWait", {I16(1000)});
  const uint32_t task = Run(code);
  // Start has already made the first thread, so the hook records just the fork.
  ScriptContextSetEndHook(slot_, rex::GuestAddressOfFunction<&ScTestEndHook>());
  Frames(2);
  const ScriptThread& thread = Thread(slot_);
  // Also shows that the return with condition 0 was not taken: on the empty stack it would have
  // started the script again and added another 5.
  EXPECT_EQ(thread.v[2], 5u);
  EXPECT_EQ(thread.v[3], 0u);
  // The pointer is back at the top, so the return has taken the call's word off the stack.
  EXPECT_EQ(thread.v[4], thread.v[kRegStackBase] + 256);
  EXPECT_EQ(Context(slot_).thread_count, 2);
  EXPECT_EQ(Thread(slot_, 1).v[5], 7u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(TaskOf(slot_, 1))->priority, 0x8002u);
  EXPECT_EQ(Rec().hooks,
            (std::vector<uint32_t>{TaskOf(slot_, 1) + kScriptTaskWorkOffset, rex::GuestAddressOf(&thread)}));
  EXPECT_NE(task, 0u);
}

TEST_F(ScriptInterpreterTest, AReturnOnAnEmptyStackStartsTheThreadAgainNextFrame) {
  ScriptAssembler code;
  code.Op("ScriptOpAdd", {I8(1), R(2)}).Op("ScriptOpReturn");
  Run(code);
  Frames(3);
  // Each frame adds 1 and then returns with nothing on the stack. The registers survive the new
  // start, so three frames give 3.
  EXPECT_EQ(Thread(slot_).v[2], 3u);
}

// Each faulty script ends its thread with a logged error and harms nothing else.
TEST_F(ScriptInterpreterTest, FaultsEndTheThreadWithALoggedError) {
  struct Case {
    const char* name;
    ScriptAssembler code;
    const char* logged;
  };
  std::vector<Case> cases;
  // 0x9F is the last entry of the test's own row, which SetUp leaves unfilled; 0xA0 below would
  // need a row 10.
  cases.push_back({"empty table entry", ScriptAssembler().Byte(0x9F), "opcode 0x9F"});
  cases.push_back({"opcode past the table", ScriptAssembler().Byte(0xA0), "opcode 0xA0"});
  cases.push_back({"command without handler", ScriptAssembler().Op("ScriptOpCommand", {I16(0x124)}),
                   "command 0x124 of extension set 0 has no handler"});
  cases.push_back({"load outside guest memory",
                   ScriptAssembler().Op("ScriptOpMove", {I32(0x1000), R(1)}).Op("ScriptOpMove", {At(1), R(2)}),
                   "a script load at 0x00001000"});
  cases.push_back({"store outside guest memory", ScriptAssembler().Op("ScriptOpMove", {I8(1), I32(0x1000)}),
                   "a script store at 0x00001000"});
  ScriptAssembler overflow;
  const uint32_t loop = overflow.Here();
  // The 256-byte stack holds 64 words, so the loop meets the full stack at its 65th push, all
  // within one frame.
  overflow.Op("ScriptOpPush", {I8(1)}).Op("ScriptOpJump", {I8(static_cast<int8_t>(loop))});
  cases.push_back({"push onto a full stack", overflow, "a push onto a full script stack"});
  // The stack is empty here, so the fork finds no priority word to take.
  cases.push_back({"fork without a priority word", ScriptAssembler().Op("ScriptOpFork", {I8(0)}),
                   "a stack word the script stack does not hold"});
  cases.push_back({"pc outside guest memory",
                   ScriptAssembler().Op("ScriptOpPush", {I8(0)}).Op("ScriptOpReturnTo", {I32(0x1000)}),
                   "a script code read at 0x00001000"});
  cases.push_back({"undefined descriptor", ScriptAssembler().Op("ScriptOpMove", {Descriptor(0x80), R(1)}),
                   "an operand descriptor of mode 8 to 15"});
  for (Case& c : cases) {
    ScriptContextsInit();
    // A new capture for each case, so a message logged by an earlier one cannot satisfy the check.
    LogCapture log;
    Run(c.code);
    Frames();
    EXPECT_EQ(Context(slot_).thread_count, 0) << c.name;
    EXPECT_EQ(Context(slot_).state, kScriptStateFree) << c.name;
    EXPECT_TRUE(LogHas(log, c.logged)) << c.name;
    // The thread record can still be read after its thread has ended. The faulty load has v2 as
    // its target, so 0 shows that nothing was stored there.
    EXPECT_EQ(Thread(slot_).v[2], 0u) << c.name;
    Frames();
  }
}

}  // namespace
}  // namespace qvr1::testing
