/*
 * Checks the points where the menu passes something on: the pad from one side task to the other,
 * control back to screen L or to another scene through gSceneRequest, and the loaded files with
 * the choice to gBracketWork. Each test sets the saved selection or layout first, runs to the
 * selection and then taps buttons, with extra frames where a task acts on the result later.
 */
#include <gtest/gtest.h>

#include "game/frontend/menu/constants.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/signals/flow_words.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"

namespace qvr1::testing {
namespace {

TEST_F(FrontMenuTest, OnePadChoosesBothSidesAndYHandsThePadBack) {
  UnlockAll();
  gGameState->controller_layout = 1;  // screen L's arrangement: player 0 chooses side 0, then side 1
  (*gFrontMenuSavedSelection)[0] = 0;
  (*gFrontMenuSavedSelection)[1] = 4;
  LoadAndStart(2, kShowStoredChoice);
  ASSERT_TRUE(RunToSelection());
  Frame();
  // Two presses of A finish a side. With one pad, side task A then goes idle and side task B
  // carries on with the same player's pad.
  Tap(0, kA);
  Tap(0, kA);
  Frame();
  EXPECT_EQ(State(gFrontMenu->side_task[0]), kTaskIdle);
  EXPECT_EQ(State(gFrontMenu->side_task[1]), rex::GuestAddressOfFunction<&FrontMenuInputOnePadSecond>());
  EXPECT_EQ(Side(1).pad_index, 0) << "side task B takes player 0's pad";
  EXPECT_EQ(Side(1).slot, 1);
  EXPECT_EQ(Side(1).side, 1);
  EXPECT_EQ(Side(0).side, kFrontMenuSideInactive);

  Tap(0, kY);
  Frame();
  EXPECT_EQ(State(gFrontMenu->side_task[1]), kTaskIdle);
  EXPECT_EQ(State(gFrontMenu->side_task[0]), rex::GuestAddressOfFunction<&FrontMenuInputOnePad>());
  EXPECT_EQ(Side(0).slot, 0);
  EXPECT_EQ(Side(0).side, 0);

  // After Y, side 0 has to be confirmed again from the start, so it takes two pairs of presses to
  // reach the outro. The fighters stored are items 0 and 4, not grid positions.
  Tap(0, kA);
  Tap(0, kA);
  Frame();
  Tap(0, kA);
  Tap(0, kA);
  for (int32_t frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(State(gFrontMenu->menu_task), rex::GuestAddressOfFunction<&FrontMenuOutroStart>());
  EXPECT_EQ(gGameState->fighters[0], 0);
  EXPECT_EQ(gGameState->fighters[1], 4);
  FrontMenuRelease();
}

TEST_F(FrontMenuTest, YReturnsToScreenLKeepingTheItemsAndTheSets) {
  UnlockAll();
  (*gFrontMenuSavedSelection)[0] = 3;
  (*gFrontMenuSavedSelection)[1] = 4;
  gFrontMenu->use_saved_set[1] = 1;
  LoadAndStart(2, kShowStoredChoice);
  ASSERT_TRUE(RunToSelection());
  Frame();
  Tap(0, 0, PadBtnRight);
  for (int32_t frame = 0; frame < 6; ++frame) Frame();
  // Read after the slide has had time to end, so that later checks compare with the item the
  // cursor really reached.
  const uint8_t item = gFrontMenu->current_item[0];
  Tap(1, kY);
  EXPECT_EQ(ImageOf(1), -1) << "the cursors are gone";
  EXPECT_EQ(ImageOf(8), 119) << "side B's saved set panel, still";
  EXPECT_EQ(gFrontMenu->current_item[0], item);
  EXPECT_EQ(gFrontMenu->use_saved_set[1], 1);
  // Screen L takes the side choice again; once it is confirmed the set-up runs again on the same items.
  Connect({0, 1});
  ASSERT_TRUE(RunToSideChoice());
  Tap(0, kA);
  ASSERT_TRUE(RunToSelection());
  EXPECT_EQ(gFrontMenu->current_item[0], item);
  EXPECT_EQ(Side(0).position, front_menu::kItemToPos[item]);
  FrontMenuRelease();
}

TEST_F(FrontMenuTest, VariantFoursFirstSideLeavesTheMenuWithY) {
  UnlockAll();
  gGameState->controller_layout = 1;
  LoadAndStart(4, 0);
  ASSERT_TRUE(RunToSelection());
  Frame();
  *gSceneRequest = -1;
  // The request word was set to -1 just before, so the 5 can only come from this press. Variant 2
  // goes back to screen L on Y instead.
  Tap(0, kY);
  EXPECT_EQ(*gSceneRequest, 5);
  EXPECT_EQ(State(gFrontMenu->side_task[0]), kTaskIdle);
  const Steps names = steps_.Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "FrontResourceSetRelease"), names.end());
  FrontMenuRelease();
}

TEST_F(FrontMenuTest, VariantThreeHandsItsFilesAndTheChoiceToSceneScreenC) {
  UnlockAll();
  gGameState->screen_param = 1;  // the chooser is side 1
  *gScreenISelection = 2;        // screen I's choice, written to the game state's +8, gives the size
  gGameState->short_list_highest = 2;
  (*gFrontMenuSavedSelection)[1] = 6;
  *gBracketWork = BracketWork{};
  LoadAndStart(3, 0);
  ASSERT_TRUE(RunToSelection());
  Frame();
  const uint32_t image = gFrontMenu->image_data;
  const uint32_t sheet = gFrontMenu->sheet_data;
  *gSceneRequest = -1;
  // X comes from player 2 and A from player 1, yet both act on side 1.
  Tap(2, PadBtnLeftFace);
  Tap(1, kA);
  Frame();
  Frame();
  EXPECT_EQ(gBracketWork->player_character, 6);
  EXPECT_EQ(gBracketWork->player_option_a, 1) << "X gives variant 1";
  EXPECT_EQ(gBracketWork->player_option_b, 0);
  EXPECT_EQ(gBracketWork->size_index, 2);
  EXPECT_EQ(gBracketWork->player_set.skill_count, gSkillSelection->player[1].skill_count);
  EXPECT_EQ(gBracketWork->bracket_data, image);
  EXPECT_EQ(gBracketWork->bracket_sheet, sheet);
  EXPECT_EQ(*gSceneRequest, 16);
  EXPECT_EQ(State(gFrontMenu->side_task[1]), kTaskIdle);
  FrontMenuRelease();
  // Here the release must leave both blocks allocated, because gBracketWork now refers to them.
  // Nothing else in the test gives them back, so it frees them itself.
  EXPECT_NE(PoolBlockSize(image), 0u) << "the handed-over files outlive the menu";
  EXPECT_NE(PoolBlockSize(sheet), 0u);
  PoolFree(image);
  PoolFree(sheet);
}

}  // namespace
}  // namespace qvr1::testing
