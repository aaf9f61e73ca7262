// The game-state record commands against the scene flow's progress data: the
// bit numbers taken modulo 64 with no bit from 32 on, the mark that keeps B
// inside A, the counter's unsigned arithmetic held to nine digits (a zero
// divisor refused), the selection groups, the progress word that only rises
// (signed), the unlock byte written before the flow's check, the byte table
// read zero-extended, and every index outside its data refused.
#include "game/script/flow/record_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/scene/flow/records/game_state.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/flow/state_command_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::LogCapture;
using qvr1::testing::LogHas;
using qvr1::testing::ScriptCommand;
using qvr1::testing::Steps;

// Put in v0 before a command runs, so that a command which writes nothing there can be told from
// one that answers 0 or 1.
constexpr uint32_t kUntouched = 0x55;

// Reads the results straight from the progress data behind gSceneParams and from v0 of the thread
// that the base fixture runs the commands on.
class RecordCommandsTest : public qvr1::testing::StateCommandTest {
 protected:
  uint32_t V0() { return ThreadRecord().v[0]; }
  static SceneParams& Params() { return *gSceneParams; }
  static uint32_t A(uint32_t k) { return static_cast<uint32_t>(Params().words[k].Get()); }
  // The A and B words share one array: B[k] lies kSceneFlagWords after A[k]. An index one group
  // too high therefore still lands inside the array, on the other kind of flag.
  static uint32_t B(uint32_t k) { return static_cast<uint32_t>(Params().words[kSceneFlagWords + k].Get()); }
};

// Each case fills one pair of flag words, runs one command and compares both words and v0. The set
// and mark commands must leave v0 as it was, while the test command answers 0 or 1 there.
TEST_F(RecordCommandsTest, FlagCommandsTakeBitNumbersModulo64AndKeepBInsideA) {
  struct Case {
    const char* what;
    ScriptCommand command;
    int32_t k, n;
    uint32_t a, b;              // flag words k before
    uint32_t a_after, b_after;  // and after
    uint32_t v0;
  };
  // The number is first reduced modulo 64 and then has to be below 32: 64 becomes 0 and turns 0x10
  // into 0x11, 69 becomes 5, and -1 becomes 63, which is no bit. A mark adds its bit to B and then
  // masks B with A: 0x11 with bit 3 is 0x19, and 0x19 & 0x8 leaves 0x8.
  const Case cases[] = {
      {"set bit 33 is no bit", EventCmdFlagSet, 1, 33, 0x10, 0, 0x10, 0, kUntouched},
      {"set bit 64 is bit 0", EventCmdFlagSet, 1, 64, 0x10, 0, 0x11, 0, kUntouched},
      {"set bit 31", EventCmdFlagSet, 2, 31, 0, 0, 0x80000000, 0, kUntouched},
      {"set bit -1 is bit 63: none", EventCmdFlagSet, 0, -1, 0, 0, 0, 0, kUntouched},
      {"a set bit tests as exactly 1", EventCmdFlagTest, 0, 5, 0x20, 0, 0x20, 0, 1},
      {"a clear bit tests as 0", EventCmdFlagTest, 0, 4, 0x20, 0, 0x20, 0, 0},
      {"bit 37 never tests set", EventCmdFlagTest, 2, 37, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0},
      {"bit 69 tests bit 5", EventCmdFlagTest, 2, 69, 0x20, 0, 0x20, 0, 1},
      {"marking a bit A lacks leaves it clear", EventCmdFlagMark, 0, 3, 0x1, 0x1, 0x1, 0x1, kUntouched},
      {"marking a bit A has sets it", EventCmdFlagMark, 1, 3, 0x8, 0, 0x8, 0x8, kUntouched},
      {"a mark clears the bits A has lost", EventCmdFlagMark, 2, 3, 0x8, 0x11, 0x8, 0x8, kUntouched},
  };
  for (const Case& c : cases) {
    // Zeroes the whole record, because the check of the other flag words below expects nothing
    // left from the case before.
    Params() = SceneParams{};
    Params().words[c.k] = static_cast<int32_t>(c.a);
    Params().words[kSceneFlagWords + c.k] = static_cast<int32_t>(c.b);
    ThreadRecord().v[0] = kUntouched;
    EXPECT_EQ(Run(c.command, {c.n, c.k}), 1u) << c.what;
    EXPECT_EQ(A(c.k), c.a_after) << c.what;
    EXPECT_EQ(B(c.k), c.b_after) << c.what;
    EXPECT_EQ(V0(), c.v0) << c.what;
    for (uint32_t other = 0; other < kSceneFlagWords; ++other) {
      if (other == static_cast<uint32_t>(c.k)) continue;
      EXPECT_EQ(A(other) | B(other), 0u) << c.what << ": flag word " << other << " is not touched";
    }
  }
}

// The operand is word 0 and the operation word 1. The result has to appear both in v0 and in the
// stored counter, so a command that held just one of them to the limit would fail.
TEST_F(RecordCommandsTest, CounterIsUnsignedModulo2To32AndHeldToNineDigits) {
  struct Case {
    int32_t op;
    uint32_t counter;
    uint32_t x;
    uint32_t after;
  };
  // The limit is applied after the 32-bit arithmetic. 5 - 6 wraps to 4,294,967,295 and is then
  // held to 999,999,999, while 0x10000 * 0x10000 is 2 to the 32nd, whose low word is 0, so nothing
  // is left to hold. A signed division of 0xFFFFFFFE by 0x7FFFFFFF would give 0 instead of 2.
  const Case cases[] = {
      {1, 999'999'990, 20, 999'999'999},
      {-1, 5, 6, 999'999'999},  // below 0 wraps high, then is held
      {-1, 9, 6, 3},
      {0, 5, 42, 42},
      {0, 5, 0xFFFFFFFF, 999'999'999},
      {-2, 100, 7, 14},
      {-2, 0xFFFFFFFE, 0x7FFFFFFF, 2},  // unsigned division
      {2, 0x10000, 0x10000, 0},         // the low 32 bits of the product
      {2, 3, 7, 21},
      {7, 1234, 99, 1234},
      {-3, 0xF0000000, 1, 999'999'999},  // an unknown operation still holds the counter to the limit
  };
  for (const Case& c : cases) {
    Params().points = static_cast<int32_t>(c.counter);
    EXPECT_EQ(Run(EventCmdCounterApply, {static_cast<int32_t>(c.x), c.op}), 1u);
    EXPECT_EQ(V0(), c.after) << "op " << c.op << " on " << c.counter << " with " << c.x;
    EXPECT_EQ(static_cast<uint32_t>(Params().points.Get()), c.after) << "op " << c.op << " on " << c.counter;
  }
}

TEST_F(RecordCommandsTest, CounterDivisionByZeroLeavesTheCounterAndIsLogged) {
  LogCapture log;
  Params().points = 50;
  // The refused division still returns 1 and still answers in v0, with the counter as it stood.
  EXPECT_EQ(Run(EventCmdCounterApply, {0, -2}), 1u);
  EXPECT_EQ(V0(), 50u);
  EXPECT_EQ(Params().points, 50);
  EXPECT_TRUE(LogHas(log, "division by 0"));
}

TEST_F(RecordCommandsTest, SelectionIsTheGroupBasePlusTheNumber) {
  struct Case {
    int32_t group, number, stored;
  };
  // The cases imply bases of 0, 7 and 17 for groups 0, 1 and 2. The number itself is not limited:
  // -20 in group 2 is stored as -3, and the get command hands the negative value back unchanged.
  for (const Case c : {Case{1, 3, 10}, Case{2, 0, 17}, Case{0, 5, 5}, Case{2, -20, -3}}) {
    Run(EventCmdSelectionSet, {c.number, c.group});
    EXPECT_EQ(Params().save_index, c.stored) << "group " << c.group << " number " << c.number;
    Run(EventCmdSelectionGet, {});
    EXPECT_EQ(static_cast<int32_t>(V0()), c.stored);
  }
}

TEST_F(RecordCommandsTest, ProgressOnlyRisesBySignedComparison) {
  struct Case {
    int32_t before, value, after;
  };
  // Two cases tell signed from unsigned comparison. Unsigned, -4 would be larger than 0 and would
  // not rise to it, and -1 would be larger than 0x7FFFFFFF and would replace it.
  for (const Case c :
       {Case{5, 3, 5}, Case{5, 9, 9}, Case{-4, 0, 0}, Case{-4, -7, -4}, Case{0x7FFFFFFF, -1, 0x7FFFFFFF}}) {
    Params().stage_count = c.before;
    EXPECT_EQ(Run(EventCmdProgressRaise, {c.value}), 1u);
    EXPECT_EQ(Params().stage_count, c.after) << c.before << " raised by " << c.value;
  }
}

TEST_F(RecordCommandsTest, UnlockWritesItsByteBeforeTheFlowsCheck) {
  uint8_t byte_at_check = 0;
  recorder_.stand_ins["FlowCheckUnlockSet"] = [&](qvr1::testing::StepArguments arguments) {
    byte_at_check = rex::GuestPtr<uint8_t>(std::get<uint32_t>(arguments[1]))[8];
    return std::optional<StepValue>(std::monostate{});
  };
  EXPECT_EQ(Run(EventCmdUnlockSet, {8}), 1u);
  EXPECT_EQ(recorder_.Names(), Steps{"FlowCheckUnlockSet"});
  const auto check = recorder_.ArgumentsOf("FlowCheckUnlockSet");
  EXPECT_EQ(std::get<int32_t>(check[0]), 8);
  EXPECT_EQ(std::get<uint32_t>(check[1]), rex::GuestAddressOf(Params().fighters)) << "the 25 unlock bytes";
  EXPECT_EQ(byte_at_check, 1u);
  // 24 is the highest number accepted, as the bytes are counted from 0. The refusal test below
  // uses 25.
  Run(EventCmdUnlockSet, {24});
  EXPECT_EQ(Params().fighters[24], 1u) << "the last unlock byte";
}

TEST_F(RecordCommandsTest, ReadersAnswerInV0) {
  Params().progress[0] = 0xAB;
  // 0xFE has its top bit set, so a sign-extended read would answer 0xFFFFFFFE and not 0xFE. The
  // game word set to -2 is expected to give just that value.
  Params().progress[kProgressRawBytes - 1] = 0xFE;
  gGameState->language_flag = -2;
  struct Case {
    ScriptCommand command;
    std::vector<int32_t> words;
    uint32_t v0;
  };
  const Case cases[] = {
      {EventCmdTableByteGet, {0}, 0xAB},
      {EventCmdTableByteGet, {static_cast<int32_t>(kProgressRawBytes - 1)}, 0xFE},  // zero-extended
      {EventCmdGameWordGet, {}, 0xFFFFFFFE},
      {EventCmdReturnTrue, {}, 1},
  };
  for (const Case& c : cases) {
    ThreadRecord().v[0] = kUntouched;
    EXPECT_EQ(Run(c.command, c.words), 1u);
    EXPECT_EQ(V0(), c.v0);
  }
}

TEST_F(RecordCommandsTest, IndexesOutsideTheirDataAreRefusedAndLogged) {
  struct Case {
    ScriptCommand command;
    int32_t word1, word0;
    uint32_t v0;
    const char* logged;
  };
  // The flag and selection commands are given their bad index in word 1, the unlock and table
  // commands in word 0. A refused reader answers 0, while a refused writer leaves v0 alone.
  const Case cases[] = {
      {EventCmdFlagSet, 3, 0, kUntouched, "flag word 3 does not exist"},
      {EventCmdFlagSet, -1, 0, kUntouched, "flag word -1 does not exist"},
      {EventCmdFlagMark, 3, 0, kUntouched, "flag word 3 does not exist"},
      {EventCmdFlagTest, 6, 0, 0, "flag word 6 does not exist"},
      {EventCmdSelectionSet, 3, 1, kUntouched, "group 3 does not exist"},
      {EventCmdSelectionSet, -1, 1, kUntouched, "group -1 does not exist"},
      {EventCmdUnlockSet, 0, 25, kUntouched, "unlock number 25 does not exist"},
      {EventCmdUnlockSet, 0, -1, kUntouched, "unlock number -1 does not exist"},
      {EventCmdTableByteGet, 0, static_cast<int32_t>(kProgressRawBytes), 0, "table byte 280 does not exist"},
      {EventCmdTableByteGet, 0, -1, 0, "table byte -1 does not exist"},
  };
  for (const Case& c : cases) {
    Params() = SceneParams{};
    Params().words[0] = 0x3F;  // flag word A[0], which a mark in B[0] keeps
    Params().progress[0] = 0x77;
    // A copy of the whole record, compared byte by byte after the run, so that a stray write is
    // noticed wherever in the record it lands.
    const SceneParams before = Params();
    ThreadRecord().v[0] = kUntouched;
    // A new capture for each case, so that a message logged for an earlier case cannot satisfy
    // this one.
    LogCapture log;
    EXPECT_EQ(Run(c.command, {c.word0, c.word1}), 1u) << c.logged;
    EXPECT_EQ(std::memcmp(&before, &Params(), sizeof(SceneParams)), 0) << c.logged << ": nothing is written";
    EXPECT_EQ(V0(), c.v0) << c.logged;
    EXPECT_EQ(recorder_.Names(), Steps{}) << c.logged << ": no unlock check";
    EXPECT_TRUE(LogHas(log, c.logged)) << c.logged;
  }
}

}  // namespace
