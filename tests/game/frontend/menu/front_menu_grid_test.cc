/*
 * Checks cursor movement on the grid at two levels. FrontMenuCellStep is first called alone with a
 * position and a pad repeat; then the running menu is given presses, and the side tasks and cell
 * tasks are followed through their states. Positions and items are separate numberings: the saved
 * selection holds items, the cell tasks are indexed by position. The steps within a case build on
 * one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/frontend/menu/front_menu_fixture.h"

namespace qvr1::testing {
namespace {

TEST(FrontMenuGridTest, MovesFollowTheTableAndTheRandomCellRemembersWhereItWasEntered) {
  struct Step {
    uint16_t repeat;
    uint8_t position;
    // 0 means no move, as for Start. 2 is a step onto a neighbouring cell and 1 a jump: in the
    // menu test below, 0 to 1 slides while 0 to 8 does not.
    int32_t result;
  };
  const struct {
    uint8_t start;
    // Position 21 is the random cell, and its exits depend on where it was entered. From 12, Right
    // leads on to 13 and Left back to 12; from 18, Right leads on to 19.
    std::vector<Step> steps;
  } cases[] = {
      {0, {{kRight, 1, 2}, {kLeft, 0, 2}, {kLeft, 8, 1}, {kRight, 0, 1}}},
      {0, {{kUp, 9, 1}, {kDown, 0, 1}, {kDown, 9, 2}}},
      {12, {{kRight, 21, 1}, {kRight, 13, 1}}},
      {12, {{kRight, 21, 1}, {kLeft, 12, 1}}},
      {18, {{kRight, 21, 1}, {kRight, 19, 1}}},
      {19, {{kLeft, 21, 1}, {kLeft, 18, 1}}},
      {4, {{kUp, 21, 1}, {kLeft, 18, 1}}},
      {4, {{kDown, 21, 1}, {kDown, 4, 1}, {kUp, 21, 1}, {kRight, 19, 1}}},
      {2, {{kUp, 17, 1}, {kDown, 2, 1}, {kDown, 11, 2}, {kDown, 17, 2}}},
      {20, {{kRight, 17, 1}, {kLeft, 20, 1}}},
      // Right is taken before Left, Left before Up, Up before Down.
      {0, {{static_cast<uint16_t>(kRight | kLeft), 1, 2}, {static_cast<uint16_t>(kUp | kDown), 10, 1}}},
      {5, {{PadBtnStart, 5, 0}}},
  };
  for (const auto& c : cases) {
    uint8_t position = c.start;
    uint8_t prev = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "from " << int{c.start} << ", step " << i);
      // The call overwrites position, so the old value is kept to compare with prev.
      const uint8_t before = position;
      EXPECT_EQ(FrontMenuCellStep(position, prev, c.steps[i].repeat), c.steps[i].result);
      EXPECT_EQ(position, c.steps[i].position);
      // prev is compared only after a real move, and not for Up from position 4, which enters the
      // random cell but leaves it to the left towards 18.
      if (c.steps[i].result != 0 && !(before == 4 && c.steps[i].repeat == kUp)) {
        EXPECT_EQ(prev, before);
      }
    }
  }
}

TEST_F(FrontMenuTest, EachSideMovesWithItsOwnPadsAndSlidesBetweenAdjacentCells) {
  UnlockAll();
  (*gFrontMenuSavedSelection)[0] = 0;  // position 0
  (*gFrontMenuSavedSelection)[1] = 4;  // position 2
  LoadAndStart(2, kShowStoredChoice);
  ASSERT_TRUE(RunToSelection());
  Frame();
  // The rows run on one menu, each starting where the last left that side. Side 0 goes 0, 1, 0, 8,
  // 16, 8 and side 1 goes 2, 11, 2, 3. Player 0 moves side 0, while players 1, 2 and 3 all move
  // side 1.
  const struct {
    uint32_t player;
    uint16_t repeat;
    int32_t side;
    uint8_t position, item;
    bool slides;
  } cases[] = {
      {0, kRight, 0, 1, 3, true}, {0, kLeft, 0, 0, 0, true},  {0, kLeft, 0, 8, 9, false},  {3, kDown, 1, 11, 12, true},
      {2, kUp, 1, 2, 4, true},    {1, kRight, 1, 3, 1, true}, {0, kDown, 0, 16, 17, true}, {0, kDown, 0, 8, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "player " << c.player << " repeat " << c.repeat);
    const FrontMenuSideWork other_before = Side(1 - c.side);
    Press(c.player, 0, c.repeat);
    Frame();
    Release();
    EXPECT_EQ(Side(c.side).position, c.position);
    EXPECT_EQ(gFrontMenu->current_item[c.side], c.item);
    EXPECT_EQ(Side(1 - c.side).position, other_before.position) << "the other side stays";
    const uint32_t sliding = rex::GuestAddressOfFunction<&FrontMenuCursorSlide>();
    EXPECT_EQ(State(gFrontMenu->side_task[c.side]) == sliding, c.slides);
    // A slide must end within 8 frames and give the side back to its input state; a jump skips
    // this loop.
    for (int32_t frame = 0; frame < 8 && State(gFrontMenu->side_task[c.side]) == sliding; ++frame) Frame();
    EXPECT_EQ(State(gFrontMenu->side_task[c.side]), rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>());
    const FrontMenuCellWork& cell = FrontMenuCellWorkOf(gFrontMenu->cell_task[c.position]);
    EXPECT_EQ(State(gFrontMenu->cell_task[c.position]), rex::GuestAddressOfFunction<&FrontMenuCellHighlight>());
    EXPECT_EQ(cell.position, c.position);
  }
  // A move plays the cursor sound.
  EXPECT_EQ(LastSound(), 2);
  FrontMenuRelease();
}

TEST_F(FrontMenuTest, ACellKeepsItsHighlightWhileTheOtherCursorStaysAndWobblesBackToRest) {
  UnlockAll();
  (*gFrontMenuSavedSelection)[0] = 3;  // position 1
  (*gFrontMenuSavedSelection)[1] = 3;
  LoadAndStart(2, kShowStoredChoice);
  ASSERT_TRUE(RunToSelection());
  Frame();
  // Both cursors start on this cell, so it may let go only when the second one leaves.
  const uint32_t cell = gFrontMenu->cell_task[1];
  Press(0, 0, kRight);
  Frame();
  Release();
  EXPECT_EQ(State(cell), rex::GuestAddressOfFunction<&FrontMenuCellHighlight>()) << "side B is still on it";
  Press(1, 0, kRight);
  Frame();
  Release();
  EXPECT_EQ(State(cell), rex::GuestAddressOfFunction<&FrontMenuCellRelease>());
  int32_t frames = 1;  // the cell ran its first wobble frame after the side task, in the same frame
  while (State(cell) == rex::GuestAddressOfFunction<&FrontMenuCellRelease>() && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 30) << "the wobble lasts 30 frames";
  Frame();
  EXPECT_EQ(State(cell), kTaskIdle) << "the rest state runs once";
  FrontMenuRelease();
}

}  // namespace
}  // namespace qvr1::testing
