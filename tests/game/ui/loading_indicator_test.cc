// The loading indicator over a real renderer: what reaches the device for a
// given frame count, the switch between the sweep that turns by itself and the
// one that follows the sticks, the 2D offset it leaves as it found it, and the
// covered frames of the screen transition that show it.
#include "game/ui/transition/loading_indicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/resources/loader_records.h"
#include "game/services/input/pads.h"
#include "game/ui/transition/transition.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/guest/drive_until.h"

namespace {

using Batches = std::vector<qvr1::testing::DrawnBatch>;
using Picture = std::vector<std::vector<qvr1::testing::DrawnVertex>>;

class LoadingIndicatorTest : public qvr1::testing::BatchTest {
 protected:
  // The vertices of every draw of one call.
  Picture Draw(int32_t frames) {
    TransitionDrawA(frames);
    Picture picture;
    for (const qvr1::testing::DrawnBatch& batch : TakeDrawnBatches()) picture.push_back(batch.vertices);
    return picture;
  }
  static void Sticks(int8_t first, int8_t second) {
    gPadBlock->player_map[0] = 0;
    gPadBlock->player_map[1] = 1;
    gPadBlock->records[0].raw_left_x = first;
    gPadBlock->records[1].raw_left_x = second;
  }
  static bool Manual() { return gTransition->loading_manual != 0; }
};

TEST_F(LoadingIndicatorTest, TheSweepTurnsByItselfEvery128Frames) {
  Sticks(0, 0);
  const Picture first = Draw(0);
  // No system package is bound, so the label has no image to draw.
  ASSERT_EQ(first.size(), 5u) << "the corners, the first sweep, the grid, the bar, the second sweep";
  EXPECT_EQ(first[1].size(), 8u) << "the centre and seven circle points";
  EXPECT_EQ(Draw(128), first);
  EXPECT_NE(Draw(64), first);
}

TEST_F(LoadingIndicatorTest, ATiltBeyond64FollowsTheSticksAndTheFirstFrameOrAPressTurnsAgain) {
  struct Case {
    const char* what;
    bool manual_before;
    int32_t frames;
    int8_t first, second;
    uint16_t pressed;
    bool manual_after;
  };
  const Case cases[] = {
      {"the first frame turns by itself", true, 0, 0, 0, 0, false},
      {"a tilt in the first frame wins", false, 0, 65, 0, 0, true},
      {"the second player's tilt", false, 5, 0, -65, 0, true},
      {"exactly 64 is no tilt", false, 5, 64, -64, 0, false},
      {"a press of 0x0002 turns again", true, 5, 0, 0, 0x0002, false},
      {"a tilt wins over a press", true, 5, 100, 0, 0x0002, true},
      {"the mode is kept", true, 5, 0, 0, 0x4000, true},
  };
  for (const Case& c : cases) {
    gTransition->loading_manual = c.manual_before ? 1 : 0;
    Sticks(c.first, c.second);
    gPadBlock->records[0].pressed = c.pressed;
    Draw(c.frames);
    EXPECT_EQ(Manual(), c.manual_after) << c.what;
  }
  gPadBlock->records[0].pressed = 0;
}

TEST_F(LoadingIndicatorTest, FollowingTheSticksTheFrameCountDoesNotMatterAndTheOffsetIsKept) {
  Sticks(100, 0);
  Draw(0);
  ASSERT_TRUE(Manual());
  RenderSetScreenOffset(work_, 12.0f, 34.0f);
  const Picture at_five = Draw(5);
  EXPECT_EQ(Draw(77), at_five);
  Sticks(120, 0);
  EXPECT_NE(Draw(77), at_five) << "the sticks move the sweep";
  rex::GuestLocal<rex::be<float>> x;
  rex::GuestLocal<rex::be<float>> y;
  RenderGetScreenOffset(work_, x.address(), y.address());
  EXPECT_EQ(static_cast<float>(*x), 12.0f);
  EXPECT_EQ(static_cast<float>(*y), 34.0f);
}

// The screen transition's task over the same renderer, covering with the custom type without a drawing, so that
// a frame draws only the screen-mode overlay and the indicator.
class TransitionIndicatorTest : public LoadingIndicatorTest {
 protected:
  void SetUp() override {
    LoadingIndicatorTest::SetUp();
    TaskSystemInit(16, 64);
    ScreenTransitionInit();
    Sticks(0, 0);
  }
  void TearDown() override {
    gLoader->head = 0u;
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    LoadingIndicatorTest::TearDown();
  }
  // The pictures of `frames` runs of the task, one for each run that drew.
  std::vector<Picture> Frames(int frames) {
    std::vector<Picture> drawn;
    for (int frame = 0; frame < frames; ++frame) {
      rex::GuestCall(gTransition->task->update, gTransition->task.address());
      Picture picture;
      for (const qvr1::testing::DrawnBatch& batch : TakeDrawnBatches()) picture.push_back(batch.vertices);
      if (!picture.empty()) drawn.push_back(picture);
    }
    return drawn;
  }
};

TEST_F(TransitionIndicatorTest, ItShowsFromThe180thCoveredFrameWithLoadsPending) {
  const Picture first = Draw(0), second = Draw(1);
  ASSERT_NE(first, second) << "the sweep turns from one frame to the next";
  TransitionStartCover(kTransitionCustom, 0, 0);
  qvr1::testing::DriveUntil([this] { Frames(1); }, [] { return gTransition->progress == 1.0f; }, "the cover");
  gLoader->head = 0x10000040u;  // a pending request (never read here)
  EXPECT_EQ(Frames(179), std::vector<Picture>{});
  EXPECT_EQ(Frames(2), (std::vector<Picture>{first, second})) << "counted from 0 at the 180th frame";
  gLoader->head = 0u;
  EXPECT_EQ(Frames(1), std::vector<Picture>{}) << "a frame without loads restarts the count";
  gLoader->head = 0x10000040u;
  EXPECT_EQ(Frames(180), std::vector<Picture>{first});
  TransitionStartUncover(kTransitionCustom, 0, 0);
  EXPECT_EQ(Frames(1), std::vector<Picture>{}) << "not fully covered";
}

}  // namespace
