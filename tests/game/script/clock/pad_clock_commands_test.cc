// The pad, clock and no-op commands: which pads a selector reads through the
// player map, the pad wait with its pause, the clock read-out and the reset of
// the time cursor (the no-op commands answer 1 and touch nothing).
#include <gtest/gtest.h>

#include <bit>

#include "game/scene/flow/records/game_state.h"
#include "game/script/clock/pad_clock_commands.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/engine/constants.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/script/held_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Players 0..3 use pads 2, 3, 0, 1; pad p holds 1 << p and has pressed 0x10 << p.
class PadClockTest : public HeldTest {
 protected:
  static constexpr int32_t kHeld = 0, kPressed = 1;
  void SetUp() override {
    HeldTest::SetUp();
    const int32_t map[] = {2, 3, 0, 1};
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = map[p];
      gPadBlock->records[p].held = static_cast<uint16_t>(1u << p);
      gPadBlock->records[p].pressed = static_cast<uint16_t>(0x10u << p);
    }
  }
  uint32_t V0() { return CallingThread().v[0]; }
  uint32_t Read(int32_t selector, int32_t word) { return Run(EventCmdPadRead, {Word(word), Word(selector)}); }
  // The hook's later frames see the command's words still on the stack.
  uint32_t WaitFrame(int32_t selector, int32_t word) { return NextFrameWith({Word(word), Word(selector)}); }
};

TEST_F(PadClockTest, SelectorsReadThePadsThePlayerMapAndTheFlowName) {
  gGameState->screen_param = 1;
  struct Case {
    int32_t selector, word;
    uint32_t value;
  };
  const Case cases[] = {
      {0, kHeld, 1u << 2}, {1, kHeld, 1u << 3},  {1, kPressed, 0x10u << 3}, {256, kHeld, 1u << 3},
      {2, kHeld, 0xF},     {-1, kPressed, 0xF0}, {257, kHeld, 0xF},         {1, 3, 0},
  };
  for (const Case& c : cases) {
    CallingThread().v[0] = 0xDEAD;
    EXPECT_EQ(Read(c.selector, c.word), kScriptContinue);
    EXPECT_EQ(V0(), c.value) << c.selector << " word " << c.word;
  }
}

TEST_F(PadClockTest, AnInputWordOutsideThePadRecordReadsZero) {
  gPadBlock->records[2].flags = 0xFFFFFFFF;  // the last word of the record
  const int32_t last = (sizeof(PadRecord) - 12) / 2 - 1;
  Read(0, last);
  EXPECT_EQ(V0(), 0xFFFFu) << "the record's last word is still an input word";
  for (int32_t word : {last + 1, -1, 1000}) {
    LogCapture log;
    CallingThread().v[0] = 0xDEAD;
    Read(0, word);
    EXPECT_EQ(V0(), 0u) << word;
    EXPECT_TRUE(LogHas(log, "lies outside the pad record")) << word;
  }
}

TEST_F(PadClockTest, PadWaitHoldsUntilTheWordIsSetAndNotWhilePaused) {
  gPadBlock->records[3].pressed = 0;  // player 1's pad
  EXPECT_EQ(Run(EventCmdPadWait, {Word(kPressed), 1}), kScriptWaitResume);
  EXPECT_EQ(Work().pre_hook_b, rex::GuestAddressOfFunction<&EventHookPadWait>());
  EXPECT_EQ(WaitFrame(1, kPressed), kScriptWaitResume);
  gPadBlock->records[3].pressed = PadBtnStart;
  Pause(true);
  CallingThread().v[0] = 0xDEAD;
  EXPECT_EQ(WaitFrame(1, kPressed), kScriptWaitResume);
  EXPECT_EQ(V0(), 0xDEADu) << "a paused wait does not read the pad";
  Pause(false);
  EXPECT_EQ(WaitFrame(1, kPressed), kScriptContinue);
  EXPECT_EQ(V0(), uint32_t{PadBtnStart});
  EXPECT_EQ(Work().pre_hook_b, 0u);
  // A word already set goes on at once.
  EXPECT_EQ(Run(EventCmdPadWait, {Word(kHeld), 0}), kScriptContinue);
  EXPECT_EQ(V0(), 1u << 2);
  EXPECT_EQ(Work().pre_hook_b, 0u);
}

TEST_F(PadClockTest, ClockGetAddsTheBiasAndCutsTowardZero) {
  struct Case {
    float clock;
    uint32_t frames;
  };
  // The test image's bias is 0.5.
  for (const Case& c : {Case{100.7f, 101}, Case{2.4f, 2}, Case{0.0f, 0}, Case{-3.0f, Word(-2)}}) {
    SetClock(c.clock);
    EXPECT_EQ(Run(EventCmdClockGet, {}), kScriptContinue);
    EXPECT_EQ(V0(), c.frames) << c.clock;
  }
}

TEST_F(PadClockTest, CursorResetMakesTheNextTimedCommandStartFromTheClock) {
  SetClock(100.7f);
  ScriptTimeCursorAdd(work_, thread_, 30);
  EXPECT_EQ(Cursor(), 130);
  ScriptTimeCursorAdd(work_, thread_, 20);
  EXPECT_EQ(Cursor(), 150);
  EXPECT_EQ(Run(EventCmdTimeCursorReset, {}), kScriptContinue);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(CursorSet(), 0u);
  SetClock(7.0f);
  ScriptTimeCursorAdd(work_, thread_, 5);
  EXPECT_EQ(Cursor(), 12);
}

}  // namespace
}  // namespace qvr1::testing
