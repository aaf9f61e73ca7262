// The binding motion plays called as the interpreter calls them, frame by
// frame: the sampled frames for the play counts, the range, a backwards step
// and a pause, the refused starts, and the motion step a new thread starts
// with.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/models/model_slot_commands.h"
#include "game/script/motion/motion_play.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/script/held_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

using Samples = std::vector<int32_t>;
constexpr int kMotionFrames = 30;

// --- Motion play over the slot's binding ----------------------------------

class MotionPlayTest : public HeldTest {
 protected:
  uint32_t Play(int32_t count, int32_t entry = kShortEntry, int32_t model_slot = kModelSlot,
                int32_t motion_slot = kMotionSlot) {
    return Run(EventCmdMotionPlay, {Word(count), Word(entry), Word(motion_slot), Word(model_slot)});
  }
  uint32_t PlayRange(float first, float last) {
    return Run(EventCmdMotionPlayRange,
               {Bits(last), Bits(first), Word(kLongEntry), Word(kMotionSlot), Word(kModelSlot)});
  }
  void Step(float step) { Run(EventCmdSetMotionStep, {Bits(step)}); }
  // The frames sampled from the command's frame on, until the play ends; the
  // frame in which it ends must sample nothing.
  Samples Sampled(uint32_t first_result, int frames = kMotionFrames) {
    Samples sampled;
    uint32_t result = first_result;
    for (int frame = 0; result == kScriptWaitResume && frame < frames; ++frame) {
      sampled.push_back(HeldTest::Sampled());
      ForgetSample();
      result = NextFrame();
    }
    ended_ = result == kScriptContinue;
    if (ended_) {
      EXPECT_EQ(HeldTest::Sampled(), kNotSampled) << "the frame that ends the play samples nothing";
    }
    return sampled;
  }
  bool ended_ = false;
};

TEST_F(MotionPlayTest, PlayCountsSampleTheEntryOnceSeveralTimesOrWithoutEnd) {
  struct Case {
    int32_t count;
    int frames;
    Samples sampled;
    bool ends;
  };
  const Case cases[] = {
      {1, kMotionFrames, {0, 1, 2, 3}, true},          {3, kMotionFrames, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, true},
      {0, kMotionFrames, {0, 1, 2, 3}, true},          {-3, kMotionFrames, {0, 1, 2, 3}, true},
      {-1, 10, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sampled(Play(c.count), c.frames), c.sampled) << c.count;
    EXPECT_EQ(ended_, c.ends) << c.count;
    EXPECT_EQ(Work().pre_hook_b, c.ends ? 0u : rex::GuestAddressOfFunction<&EventHookMotionPlay>()) << c.count;
  }
}

TEST_F(MotionPlayTest, AnEntryOfTenFramesPlaysOnceAndLeavesTheOverrunInTheTime) {
  // No step was set: a new thread plays one frame per frame.
  EXPECT_EQ(Sampled(Play(1, kLongEntry)), (Samples{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(ended_);
  EXPECT_EQ(Work().time, 1.0f);
  EXPECT_EQ(Cursor(), 10);
}

TEST_F(MotionPlayTest, ARangePlaysFirstToLastOnceAndAddsItsLengthToTheCursor) {
  Step(1.0f);
  EXPECT_EQ(Sampled(PlayRange(5.0f, 8.0f)), (Samples{5, 6, 7, 8}));
  EXPECT_TRUE(ended_);
  EXPECT_EQ(Cursor(), 5);  // cut (9.0 - 4.0)
}

TEST_F(MotionPlayTest, HalfStepsSampleEachFrameTwice) {
  Step(0.5f);
  EXPECT_EQ(Sampled(Play(1)), (Samples{0, 0, 1, 1, 2, 2, 3}));
  EXPECT_TRUE(ended_);
}

TEST_F(MotionPlayTest, ABackwardsStepPlaysDownAndEnds) {
  Step(-1.0f);
  EXPECT_EQ(Sampled(Play(1)), (Samples{0}));  // from +1 to 0, and the next step passes below 0
  EXPECT_TRUE(ended_);
  EXPECT_EQ(Sampled(Play(2)), (Samples{0, 3, 2, 1, 0}));
  EXPECT_TRUE(ended_);
}

TEST_F(MotionPlayTest, APausedContextNeitherAdvancesNorSamples) {
  Step(1.0f);
  ASSERT_EQ(Play(1), kScriptWaitResume);
  EXPECT_EQ(HeldTest::Sampled(), 0);
  ForgetSample();
  Pause(true);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(NextFrame(), kScriptWaitResume);
  EXPECT_EQ(HeldTest::Sampled(), kNotSampled);
  EXPECT_EQ(Work().time, 0.0f);
  Pause(false);
  EXPECT_EQ(Sampled(NextFrame()), (Samples{1, 2, 3}));
}

TEST_F(MotionPlayTest, StartsNamingNoSlotMotionOrEntryAreRefused) {
  struct Case {
    const char* what;
    int32_t model_slot, motion_slot, entry;
    const char* logged;
  };
  const Case cases[] = {
      {"a model slot outside the table", 32, kMotionSlot, kShortEntry, "EventCmdMotionPlay"},
      {"a binding slot with no motion", kModelSlot, 4, kShortEntry, "has no motion bound"},
      {"a motion slot outside the binding", kModelSlot, 16, kShortEntry, "names no slot"},
      {"an entry the motion does not have", kModelSlot, kMotionSlot, 2, "has 2 entries, not entry 2"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(Play(1, c.entry, c.model_slot, c.motion_slot), kScriptContinue) << c.what;
    EXPECT_EQ(Work().pre_hook_b, 0u) << c.what;
    EXPECT_EQ(CursorSet(), 0u) << c.what;
    EXPECT_TRUE(LogHas(log, c.logged)) << c.what;
  }
}

// --- The motion step of a new thread ----------------------------------------

TEST_F(HeldTest, EveryNewThreadStartsWithAMotionStepOfOneFrame) {
  Work().motion_step = 7.0f;  // what a task record's last user may leave
  const uint32_t context = Work().context;
  ScriptTasksEnd();
  Frames(1);
  for (int thread = 0; thread < 3; ++thread) {
    const uint32_t task = ScriptTaskSpawn(context, 0, 0);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(ScriptWorkAt(task + kScriptTaskWorkOffset).motion_step, 1.0f) << thread;
  }
}

}  // namespace
}  // namespace qvr1::testing
