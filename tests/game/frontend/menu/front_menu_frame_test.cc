/*
 * Drives the menu from load to release and checks what it leaves in shared state: the files asked
 * for, the arrangement and phase, the unlock mask, the images on its elements, and the tasks
 * started for each side. Some tests call FrontMenuLoad directly and read gFrontMenu at once; the
 * others go through LoadAndStart and RunToSelection, then step single frames. The inputs are
 * globals such as gGameState and the saved selection, so a test writes them before the load that
 * reads them. A loaded menu is released before the next load and at the end of its test.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_l/constants.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/save_record.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// The slots hold guest addresses, not host pointers, so each entry is compared with the address
// its function is registered under on the guest side.
TEST_F(FrontMenuTest, TheFlowsModuleTableNamesTheMenuEntries) {
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleFrontMenuLoad]}, rex::GuestAddressOfFunction<&FrontMenuLoad>());
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleFrontMenuStart]}, rex::GuestAddressOfFunction<&FrontMenuStart>());
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleFrontMenuRelease]}, rex::GuestAddressOfFunction<&FrontMenuRelease>());
  EXPECT_EQ(uint32_t{gSceneModules->slots[kModuleFrontMenuStateReset]},
            rex::GuestAddressOfFunction<&FrontMenuStateReset>());
}

TEST_F(FrontMenuTest, LoadAsksForItsFilesAndTheCompanionsAndSetsTheArrangement) {
  const struct {
    int32_t variant, parameter, screen_param;
    // Variant 2 gets arrangement 0 here even with screen parameter 1. Variants 3 and 4 take theirs
    // from the screen parameter: 0 gives 1, and the nonzero 1 and 5 give 2.
    uint8_t arrangement;
    std::vector<int32_t> files;
    // What the load leaves in screen L's scene_arg. Variants 2 and 3 pass their parameter on, so
    // 77 and 9 arrive unchanged, while variant 4 is handed 77 and the block must still read 0.
    int32_t stored_parameter;
  } cases[] = {
      {2, 77, 1, 0, {899, 898, 923, 922}, 77},    {4, 77, 0, 1, {899, 898, 549, 548}, 0},
      {4, 77, 5, 2, {899, 898, 549, 548}, 0},     {3, 0, 0, 1, {899, 898, 925, 924, 932}, 0},
      {3, 9, 1, 2, {899, 898, 925, 924, 932}, 9},
  };
  // The effect module's label sheet, pictures and mask come last.
  const std::vector<int32_t> effect_files = {903, 900, 902, 901};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "variant " << c.variant << " screen parameter " << c.screen_param);
    // The request list and screen L's block start empty for each row. Without that, the 77 stored
    // by the first row could still stand in scene_arg when the variant 4 rows expect 0, and the
    // file list would hold earlier loads too.
    requested_.clear();
    *gScreenLBlock = ScreenLBlock{};
    gGameState->screen_param = c.screen_param;
    FrontMenuLoad(c.variant, c.parameter);
    std::vector<int32_t> files = c.files;
    files.insert(files.end(), effect_files.begin(), effect_files.end());
    EXPECT_EQ(requested_, files);
    EXPECT_EQ(gFrontMenu->variant, c.variant);
    EXPECT_EQ(gFrontMenu->arrangement, c.arrangement);
    // Variant 2 has to pass through screen L's side choice first; the other variants begin in the
    // selection phase.
    EXPECT_EQ(gFrontMenu->phase, c.variant == 2 ? screen_l::kMenuPhaseSideChoice : kFrontMenuPhaseSelect);
    EXPECT_EQ(gScreenLBlock->scene_arg, c.stored_parameter);
    FrontMenuRelease();
    EXPECT_EQ(gFrontMenu->sheet_request, 0u) << "a release before the files are in closes their requests";
  }
}

// The test game data's files, handed out as the loader leaves them and prepared by this program's own
// preparers (the packages' images decoded by the texture workers), carry every variant to its selection with the grid,
// its screen's group and the effects built.
TEST_F(FrontMenuTest, EachVariantReachesTheSelectionOverTheTestGameDataFiles) {
  const std::vector<std::vector<uint8_t>> entries = TestArchiveEntries("us");
  ServeTestGameData(entries);
  // Screen I's stream queue asks after a channel the fixture does not run, and its step that loads the
  // transition models would reach the loader past the stand-in (the bracket screen's suite loads those).
  constexpr std::string_view kNoStreamChannels = "StreamRefreshStatus: there is no stream channel";
  steps_.stand_ins["SceneScreenCLoad"] = kSkip;
  // Screen I's items blend by their alpha once the carousel reads the pad: a locked size (the game state's highest
  // item is 0) shows at the dim alpha, which the alpha test would cut away.
  const auto expect_screen_i_items_blended = [this] {
    // The task word is tested for 0 before State looks at the record, because screen I's main task
    // may not exist yet in the first frames.
    const auto reads_the_pad = [] {
      const uint32_t task = (*gScreenITasks)[screen_i::kMainTask];
      return task != 0 && State(task) == rex::GuestAddressOfFunction<&ScreenIStateSelect>();
    };
    // The limit of 300 frames turns a carousel that never reaches its select state into a failed
    // assertion instead of an endless loop. That assertion returns from the lambda only, so the
    // calling test still goes on to RunToSelection.
    for (int32_t frame = 0; frame < 300 && !reads_the_pad(); ++frame) Frame();
    ASSERT_TRUE(reads_the_pad());
    for (int32_t item = 0; item < screen_i::kItems; ++item) {
      const SpriteSlot& slot = SpriteSlotAt(SpriteSlotOf(*gScreenIGroup, screen_i::kFirstItemElement + item, "test"));
      EXPECT_EQ(slot.object.draw_flags & kElementDrawStateMask, kElementDrawNoState) << "item " << item << " blends";
      EXPECT_EQ(slot.colour[3], item == 0 ? 1.0f : screen_i::kDim) << "item " << item;
    }
  };
  UnlockAll();
  for (const int32_t variant : {2, 3, 4}) {
    SCOPED_TRACE(::testing::Message() << "variant " << variant);
    // A capture for each variant keeps the messages of one pass out of the error check of the
    // next.
    LogCapture log;
    LoadAndStart(variant, variant == 2 ? kShowStoredChoice : 0);
    if (variant == 3) expect_screen_i_items_blended();
    ASSERT_TRUE(RunToSelection()) << ::testing::PrintToString(log.messages());
    EXPECT_EQ(ImageOf(front_menu::kFirstCellElement), front_menu::kFirstUnlockedImage);
    EXPECT_NE(variant == 3 ? *gScreenIGroup : gScreenLBlock->group, 0u) << "the variant's own screen";
    EXPECT_EQ(gFrontFx->ready, 1);
    EXPECT_NE(gFrontFx->mask_texture.object, 0u);
    EXPECT_EQ(log.ErrorsBut(kNoStreamChannels), std::vector<std::string>{});
    FrontMenuRelease();
  }
}

TEST_F(FrontMenuTest, UnlockMaskOnlyGrowsUntilTheReset) {
  Unlock({3});
  FrontMenuLoad(2, 0);
  FrontMenuRelease();
  // Taking fighter 3 away again before the second load shows that a load adds bits to the mask and
  // does not rebuild it. Bit 3 is 8 and bit 6 is 64, so the mask must read 72, where a rebuilt one
  // would read 64.
  gGameState->params_saved.fighters[3] = 0;
  Unlock({6});
  FrontMenuLoad(2, 0);
  EXPECT_EQ(gFrontMenu->unlock_mask, (1u << 3) | (1u << 6));
  EXPECT_EQ(gFrontMenu->unlock_shown, gFrontMenu->unlock_mask);
  FrontMenuRelease();

  // Set by hand so that the reset has something to clear. The reset also puts the saved selection
  // back to items 0 and 4, and the load that follows must pick up the 4 for side 1.
  gFrontMenu->use_saved_set[1] = 1;
  FrontMenuStateReset();
  EXPECT_EQ(gFrontMenu->unlock_mask, 0u);
  EXPECT_EQ(gFrontMenu->use_saved_set[1], 0);
  EXPECT_EQ((*gFrontMenuSavedSelection)[0], 0);
  EXPECT_EQ((*gFrontMenuSavedSelection)[1], 4);
  FrontMenuLoad(2, 0);
  EXPECT_EQ(gFrontMenu->current_item[1], 4) << "the load starts on the saved selection";
  FrontMenuRelease();
}

TEST_F(FrontMenuTest, BuildsTheGridUnderScreenLAndStartsBothSidesWhenHandedBack) {
  UnlockAll();
  gGameState->params_saved.fighters[5] = 0;  // position 4's item stays locked
  LoadAndStart(2, kShowStoredChoice);
  ASSERT_TRUE(RunToSelection());
  EXPECT_EQ(ImageOf(front_menu::kBackgroundElement), front_menu::kBackgroundImage);
  // Cell images are numbered by grid position, not by item: position 0 shows the first unlocked
  // image, and position 4, whose item 5 is locked, shows the fifth image of the locked run.
  EXPECT_EQ(ImageOf(front_menu::kFirstCellElement + 0), front_menu::kFirstUnlockedImage + 0);
  EXPECT_EQ(ImageOf(front_menu::kFirstCellElement + 4), front_menu::kFirstLockedImage + 4);
  EXPECT_EQ(ImageOf(front_menu::kRandomElement), front_menu::kRandomImage);
  EXPECT_EQ(ImageOf(front_menu::kDecorationElements[1]), front_menu::kDecorationImages[1]);
  EXPECT_EQ(gScreenLBlock->scene_arg, kShowStoredChoice);
  EXPECT_EQ(gGameState->variants[0], -1);
  EXPECT_EQ(gGameState->variants[1], -1);
  EXPECT_EQ(steps_.ArgumentsOf("DialogOpen")[0], StepValue{6});
  Frame();
  for (int32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(State(gFrontMenu->side_task[p]), rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>()) << p;
    EXPECT_EQ(Side(p).pad_index, p);
    EXPECT_EQ(Side(p).status, kFrontMenuStatusAvailable);
  }
  EXPECT_EQ(ImageOf(1), 2) << "side A's cursor, placed moving";
  EXPECT_EQ(ImageOf(2), 4) << "side B's cursor";

  // An item unlocked by a loaded player record during the selection changes its cell at once.
  gDialog->flags_b = 4u;
  // The record's mask counts items, so bit 5 is the one that opens position 4. The next frame has
  // to swap that cell to its unlocked image and take over the record's stage count of 7.
  rex::GuestPtr<SaveRecord>(DialogRecordAddress(1))->fighter_mask = 1u << 5;
  rex::GuestPtr<SaveRecord>(DialogRecordAddress(1))->stage_count = 7;
  Frame();
  EXPECT_EQ(ImageOf(front_menu::kFirstCellElement + 4), front_menu::kFirstUnlockedImage + 4);
  EXPECT_EQ(*gFrontMenuRecordByteMax, 7);
  FrontMenuRelease();
}

TEST_F(FrontMenuTest, SetUpStartsTheSidesEachArrangementNames) {
  const struct {
    // Written to controller_layout before the load. For variant 2 it decides who plays: 0 starts
    // both sides with a pad each, 1 and 3 start side A alone, and 2 starts side B alone.
    int32_t variant, screen_param, side_arrangement;
    // A side that takes no part has 0xFF as its pad index and an idle task, so both are checked
    // together.
    uint8_t a, b;  // padIndex of side tasks A and B
    uint32_t state_a, state_b;
  } cases[] = {
      {2, 0, 0, 0, 1, rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>(),
       rex::GuestAddressOfFunction<&FrontMenuInputTwoPad>()},
      {2, 0, 1, 0, 0xFF, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>(), kTaskIdle},
      {2, 0, 3, 0, 0xFF, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>(), kTaskIdle},
      {2, 0, 2, 0xFF, 1, kTaskIdle, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>()},
      {4, 0, 1, 0, 0xFF, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>(), kTaskIdle},
      {3, 1, 2, 0xFF, 1, kTaskIdle, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>()},
      // Variant 4 keeps the arrangement of its screen parameter whatever side choice is stored.
      {4, 0, 0, 0, 0xFF, rex::GuestAddressOfFunction<&FrontMenuInputOnePad>(), kTaskIdle},
  };
  UnlockAll();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "variant " << c.variant << " arrangement " << c.side_arrangement);
    gGameState->screen_param = c.screen_param;
    gGameState->controller_layout = c.side_arrangement;
    // The stored-choice argument goes to variant 2 alone, the variant whose sides follow the
    // stored layout; the others are started with 0.
    LoadAndStart(c.variant, c.variant == 2 ? kShowStoredChoice : 0);
    ASSERT_TRUE(RunToSelection());
    Frame();
    EXPECT_EQ(Side(0).pad_index, c.a);
    EXPECT_EQ(Side(1).pad_index, c.b);
    EXPECT_EQ(State(gFrontMenu->side_task[0]), c.state_a);
    EXPECT_EQ(State(gFrontMenu->side_task[1]), c.state_b);
    FrontMenuRelease();
    Frame();
  }
}

TEST_F(FrontMenuTest, ReleaseEndsEverythingOnceAndASecondReleaseDoesNothing) {
  UnlockAll();
  LoadAndStart(2, kShowStoredChoice);
  ASSERT_TRUE(RunToSelection());
  // Both addresses are copied before the release, which zeroes the fields that hold them. The pool
  // is then asked about the copies, and a size of 0 shows that the blocks were given back.
  const uint32_t image = gFrontMenu->image_data;
  const uint32_t sheet = gFrontMenu->sheet_data;
  ASSERT_NE(image, 0u);
  ASSERT_NE(sheet, 0u);
  FrontMenuRelease();
  EXPECT_EQ(gFrontMenu->image_data, 0u);
  EXPECT_EQ(gFrontMenu->sheet_data, 0u);
  EXPECT_EQ(gFrontMenu->group, 0u);
  EXPECT_EQ(gFrontMenu->menu_task, 0u);
  EXPECT_EQ(gFrontMenu->draw_task, 0u);
  for (const auto& task : gFrontMenu->side_task) EXPECT_EQ(task, 0u);
  for (const auto& task : gFrontMenu->cell_task) EXPECT_EQ(task, 0u);
  EXPECT_EQ(gScreenLBlock->task, 0u);
  EXPECT_EQ(PoolBlockSize(image), 0u);
  EXPECT_EQ(PoolBlockSize(sheet), 0u);
  Frame();
  FrontMenuRelease();
  // The closes are counted over both releases. One in total means the first release closed the
  // dialog and the second found nothing left to end.
  size_t closes = 0;
  for (const HeardStep& step : steps_.heard) closes += step.name == "DialogClose";
  EXPECT_EQ(closes, 1u);
}

}  // namespace
}  // namespace qvr1::testing
