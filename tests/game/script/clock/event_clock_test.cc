// Scripts that run held commands through the interpreter and the context's
// clock task: every held command holds its thread for an exact number of
// frames, and a pause of the context lengthens the hold by the pause; cursor
// waits keep their total length; the clock start resets the clock and its task
// ends with the context's threads.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "game/script/clock/event_clock.h"
#include "game/script/clock/pad_clock_commands.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/debug/debug_text_command.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/models/model_colour_fade.h"
#include "game/script/motion/motion_play.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/script/held_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/game/script/script_assembler.h"

namespace qvr1::testing {
namespace {

// Commands of extension set 1, group 0, in this order.
constexpr uint32_t kSetTable = 0x82309DC8;
constexpr uint32_t kGroupTable = 0x82309E00;
enum : int16_t { kClockStart, kWaitFrames, kDebugText, kColourFade, kMotionRange, kWaitCursor };

// Markers the scripts set: v6 = 1 just before the held command, v5 = 7 just after it.
constexpr int kBefore = 6, kAfter = 5;
constexpr int kClockFrames = 100;

class EventClockTest : public HeldTest {
 protected:
  void SetUp() override {
    HeldTest::SetUp();
    const uint32_t commands[] = {
        rex::GuestAddressOfFunction<&EventClockStart>(),         rex::GuestAddressOfFunction<&EventCmdWaitFrames>(),
        rex::GuestAddressOfFunction<&EventCmdDebugTextShow>(),   rex::GuestAddressOfFunction<&EventCmdModelColorFade>(),
        rex::GuestAddressOfFunction<&EventCmdMotionPlayRange>(), rex::GuestAddressOfFunction<&EventCmdWaitTimeCursor>(),
    };
    rex::Store<uint32_t>(kScriptExtTablesAddress + 4, kSetTable);
    rex::Store<uint32_t>(kSetTable, kGroupTable);
    for (uint32_t i = 0; i < std::size(commands); ++i) rex::Store<uint32_t>(kGroupTable + 4 * i, commands[i]);
  }

  // The code starts with the text "GO" (data offset 0); the script starts the
  // clock, waits a frame, and runs `body` between its markers.
  void StartScript(const std::function<void(ScriptAssembler&)>& body) {
    ScriptAssembler code;
    code.Byte('G').Byte('O').Byte(0);
    const uint32_t entry = code.Here();
    code.Op("ScriptOpCommand", {I16(kClockStart)}).Op("ScriptOpWait", {I16(1)});
    code.Op("ScriptOpMove", {I8(1), R(kBefore)});
    body(code);
    code.Op("ScriptOpMove", {I8(7), R(kAfter)}).Op("ScriptOpWait", {I16(1000)});
    ScriptTasksEnd();  // the fixture's own thread gives way to the script's, in the same context 1
    ScriptContextsInit();
    ScriptContextAlloc(-1);
    ASSERT_EQ(Start(MakeScriptBank(code, {entry})), kCallingContext);
    ScriptContextSetParam44(kCallingContext, 1);
    ASSERT_NE(TaskOf(kCallingContext, 0), 0u);
  }
  ScriptThread& Script() { return Thread(kCallingContext, 0); }
  // Runs frames until the marker is set; the frames run (kClockFrames + 1 when never).
  int FramesUntil(int reg, uint32_t value) {
    for (int frame = 1; frame <= kClockFrames; ++frame) {
      Frames();
      if (Script().v[reg] == value) return frame;
    }
    return kClockFrames + 1;
  }
  void SetPaused(bool paused) { Context(kCallingContext).state = paused ? kScriptStatePaused : kScriptStateRunning; }
  float Clock() { return (*gEventClock)[kCallingContext]; }
};

TEST_F(EventClockTest, HeldCommandsHoldTheirThreadForExactFramesAndAPauseAddsItsLength) {
  using Body = std::function<void(ScriptAssembler&)>;
  struct Case {
    const char* what;
    Body body;
    int held;
  };
  const auto push = [](ScriptAssembler& code, uint32_t word) { code.Op("ScriptOpPush", {I32(word)}); };
  const Case cases[] = {
      {"a wait of 3 frames",
       [&](ScriptAssembler& c) {
         push(c, 3);
         c.Op("ScriptOpCommand", {I16(kWaitFrames)});
       },
       3},
      {"a cursor wait of 3 frames",
       [&](ScriptAssembler& c) {
         push(c, 3);
         c.Op("ScriptOpCommand", {I16(kWaitCursor)});
       },
       3},
      {"a debug text of 3 frames",
       [&](ScriptAssembler& c) {
         for (uint32_t word : {4u, 2u, 0u, 3u}) push(c, word);
         c.Op("ScriptOpCommand", {I16(kDebugText)});
       },
       3},
      {"a colour fade of 3 frames",
       [&](ScriptAssembler& c) {
         for (uint32_t word : {static_cast<uint32_t>(kModelSlot), Bits(3.0f), Bits(1), Bits(1), Bits(1), Bits(1)})
           push(c, word);
         c.Op("ScriptOpCommand", {I16(kColourFade)});
       },
       3},
      {"a motion range of frames 0 to 2",
       [&](ScriptAssembler& c) {
         for (uint32_t word : {static_cast<uint32_t>(kModelSlot), static_cast<uint32_t>(kMotionSlot),
                               static_cast<uint32_t>(kLongEntry), Bits(0.0f), Bits(2.0f)}) {
           push(c, word);
         }
         c.Op("ScriptOpCommand", {I16(kMotionRange)});
       },
       3},
  };
  for (const Case& c : cases) {
    for (int pause : {0, 2}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", paused " << pause << " frames");
      StartScript(c.body);
      ASSERT_LE(FramesUntil(kBefore, 1), kClockFrames);
      ASSERT_EQ(Script().v[kAfter], 0u) << "the command holds the thread in its own frame";
      SetPaused(true);
      Frames(pause);
      SetPaused(false);
      EXPECT_EQ(pause + FramesUntil(kAfter, 7), c.held + pause);
    }
  }
}

TEST_F(EventClockTest, CursorWaitsKeepTheirTotalLengthHoweverLateTheSecondIsIssued) {
  StartScript([](ScriptAssembler& c) {
    c.Op("ScriptOpPush", {I8(10)}).Op("ScriptOpCommand", {I16(kWaitCursor)});
    c.Op("ScriptOpMove", {I8(2), R(kBefore)}).Op("ScriptOpWait", {I16(5)});
    c.Op("ScriptOpCommand", {I16(kWaitCursor)});
  });
  ASSERT_LE(FramesUntil(kBefore, 1), kClockFrames);
  const int first = FramesUntil(kBefore, 2);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(first + FramesUntil(kAfter, 7), 20) << "the second wait ends 20 frames after the first began";
}

TEST_F(EventClockTest, ClockStartsAtZeroAdvancesPerTaskAndEndsWithTheContextsThreads) {
  StartScript([](ScriptAssembler& c) { c.Op("ScriptOpWait", {I16(3)}).Op("ScriptOpCommand", {I16(kClockStart)}); });
  ASSERT_LE(FramesUntil(kBefore, 1), kClockFrames);
  const float before = Clock();
  Frames();
  EXPECT_EQ(Clock(), before + 1.0f);
  FramesUntil(kAfter, 7);
  EXPECT_EQ(Clock(), 2.0f) << "the second start reset the clock, and both tasks advanced it in that frame";
  Frames();
  EXPECT_EQ(Clock(), 4.0f);
  SetPaused(true);
  Frames(2);
  EXPECT_EQ(Clock(), 4.0f);
  SetPaused(false);
  ScriptTasksEnd();
  Frames(2);
  EXPECT_EQ(Clock(), 4.0f) << "the clock tasks ended with the context's threads";
}

}  // namespace
}  // namespace qvr1::testing
