// The held commands called as the interpreter calls them, frame by frame: the
// debug text's frames and its pause, the binding motion's sampled frames for
// the play counts, the range, a backwards step and a pause, the refused
// starts, the model colour fade's steps, and the motion step a new thread
// starts with.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "game/render/helpers/debug_text.h"
#include "game/script/commands/model_slot_commands.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/held/debug_text_command.h"
#include "game/script/held/model_colour_fade.h"
#include "game/script/held/motion_play.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/script/held_fixture.h"
#include "tests/support/log_capture.h"

namespace qvr1::testing {
namespace {

using Samples = std::vector<int32_t>;
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }
uint32_t Word(int32_t value) { return static_cast<uint32_t>(value); }
// Bounds the loops that wait for a thread to go on, so that a thread which is never freed fails
// the test and does not hang it.
constexpr int kEnoughFrames = 30;

// --- Debug text -----------------------------------------------------------

class DebugTextTest : public HeldTest {
 protected:
  static constexpr int32_t kColumn = 5, kRow = 2;
  static constexpr uint32_t kTextOffset = 16;

  uint32_t Show(int32_t frames, uint32_t offset = kTextOffset) {
    // The grid is emptied before the command runs, so whatever Drawn() finds was drawn in the
    // command's own frame.
    DebugTextClear();
    return Run(EventCmdDebugTextShow, {Word(frames), offset, Word(kRow), Word(kColumn)});
  }
  // Whether the last frame drew the text, then clears the grid for the next.
  bool Drawn() {
    // Looks at the cell of the text's first character alone, at row 2 and column 5 of the grid
    // stored row by row.
    const bool drawn = gDebugTextChars->cell[kRow * kDebugTextColumns + kColumn] != 0;
    DebugTextClear();
    return drawn;
  }
  // The hook's later frames run with the command's words still on the stack.
  uint32_t Later() { return NextFrameWith({0, kTextOffset, Word(kRow), Word(kColumn)}); }
  void SetUp() override {
    HeldTest::SetUp();
    PutText(kTextOffset, "GO");
  }
};

TEST_F(DebugTextTest, TextShowsInNFramesFromTheCommandsOwnAndTheThreadGoesOnInTheNext) {
  // With n = 3 the command's own frame draws, two later frames draw, and the third later frame
  // frees the thread. With 0 or -2 the command itself returns kScriptContinue and nothing is
  // drawn. Later() passes 0 as the count, so the remaining frames cannot come from the stack.
  for (int32_t n : {3, 1, 0, -2}) {
    std::vector<bool> drawn;
    uint32_t result = Show(n);
    while (result == kScriptWaitResume && drawn.size() < kEnoughFrames) {
      drawn.push_back(Drawn());
      result = Later();
    }
    EXPECT_EQ(result, kScriptContinue) << n;
    EXPECT_FALSE(Drawn()) << "the frame that frees the thread draws nothing; n = " << n;
    EXPECT_EQ(drawn, std::vector<bool>(static_cast<size_t>(std::max(n, 0)), true)) << n;
    EXPECT_EQ(Work().pre_hook_b, 0u);
  }
}

TEST_F(DebugTextTest, APausedContextKeepsTheTextOnWithoutCounting) {
  // One of the two frames is used up by the command itself. The five paused frames draw without
  // counting, so exactly one more drawn frame follows the pause before the thread goes on.
  ASSERT_EQ(Show(2), kScriptWaitResume);
  Pause(true);
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(Later(), kScriptWaitResume);
    EXPECT_TRUE(Drawn()) << frame;
  }
  Pause(false);
  EXPECT_EQ(Later(), kScriptWaitResume);
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(Later(), kScriptContinue);
}

TEST_F(DebugTextTest, ATextNotEndingInTheScriptsDataIsNotShownButTheFramesCount) {
  LogCapture log;
  // The last byte of the data is made a character, so a text starting there runs off the end
  // without a terminator.
  rex::Store<uint8_t>(Data() + kDataBytes - 1, 'x');  // no terminator follows inside the data
  DebugTextClear();
  ASSERT_EQ(Run(EventCmdDebugTextShow, {2, kDataBytes - 1, Word(kRow), Word(kColumn)}), kScriptWaitResume);
  EXPECT_TRUE(LogHas(log, "no text ends inside the script's data"));
  EXPECT_FALSE(Drawn());
  // The cursor has moved by the two frames asked for although no text was shown.
  EXPECT_EQ(Cursor(), 2);
}

// --- Motion play over the slot's binding ----------------------------------

class MotionPlayTest : public HeldTest {
 protected:
  uint32_t Play(int32_t count, int32_t entry = kShortEntry, int32_t model_slot = kModelSlot,
                int32_t motion_slot = kMotionSlot) {
    return Run(EventCmdMotionPlay, {Word(count), Word(entry), Word(motion_slot), Word(model_slot)});
  }
  // The range's end is pushed before its start: last is word 0 and first is word 1.
  uint32_t PlayRange(float first, float last) {
    return Run(EventCmdMotionPlayRange,
               {Bits(last), Bits(first), Word(kLongEntry), Word(kMotionSlot), Word(kModelSlot)});
  }
  void Step(float step) { Run(EventCmdSetMotionStep, {Bits(step)}); }
  // The frames sampled from the command's frame on, until the play ends; the
  // frame in which it ends must sample nothing.
  Samples Sampled(uint32_t first_result, int frames = kEnoughFrames) {
    // Each pass notes the sample of the frame just run, forgets it and runs the next one. Without
    // forgetting, the ending frame would seem to sample again. If the limit is reached first,
    // ended_ stays false.
    Samples sampled;
    uint32_t result = first_result;
    for (int frame = 0; result == kScriptWaitResume && frame < frames; ++frame) {
      sampled.push_back(HeldTest::Sampled());
      ForgetSample();
      result = NextFrame();
    }
    ended_ = result == kScriptContinue;
    if (ended_) EXPECT_EQ(HeldTest::Sampled(), kNotSampled) << "the frame that ends the play samples nothing";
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
  // The short entry has four frames, 0 to 3. Counts of 0 and -3 play it once, like 1. Only -1
  // repeats without end, and ten frames of it give two full passes and the start of a third.
  const Case cases[] = {
      {1, kEnoughFrames, {0, 1, 2, 3}, true},          {3, kEnoughFrames, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, true},
      {0, kEnoughFrames, {0, 1, 2, 3}, true},          {-3, kEnoughFrames, {0, 1, 2, 3}, true},
      {-1, 10, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, false},
  };
  // The plays follow one another on the same thread, so each must begin at frame 0 whatever time
  // the one before left.
  for (const Case& c : cases) {
    EXPECT_EQ(Sampled(Play(c.count), c.frames), c.sampled) << c.count;
    EXPECT_EQ(ended_, c.ends) << c.count;
    // The hook holds the thread: it is removed when the play ends and is still in place for the
    // endless one.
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
  // Both ends belong to the range, so 5 to 8 gives four samples, while the cursor below moves by
  // five.
  EXPECT_EQ(Sampled(PlayRange(5.0f, 8.0f)), (Samples{5, 6, 7, 8}));
  EXPECT_TRUE(ended_);
  EXPECT_EQ(Cursor(), 5);  // cut (9.0 - 4.0)
}

TEST_F(MotionPlayTest, HalfStepsSampleEachFrameTwice) {
  Step(0.5f);
  // The times run 0, 0.5, 1 and so on up to 3, each cut to a whole frame. The next time, 3.5, lies
  // past the last frame and ends the play, so frame 3 is sampled once.
  EXPECT_EQ(Sampled(Play(1)), (Samples{0, 0, 1, 1, 2, 2, 3}));
  EXPECT_TRUE(ended_);
}

TEST_F(MotionPlayTest, ABackwardsStepPlaysDownAndEnds) {
  Step(-1.0f);
  EXPECT_EQ(Sampled(Play(1)), (Samples{0}));  // from +1 to 0, and the next step passes below 0
  EXPECT_TRUE(ended_);
  // The first pass again holds frame 0 alone. The second starts from the last frame and runs 3, 2,
  // 1, 0.
  EXPECT_EQ(Sampled(Play(2)), (Samples{0, 3, 2, 1, 0}));
  EXPECT_TRUE(ended_);
}

TEST_F(MotionPlayTest, APausedContextNeitherAdvancesNorSamples) {
  Step(1.0f);
  ASSERT_EQ(Play(1), kScriptWaitResume);
  EXPECT_EQ(HeldTest::Sampled(), 0);
  // The command has already sampled frame 0. It must be forgotten here, or the check after the
  // paused frames would find it.
  ForgetSample();
  Pause(true);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(NextFrame(), kScriptWaitResume);
  EXPECT_EQ(HeldTest::Sampled(), kNotSampled);
  EXPECT_EQ(Work().time, 0.0f);
  Pause(false);
  // The play resumes at frame 1, the one after the last sampled, so the pause skipped nothing.
  EXPECT_EQ(Sampled(NextFrame()), (Samples{1, 2, 3}));
}

TEST_F(MotionPlayTest, StartsNamingNoSlotMotionOrEntryAreRefused) {
  struct Case {
    const char* what;
    int32_t model_slot, motion_slot, entry;
    const char* logged;
  };
  // Motion slot 4 exists but is empty, while 16 lies outside the binding, and the two are logged
  // differently. Entry 2 is refused because the motion's two entries are numbered 0 and 1.
  const Case cases[] = {
      {"a model slot outside the table", 32, kMotionSlot, kShortEntry, "EventCmdMotionPlay"},
      {"a binding slot with no motion", kModelSlot, 4, kShortEntry, "has no motion bound"},
      {"a motion slot outside the binding", kModelSlot, 16, kShortEntry, "names no slot"},
      {"an entry the motion does not have", kModelSlot, kMotionSlot, 2, "has 2 entries, not entry 2"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // A refused start returns kScriptContinue, so the script goes on at once and is not left
    // waiting for a play that never began.
    EXPECT_EQ(Play(1, c.entry, c.model_slot, c.motion_slot), kScriptContinue) << c.what;
    EXPECT_EQ(Work().pre_hook_b, 0u) << c.what;
    EXPECT_EQ(CursorSet(), 0u) << c.what;
    EXPECT_TRUE(LogHas(log, c.logged)) << c.what;
  }
}

// --- Model colour fade -----------------------------------------------------

class ColourFadeTest : public HeldTest {
 protected:
  // The target is pushed from w to x as words 0 to 3, then the frame count, then the model slot as
  // word 5.
  uint32_t Fade(float frames, Vec4 target) {
    return Run(EventCmdModelColorFade,
               {Bits(target.w), Bits(target.z), Bits(target.y), Bits(target.x), Bits(frames), Word(kModelSlot)});
  }
  // Later frames find the slot again in word 5 of the held thread's stack.
  uint32_t Later() { return NextFrameWith({0, 0, 0, 0, 0, Word(kModelSlot)}); }
  float Red() { return Slot(kModelSlot).colour.x; }
};

TEST_F(ColourFadeTest, ThreeFramesMoveAThirdAHalfAndTheRestAndFreeTheThreadInTheFourth) {
  Slot(kModelSlot).colour = Vec4{0.0f, 1.0f, 0.5f, 1.0f};
  // 3.9 is cut to 3 frames. Each frame moves the colour by one part in the frames still left: a
  // third, a half, then all. Red therefore goes from 0 to about 0.3, 0.6 and 0.9.
  ASSERT_EQ(Fade(3.9f, Vec4{0.9f, 0.0f, 0.5f, 0.25f}), kScriptWaitResume);
  // Written out as the blend itself because the comparison is exact: a literal 0.3f could differ
  // in the last bit.
  EXPECT_EQ(Red(), 0.0f * (1.0f - 1.0f / 3.0f) + 0.9f * (1.0f / 3.0f));
  const float after_first = Red();
  EXPECT_EQ(Later(), kScriptWaitResume);
  EXPECT_EQ(Red(), after_first * 0.5f + 0.9f * 0.5f);
  EXPECT_EQ(Later(), kScriptWaitResume);
  // The last step has a weight of 1, so all four components land exactly on the target.
  const Vec4& colour = Slot(kModelSlot).colour;
  EXPECT_EQ((std::vector<float>{colour.x, colour.y, colour.z, colour.w}),
            (std::vector<float>{0.9f, 0.0f, 0.5f, 0.25f}));
  EXPECT_EQ(Later(), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(Slot(kModelSlot).fade_frames, 0);
  EXPECT_EQ(Cursor(), 3);
}

TEST_F(ColourFadeTest, NoFramesFreeTheThreadAtOnceWithTheColourUntouched) {
  // Zero, a negative count and NaN all mean no frames: no hook is set and the target colour is
  // never applied.
  for (float frames : {0.0f, -4.0f, std::nanf("")}) {
    Slot(kModelSlot).colour = Vec4{0.25f, 0.25f, 0.25f, 0.25f};
    EXPECT_EQ(Fade(frames, Vec4{1.0f, 1.0f, 1.0f, 1.0f}), kScriptContinue) << frames;
    EXPECT_EQ(Red(), 0.25f) << frames;
    EXPECT_EQ(Work().pre_hook_b, 0u);
  }
}

TEST_F(ColourFadeTest, APausedContextHoldsTheFadeWhereItIs) {
  Slot(kModelSlot).colour = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  ASSERT_EQ(Fade(2.0f, Vec4{1.0f, 1.0f, 1.0f, 1.0f}), kScriptWaitResume);
  Pause(true);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Later(), kScriptWaitResume);
  // The command's own frame moved the colour halfway, from 0 to 0.5, and left one frame to go.
  // Neither value changes while the context is paused.
  EXPECT_EQ(Red(), 0.5f);
  EXPECT_EQ(Slot(kModelSlot).fade_frames, 1);
  Pause(false);
  EXPECT_EQ(Later(), kScriptWaitResume);
  EXPECT_EQ(Red(), 1.0f);
  EXPECT_EQ(Later(), kScriptContinue);
}

TEST_F(ColourFadeTest, AModelSlotOutsideTheTableIsRefused) {
  LogCapture log;
  // Word 5 names model slot 40. The frame count of 3 is valid, so the slot alone is the reason for
  // the refusal.
  EXPECT_EQ(Run(EventCmdModelColorFade, {0, 0, 0, 0, Bits(3.0f), 40}), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(CursorSet(), 0u);
  EXPECT_TRUE(LogHas(log, "EventCmdModelColorFade"));
}

// --- The motion step of a new thread ----------------------------------------

TEST_F(HeldTest, EveryNewThreadStartsWithAMotionStepOfOneFrame) {
  Work().motion_step = 7.0f;  // what a task record's last user may leave
  // Read before the tasks are ended, since Work() belongs to one of them.
  const uint32_t context = Work().context;
  ScriptTasksEnd();
  Frames(1);
  // The tasks are all left running, so each spawn takes a record of its own, and every one of them
  // must start at 1.0 whatever its record held.
  for (int thread = 0; thread < 3; ++thread) {
    const uint32_t task = ScriptTaskSpawn(context, 0, 0);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(ScriptWorkAt(task + kScriptTaskWorkOffset).motion_step, 1.0f) << thread;
  }
}

}  // namespace
}  // namespace qvr1::testing
