/*
 * Drives the front-end menu with pad taps and whole frames, and checks how two sides settle an
 * item, a variant and a skill set. Unlock bytes, saved sets and the saved selection are written
 * first, then the menu is started and the buttons follow. A side confirms twice, first the item
 * with its variant, then the set. Results are read from gGameState and gSkillSelection, and
 * progress from the update function each task holds. The random pick and the outro are entered
 * directly, with the side tasks held idle so that they do not interfere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/battle/state/character_table.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/scene/flow/services/random_bits.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"

namespace qvr1::testing {
namespace {

class FrontMenuChoiceTest : public FrontMenuTest {
 protected:
  // The menu in variant 2 with both sides choosing (arrangement 0), side A on `item_a`, B on `item_b`.
  void StartTwoSides(uint8_t item_a, uint8_t item_b) {
    (*gFrontMenuSavedSelection)[0] = item_a;
    (*gFrontMenuSavedSelection)[1] = item_b;
    LoadAndStart(2, kShowStoredChoice);
    // RunToSelection stops after the first frame that leaves the menu task in FrontMenuRun.
    ASSERT_TRUE(RunToSelection());
    // One more frame runs the tasks in that state before a test presses anything.
    Frame();
  }
  // The default set is the item's own row in the character table; source 0 marks it, where a saved
  // set gives 1.
  static void ExpectDefaultSet(int32_t side, int32_t item) {
    const CharacterRow& row = *CharacterRowOf(item);
    const SkillSelection& set = gSkillSelection->player[side];
    EXPECT_EQ(set.skill_count, row.skill_count);
    for (int32_t i = 0; i < kSkillSlots; ++i) EXPECT_EQ(set.skill_ids[i], row.skill_ids[i]) << i;
    EXPECT_EQ(gGameState->side_set_source[side], 0);
  }
  static void SavedSet(int32_t record, int32_t item, std::array<int16_t, kSkillSlots> values) {
    // A set takes 14 bytes, seven 2-byte values, starting 196 bytes into the record. kSetIndex
    // turns the item into its row, so row 2 would start at 196 + 28 = 224.
    const uint32_t at = DialogRecordAddress(record) + 196 + 14 * static_cast<uint32_t>(front_menu::kSetIndex[item]);
    for (int32_t i = 0; i < kSkillSlots; ++i) rex::Store<int16_t>(at + 2 * static_cast<uint32_t>(i), values[i]);
  }
};

TEST_F(FrontMenuChoiceTest, TheButtonGivesTheVariantUnlessTheOtherSideHasTheSameItem) {
  UnlockAll();
  const struct {
    uint8_t item_a;
    uint16_t button_a;
    uint8_t item_b;
    uint32_t player_b;  // the merged pads of players 1-3: the first confirming one becomes player 1's
    uint16_t button_b;
    int32_t variant_a, variant_b;
  } cases[] = {
      {0, kA, 4, 1, kB, 0, 1}, {0, kX, 4, 2, kA, 1, 0}, {0, kA, 0, 3, kA, 0, 1},
      {0, kB, 0, 1, kB, 1, 0}, {6, kA, 6, 1, kX, 0, 1},
  };
  // In the third case both sides are on item 0 and press A: side A gets variant 0, so side B is
  // moved to 1. In the fourth both press B: side A gets 1 and side B falls to 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "items " << int{c.item_a} << ", " << int{c.item_b});
    // Side B's confirmation rewrites the map, so every case has to start again from each player on
    // its own pad.
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    StartTwoSides(c.item_a, c.item_b);
    Tap(0, c.button_a);
    EXPECT_EQ(State(gFrontMenu->side_task[0]), rex::GuestAddressOfFunction<&FrontMenuSetChoice>());
    EXPECT_EQ(ImageOf(front_menu::kMarkElement), 130) << "side A's confirmation mark";
    // The first tap fixed item and variant; this one accepts the set on offer, which is the
    // default because nothing toggled it.
    Tap(0, kA);
    EXPECT_EQ(gGameState->fighters[0], c.item_a);
    EXPECT_EQ(gGameState->variants[0], c.variant_a);
    ExpectDefaultSet(0, c.item_a);
    Tap(c.player_b, c.button_b);
    EXPECT_EQ(gPadBlock->player_map[1], static_cast<int32_t>(c.player_b)) << "the confirming pad is player 1's";
    // Tap goes through the player map, so player 1 now presses the pad that confirmed. With
    // player_b 2, both taps land on pad record 2.
    Tap(1, kA);
    EXPECT_EQ(gGameState->fighters[1], c.item_b);
    EXPECT_EQ(gGameState->variants[1], c.variant_b);
    ExpectDefaultSet(1, c.item_b);
    EXPECT_EQ((*gFrontMenuSavedSelection)[0], c.item_a);
    EXPECT_EQ((*gFrontMenuSavedSelection)[1], c.item_b);
    // Side B leaves its choice, sees both sides done, and the menu task starts the outro.
    for (int32_t frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(State(gFrontMenu->menu_task), rex::GuestAddressOfFunction<&FrontMenuOutroStart>())
        << "both sides done: the outro starts";
    // Each case loads the menu anew, so the current one is released before the next pass.
    FrontMenuRelease();
    Frame();
  }
}

TEST_F(FrontMenuChoiceTest, YUndoesAChoiceWhileTheOtherSideKeepsChoosing) {
  UnlockAll();
  StartTwoSides(0, 4);
  Tap(0, kA);
  Tap(0, kA);
  Frame();
  EXPECT_EQ(State(gFrontMenu->side_task[0]), rex::GuestAddressOfFunction<&FrontMenuWaitOtherSide>());
  EXPECT_EQ(gGameState->variants[0], 0);
  Tap(0, kY);
  // -1 marks a side without a variant, so the choice is really withdrawn and not just the task's
  // state set back.
  EXPECT_EQ(gGameState->variants[0], -1);
  EXPECT_EQ(State(gFrontMenu->side_task[0]), rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>());
  EXPECT_EQ(State(gFrontMenu->side_task[1]), rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>());
  FrontMenuRelease();
}

TEST_F(FrontMenuChoiceTest, TheSavedSetIsTakenUpToItsFirstEmptyValue) {
  UnlockAll();
  // The 0 in the third place ends the set: 12 and 40 count, and the 7s behind it must not reach
  // the selection.
  SavedSet(0, 3, {12, 40, 0, 7, 7, 7, 7});
  // A leading 0 makes this set empty, whatever follows it.
  SavedSet(1, 5, {0, 9, 9, 9, 9, 9, 9});
  StartTwoSides(3, 5);
  EXPECT_EQ(FrontMenuSavedSetCount(0, 3), 2);
  Tap(0, kA);
  // Directions are read from the pad's repeat field, so nothing is passed as pressed.
  Tap(0, 0, PadBtnUp);
  EXPECT_EQ(gFrontMenu->use_saved_set[0], 1);
  EXPECT_EQ(ImageOf(front_menu::kSetElementA), 101);
  Tap(0, kA);
  const SkillSelection& a = gSkillSelection->player[0];
  EXPECT_EQ(a.skill_count, 2);
  const std::array<int16_t, kSkillSlots> expected_a = {12, 40, 0, 0, 0, 0, 0};
  for (int32_t i = 0; i < kSkillSlots; ++i) EXPECT_EQ(a.skill_ids[i], expected_a[i]) << i;
  EXPECT_EQ(gGameState->side_set_source[0], 1);

  // A record without a saved set for the item still toggles; the fill gives nothing.
  Tap(1, kA);
  Tap(1, 0, PadBtnDown);
  Tap(1, kA);
  EXPECT_EQ(gSkillSelection->player[1].skill_count, 0);
  for (int32_t i = 0; i < kSkillSlots; ++i) EXPECT_EQ(gSkillSelection->player[1].skill_ids[i], 0) << i;
  // The source stays 1 with a count of 0: an empty saved set is not replaced by the default one.
  EXPECT_EQ(gGameState->side_set_source[1], 1);
  FrontMenuRelease();
}

TEST_F(FrontMenuChoiceTest, ALockedCellRefusesAndTheFormCellOpensItsChoice) {
  UnlockAll();
  // These bytes are cleared after UnlockAll, which would set them again, and before the menu
  // starts.
  gGameState->params_saved.fighters[3] = 0;  // position 1
  gGameState->params_saved.fighters[24] = 0;
  StartTwoSides(3, 1);
  Tap(0, kA);
  EXPECT_EQ(State(gFrontMenu->side_task[0]), rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>());
  EXPECT_EQ(LastSound(), 6) << "the locked sound";

  // Side B on the form cell: items 1 and 2 are offered, 24 (locked) is not; Down from 1 gives 2.
  Tap(1, kA);
  Frame();
  EXPECT_EQ(State(gFrontMenu->side_task[1]), rex::GuestAddressOfFunction<&FrontMenuFormChoice>());
  EXPECT_EQ(ImageOf(37 + 1), 19);
  EXPECT_EQ(ImageOf(39 + 1), 25);
  // -1 means that the element's slot is empty, so the locked form is not drawn at all.
  EXPECT_EQ(ImageOf(41 + 1), -1);
  Tap(1, 0, PadBtnDown);
  EXPECT_EQ(gFrontMenu->current_item[1], 2);
  // With 24 locked the list is only 1 and 2, so Down from 2 wraps to 1, and the Up below wraps
  // back to 2, the item then chosen.
  Tap(1, 0, PadBtnDown);
  EXPECT_EQ(gFrontMenu->current_item[1], 1);
  Tap(1, 0, PadBtnUp);
  Tap(1, kB);
  EXPECT_EQ(ImageOf(39 + 1), 27) << "the options are still once chosen";
  EXPECT_EQ(gGameState->fighters[1], 2);
  EXPECT_EQ(gGameState->variants[1], 1);
  EXPECT_EQ(State(gFrontMenu->side_task[1]), rex::GuestAddressOfFunction<&FrontMenuSetChoice>());
  FrontMenuRelease();
}

TEST_F(FrontMenuChoiceTest, TheRandomPickIsUniformOverItsUnlockedPool) {
  UnlockAll();
  StartTwoSides(0, 4);
  const uint32_t task = gFrontMenu->side_task[0];
  FrontMenuSideWorkOf(task).next_state = kTaskIdle;  // the side stays put between the picks
  *gRandomSeed = 0x1234567u;
  // The seed is fixed, so the same picks come out on every run and the statistical check cannot
  // fail by chance now and then.
  std::array<int32_t, front_menu::kItems> counts{};
  constexpr int32_t kPicks = 10000;
  for (int32_t i = 0; i < kPicks; ++i) {
    FrontMenuRandomPick(task);
    const int32_t item = gGameState->fighters[0];
    ASSERT_GE(item, 0);
    ASSERT_LT(item, front_menu::kItems);
    ++counts[static_cast<size_t>(item)];
    const int32_t variant = gGameState->variants[0];
    ASSERT_TRUE(variant == 0 || variant == 1);
    if (i % 20 == 19) Frame();  // the cursor's replaced elements end
  }
  EXPECT_EQ(counts[22], 0);
  EXPECT_EQ(counts[23], 0);
  // 23 items can be picked, so each is expected about 434.8 times. A count of 460 would add about
  // 25.2 * 25.2 / 434.8 = 1.46 to the sum.
  const double expected = kPicks / 23.0;
  double chi2 = 0.0;
  for (int32_t item = 0; item < front_menu::kItems; ++item) {
    if (item == 22 || item == 23) continue;
    const double d = counts[static_cast<size_t>(item)] - expected;
    chi2 += d * d / expected;
  }
  EXPECT_LT(chi2, 48.3) << "22 degrees of freedom at p = 0.001";
  EXPECT_EQ(gFrontMenu->current_item[0], 0) << "the pick leaves the cursor's item alone";
  // The saved selection keeps the random cell itself, not the item that was drawn.
  EXPECT_EQ((*gFrontMenuSavedSelection)[0], front_menu::kRandomItem);

  // Only locked items in the pool: nothing is taken, the side chooses again.
  gFrontMenu->unlock_mask = 0xFFFFFFFFu & ~0x013FFFFFu;
  // 99 is no item, so finding it unchanged shows that the pick wrote nothing.
  gGameState->fighters[0] = 99;
  FrontMenuSideWorkOf(task).return_state = rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>();
  FrontMenuRandomPick(task);
  EXPECT_EQ(gGameState->fighters[0], 99);
  EXPECT_EQ(State(task), rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>());
  FrontMenuRelease();
}

TEST_F(FrontMenuChoiceTest, TheOutroShrinksEveryCellInARandomOrderAndReleasesTheMenu) {
  UnlockAll();
  StartTwoSides(0, 0);
  gGameState->fighters[0] = gGameState->fighters[1] = 7;
  gGameState->variants[0] = gGameState->variants[1] = 1;
  // Idle side tasks leave the prepared choices alone; only the menu task moves on from here.
  FrontMenuInstall(gFrontMenu->side_task[0], kTaskIdle);
  FrontMenuInstall(gFrontMenu->side_task[1], kTaskIdle);
  FrontMenuInstall(gFrontMenu->menu_task, rex::GuestAddressOfFunction<&FrontMenuBothChosen>());
  const uint32_t menu_task = gFrontMenu->menu_task;
  Frame();
  EXPECT_EQ(gGameState->variants[0], 0) << "the same item and variant: the sides are told apart";
  EXPECT_EQ(gGameState->variants[1], 1);
  for (int32_t i = 0; i < 10; ++i) Frame();
  ASSERT_EQ(State(menu_task), rex::GuestAddressOfFunction<&FrontMenuOutroShrink>());
  // The shrink order is 24 bytes in the task's work area at offset 52. Sorted, it must read 0 to
  // 23, so each cell comes up exactly once.
  std::vector<int32_t> order(rex::GuestPtr<uint8_t>(menu_task + 52), rex::GuestPtr<uint8_t>(menu_task + 52) + 24);
  std::vector<int32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
  for (int32_t i = 0; i < 96 + 10; ++i) Frame();
  EXPECT_EQ(State(menu_task), rex::GuestAddressOfFunction<&FrontMenuAwaitResourceSet>());
  for (const auto& cell : gFrontMenu->cell_task) EXPECT_EQ(cell, 0u);
  const Steps names = steps_.Names();
  // The fixture skips this step but still records its name, which is the evidence that the outro
  // asked for the screen.
  EXPECT_NE(std::find(names.begin(), names.end(), "ResourceSetScreenStart"), names.end());
  gGameState->controller_layout = 0;
  // With that screen skipped, nothing else here reports it finished; the menu task waits for this
  // flag before it goes on.
  gFrontResourceSet->done_flag = 1;
  Frame();
  EXPECT_EQ(gFrontResourceSet->menu_choice, gFrontMenu->arrangement);
  EXPECT_EQ(ImageOf(front_menu::kBackgroundElement), 15);
  for (int32_t i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(gFrontMenu->phase, kFrontMenuPhaseReleased);
  EXPECT_EQ(gFrontMenu->group, 0u);
  // Steps heard during the outro are dropped, so the list below holds only what FrontMenuRelease
  // itself calls.
  steps_.heard.clear();
  FrontMenuRelease();
  EXPECT_EQ(steps_.Names(), Steps{"FrontResourceSetRelease"}) << "after the outro only the resource set is left";
  // The flag raised by hand is put back so that it does not outlast this test.
  gFrontResourceSet->done_flag = 0;
}

}  // namespace
}  // namespace qvr1::testing
