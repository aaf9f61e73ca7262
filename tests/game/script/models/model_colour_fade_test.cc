// The model colour fade called as the interpreter calls it, frame by frame:
// its steps toward the target, no frames, a pause, and a model slot outside
// the table.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "game/core/math/math_types.h"
#include "game/script/engine/constants.h"
#include "game/script/models/model_colour_fade.h"
#include "tests/game/script/held_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Fade makes the first call with the operands on the stack; each Later is one further frame of the
// held thread, which no longer gets the target or the frame count and so must find them in the
// state kept from the first call.
class ColourFadeTest : public HeldTest {
 protected:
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
  ASSERT_EQ(Fade(3.9f, Vec4{0.9f, 0.0f, 0.5f, 0.25f}), kScriptWaitResume);
  // EXPECT_EQ compares floats exactly, so the expected value repeats the blend, old * (1 - t) +
  // target * t, instead of a rounded 0.3.
  EXPECT_EQ(Red(), 0.0f * (1.0f - 1.0f / 3.0f) + 0.9f * (1.0f / 3.0f));
  const float after_first = Red();
  EXPECT_EQ(Later(), kScriptWaitResume);
  EXPECT_EQ(Red(), after_first * 0.5f + 0.9f * 0.5f);
  EXPECT_EQ(Later(), kScriptWaitResume);
  // The last step has weight 1, so the target is reached exactly, with no rounding left over.
  const Vec4& colour = Slot(kModelSlot).colour;
  EXPECT_EQ((std::vector<float>{colour.x, colour.y, colour.z, colour.w}),
            (std::vector<float>{0.9f, 0.0f, 0.5f, 0.25f}));
  EXPECT_EQ(Later(), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(Slot(kModelSlot).fade_frames, 0);
  EXPECT_EQ(Cursor(), 3);
}

TEST_F(ColourFadeTest, NoFramesFreeTheThreadAtOnceWithTheColourUntouched) {
  // Zero, a negative number and NaN all count as no frames; none of them may reach the division by
  // the frames left.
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
  // The first call already moved half way and left one frame. Paused calls keep waiting without
  // using it up, so the step after the pause still has weight 1.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Later(), kScriptWaitResume);
  EXPECT_EQ(Red(), 0.5f);
  EXPECT_EQ(Slot(kModelSlot).fade_frames, 1);
  Pause(false);
  EXPECT_EQ(Later(), kScriptWaitResume);
  EXPECT_EQ(Red(), 1.0f);
  EXPECT_EQ(Later(), kScriptContinue);
}

TEST_F(ColourFadeTest, AModelSlotOutsideTheTableIsRefused) {
  LogCapture log;
  // Slot 40 is past the 32 slots; the command must continue without leaving a hook that would hold
  // the thread.
  EXPECT_EQ(Run(EventCmdModelColorFade, {0, 0, 0, 0, Bits(3.0f), 40}), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(CursorSet(), 0u);
  EXPECT_TRUE(LogHas(log, "EventCmdModelColorFade"));
}

}  // namespace
}  // namespace qvr1::testing
