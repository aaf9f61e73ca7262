// Instance motion playback over a real model instance with a bound motion:
// the times the instance's first player shows frame by frame for play counts
// 1, 3 and -1, the range command, the whole-frame flag, a paused context,
// backwards playback with a negative step, the time cursor, and the starts
// that restart the context or are refused.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/command_helpers/empty_slot.h"
#include "game/script/engine/constants.h"
#include "game/script/models/model_slot_commands.h"
#include "game/script/motion/instance_motion.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/script/model_slot_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Bits;

using qvr1::testing::LogCapture;
using qvr1::testing::LogHas;
using Times = std::vector<float>;

// The slot number is arbitrary, but it has to be the one that SetUp fills, because the start
// commands find the instance through it.
constexpr int32_t kMotionModelSlot = 9;
constexpr int32_t kMotionSlot = 2;
// Entry 1 is the 4-frame entry of the set written in SetUp, so a full forward play shows times 0
// to 3. Entry 0 has 10 frames and serves the range tests.
constexpr int32_t kEntry = 1;
// Caps the loop in Shown well above the 12 frames of the longest finite play, so a playback that
// fails to end gives a wrong result instead of a hang.
constexpr int kInstanceMotionFrames = 40;

// Each test sets a step, starts a command and then drives the hook that the command parked in the
// work area. The step outlives a playback, so one Step call also covers the starts after it.
class InstanceMotionTest : public qvr1::testing::ModelSlotTest {
 protected:
  void SetUp() override {
    ModelSlotTest::SetUp();
    const uint32_t model = qvr1::testing::WriteModelData(*files_, {{.name = "c01_Hips"}});
    instance_ = ModelInstanceCreate(model, 0, 0);
    // A fatal failure in SetUp keeps the test body from running with instance 0.
    ASSERT_NE(instance_, 0u);
    qvr1::testing::TrackPlan hips{.translation = {{0, 0, 0, 0}, {9, 0, 9, 0}}};
    const uint32_t set = qvr1::testing::WriteMotionSet(
        *files_, {{"Hips"}, {{.frames = 10, .tracks = {hips}}, {.frames = 4, .tracks = {hips}}}});
    MotionBind(instance_, kMotionSlot, set);
    EventModelSlot& slot = Slot(kMotionModelSlot);
    // The start commands want a handle as well as an instance: with handle 0 they restart the
    // context.
    slot.tracked_handle = 0x100;
    slot.instance = instance_;
  }
  MotionPlayer& Player() { return InstanceAt(instance_).players[kPlayerA]; }
  void Step(float step) { Run(EventCmdSetMotionStep, {Bits(step)}); }
  uint32_t Play(int32_t count) {
    return Run(EventCmdInstanceMotionPlay,
               {static_cast<uint32_t>(count), kEntry, kMotionSlot, static_cast<uint32_t>(kMotionModelSlot)});
  }
  // The player times shown from the start command's frame on, until the
  // playback ends (or kInstanceMotionFrames frames); the frame it ends in shows nothing.
  Times Shown(uint32_t first_result, int frames = kInstanceMotionFrames) {
    Times shown;
    uint32_t result = first_result;
    // The start command already shows its first time, so each pass records before it calls the
    // hook. A start that did not park returns another result and gives an empty list.
    for (int frame = 0; result == kScriptWaitResume && frame < frames; ++frame) {
      shown.push_back(Player().time);
      // The hook is read again for each frame because a playback that ends clears it.
      result = rex::GuestCall<uint32_t>(Work().pre_hook_b, work_, thread_);
    }
    // Stays false when the frame limit stopped the loop or the start asked for a restart.
    ended_ = result == kScriptContinue;
    return shown;
  }
  // The cursor lives in the thread's time block, whose guest address the thread keeps in a
  // register.
  int32_t Cursor() { return rex::GuestPtr<ScriptThreadTimeBlock>(CallingThread().v[kRegThreadBlock])->cursor; }

  uint32_t instance_ = 0;
  bool ended_ = false;
};

TEST_F(InstanceMotionTest, PlayCountsShowTheEntryOnceThreeTimesOrWithoutEnd) {
  struct Case {
    int32_t count;
    int frames;
    Times shown;
    bool ends;
  };
  // Count 0 plays once, like 1. Count -1 keeps wrapping: its ten frames are two passes of four and
  // the first two times of a third.
  const Case cases[] = {
      {1, kInstanceMotionFrames, {0, 1, 2, 3}, true},
      {3, kInstanceMotionFrames, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, true},
      {0, kInstanceMotionFrames, {0, 1, 2, 3}, true},
      {-1, 10, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, false},
  };
  Step(1.0f);
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(Play(c.count), c.frames), c.shown) << "count " << c.count;
    EXPECT_EQ(ended_, c.ends) << "count " << c.count;
    if (c.ends) {
      EXPECT_EQ(Work().pre_hook_b, 0u) << "the hook removes itself, count " << c.count;
    }
  }
  // The id holds the motion slot plus one in its high half and the entry in its low half, here
  // 0x30001.
  EXPECT_EQ(Player().motion_id, (uint32_t{kMotionSlot + 1} << 16) + kEntry);
  EXPECT_EQ(Slot(kMotionModelSlot).motion_started, 1);
}

TEST_F(InstanceMotionTest, PlayOnceEndsOnTheStepPastTheLastFrameKeepingTheRest) {
  Step(1.5f);
  // The limit is the last frame, 3, not the length, 4: time 3 is still shown, while the next step
  // to 4.5 ends the play.
  EXPECT_EQ(Shown(Play(1)), (Times{0, 1.5f, 3}));
  EXPECT_TRUE(ended_);
  EXPECT_EQ(Work().time, 1.5f) << "4.5 - (4 - 1)";
  EXPECT_EQ(Work().play_count, 0);
}

TEST_F(InstanceMotionTest, RangePlaysFirstToLastFrameOnce) {
  Step(1.0f);
  // The last frame comes before the first in the operands, and the third word picks the 10-frame
  // entry 0.
  EXPECT_EQ(Shown(Run(EventCmdInstanceMotionPlayRange,
                      {Bits(8.0f), Bits(5.0f), 0, kMotionSlot, static_cast<uint32_t>(kMotionModelSlot)})),
            (Times{5, 6, 7, 8}));
  EXPECT_TRUE(ended_);
  EXPECT_EQ(Player().motion_id, uint32_t{kMotionSlot + 1} << 16);
}

TEST_F(InstanceMotionTest, WholeFrameFlagCutsTheShownTimeButTheTimeKeepsItsFraction) {
  Slot(kMotionModelSlot).whole_frames = 1;
  Step(0.5f);
  EXPECT_EQ(Shown(Play(1)), (Times{0, 0, 1, 1, 2, 2, 3})) << "3.5 passes the last frame";
  Step(0.75f);
  // Shown calls the hook after each recorded time, so three records take three further steps:
  // 0.75, 1.5 and 2.25. The last one reaches the player as 2 without being recorded.
  EXPECT_EQ(Shown(Play(-1), 3), (Times{0, 0, 1}));
  EXPECT_EQ(Work().time, 2.25f);
  EXPECT_EQ(Player().time, 2.0f);
}

TEST_F(InstanceMotionTest, PausedContextAndMissingInstanceHoldThePlayback) {
  Step(1.0f);
  Play(1);
  // Kept in a local so that the same hook can be called directly while the playback is held.
  const uint32_t hook = Work().pre_hook_b;
  Context(kCallingContext).state = kScriptStatePaused;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(rex::GuestCall<uint32_t>(hook, work_, thread_), kScriptWaitResume);
  EXPECT_EQ(Work().time, 0.0f);
  Context(kCallingContext).state = kScriptStateRunning;
  // An instance that vanishes during playback only holds it, whereas a start without an instance
  // restarts the context.
  Slot(kMotionModelSlot).instance = 0;
  EXPECT_EQ(rex::GuestCall<uint32_t>(hook, work_, thread_), kScriptWaitResume);
  EXPECT_EQ(Work().time, 0.0f);
  Slot(kMotionModelSlot).instance = instance_;
  // The first step after the hold shows 1, so the held calls neither skipped nor repeated a frame.
  EXPECT_EQ(Shown(rex::GuestCall<uint32_t>(hook, work_, thread_)), (Times{1, 2, 3}));
  EXPECT_TRUE(ended_);
}

TEST_F(InstanceMotionTest, NegativeStepPlaysBackwardsAndEnds) {
  struct Case {
    int32_t count;
    int frames;
    Times shown;
    bool ends;
  };
  // Backwards play also starts at 0, so count 1 shows a single frame before the time falls below
  // 0. With count 2 that fall wraps to frame 3 and one full pass down follows.
  const Case cases[] = {
      {1, kInstanceMotionFrames, {0}, true},
      {2, kInstanceMotionFrames, {0, 3, 2, 1, 0}, true},
      {-1, 6, {0, 3, 2, 1, 0, 3}, false},
  };
  Step(-1.0f);
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(Play(c.count), c.frames), c.shown) << "count " << c.count;
    EXPECT_EQ(ended_, c.ends) << "count " << c.count;
  }
  // A range counts backwards from its first frame and ends below frame 0.
  EXPECT_EQ(Shown(Run(EventCmdInstanceMotionPlayRange,
                      {Bits(3.0f), Bits(2.0f), 0, kMotionSlot, static_cast<uint32_t>(kMotionModelSlot)})),
            (Times{2, 1, 0}));
  // The range also took over from the endless play that the last case left parked.
  EXPECT_TRUE(ended_);
}

TEST_F(InstanceMotionTest, TimedCommandsAdvanceTheThreadsTimeCursor) {
  (*gEventClock)[kCallingContext] = 100.7f;
  (*gEventClock)[0] = 500.0f;
  // The two clocks differ so that a cursor taken from context 0 would show: it would start at 500.
  Step(1.0f);
  Play(1);
  EXPECT_EQ(Cursor(), 104) << "the clock cut to 100, plus the entry's 4 frames";
  (*gEventClock)[kCallingContext] = 300.0f;
  Run(EventCmdInstanceMotionPlayRange,
      {Bits(8.0f), Bits(5.0f), 0, kMotionSlot, static_cast<uint32_t>(kMotionModelSlot)});
  // Once set, the cursor runs on from its own value: 104 + 5 = 109, although the clock now reads
  // 300.
  EXPECT_EQ(Cursor(), 109) << "plus 9.0 - 4.0 cut to 5, whatever the clock";
}

TEST_F(InstanceMotionTest, StartsWithoutModelRestartOrWithoutMotionAreRefused) {
  Step(1.0f);
  Slot(kMotionModelSlot).instance = 0;
  // An empty slot sends the script back to try again, so the result is a restart with its address
  // in register 0, and no hook is parked.
  EXPECT_EQ(Play(1), kScriptRestartContext);
  EXPECT_EQ(CallingThread().v[0], kEmptySlotRestartAddress);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  Slot(kMotionModelSlot).instance = instance_;
  Slot(kMotionModelSlot).tracked_handle = 0;
  EXPECT_EQ(Play(1), kScriptRestartContext) << "an instance without a loaded model";
  // The slot must be complete again, or the cases below would restart before their motion is
  // looked at.
  Slot(kMotionModelSlot).tracked_handle = 0x100;

  struct Case {
    int32_t motion_slot;
    int32_t entry;
    const char* logged;
  };
  // SetUp bound slot 2 alone and its set has entries 0 and 1. Unlike an empty model slot, these
  // starts log a message and let the script continue.
  const Case cases[] = {
      {0, 0, "motion slot 0 of the instance binds no motion"},
      {16, 0, "motion slot 16 of the instance binds no motion"},
      {kMotionSlot, 2, "has no entry 2"},
  };
  for (const Case c : cases) {
    // A new capture for each case keeps an earlier message from satisfying a later check.
    LogCapture log;
    EXPECT_EQ(Run(EventCmdInstanceMotionPlay, {1, static_cast<uint32_t>(c.entry), static_cast<uint32_t>(c.motion_slot),
                                               static_cast<uint32_t>(kMotionModelSlot)}),
              kScriptContinue);
    EXPECT_TRUE(LogHas(log, c.logged)) << c.logged;
    EXPECT_EQ(Work().pre_hook_b, 0u) << c.logged;
  }
}

}  // namespace
