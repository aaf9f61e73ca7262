// Sub-screen E's purchase over the real system dialog and save layer (the
// content in a temporary folder): a purchase asks with no under the cursor;
// declined it leaves the record alone; accepted it saves a copy with the
// price taken, the skill counted up to its cap and the prize bytes written;
// outcomes -1, 2 and 3 drop the copy, any other commits it, and only a saved
// purchase goes on to the card; a copy that does not unseal, or no pool
// block, leaves the live record alone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_buy.h"
#include "game/frontend/hub/shop/shop_card.h"
#include "game/frontend/hub/shop/shop_menu.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/skill_draw.h"
#include "game/render/resources/pool.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/hub/hub_save_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// Runs a purchase through the state functions of one main task. Buy puts the task into the confirm
// state, presses A and steps whole frames until the save state is left; the task's update function
// then tells which way the purchase went. Until the commit the changes live in a copy in
// pool_block, so the tests compare the live record's bytes with those from before. The last test
// goes on through the card's states by calling them directly with ShopRun.
constexpr int32_t kBought = 7;

class ShopSaveTest : public qvr1::testing::HubSaveTest {
 protected:
  void SetUp() override {
    HubSaveTest::SetUp();
    *gSkillTable = table_.address();
    Skill(kBought).count_cap = 3;
    SaveRecord& r = Record();
    r.points = 5000;
    // Owned once with a cap of 3, so one purchase makes it 2 and leaves it below the cap. The
    // price of 2000 takes the points from 5000 to 3000.
    r.params_progress[kBought] = 1;
    ScreenEGlobals->mode = 0;
    ScreenEGlobals->draws[0] = kBought;
    ScreenEGlobals->prices[0] = 2000;
    main_ = TaskCreateNamed(SaveState<&StubNoOp>(), 0, shop::kMainPriority, shop::kGroupBits, shop::kClassBits,
                            shop::kMainName);
  }
  void TearDown() override {
    // The screen is released first, while the skill table and the player's record can still be
    // reached; their addresses are cleared afterwards.
    ScreenERelease();
    *gSkillTable = 0u;
    (*HubPlayerRecords)[1] = 0u;
    HubSaveTest::TearDown();
  }
  SkillRecord& Skill(int32_t s) { return rex::GuestPtr<SkillRecord>(table_.address())[s]; }
  SaveRecord& Record() { return *rex::GuestPtr<SaveRecord>(record_.address()); }
  TaskRecord& Main() const { return *rex::GuestPtr<TaskRecord>(main_); }
  // The choice shown; then A on `choice` (0 yes); the dialog's outcome forced to `outcome` when not 0.
  void Buy(int32_t choice, int32_t outcome) {
    // The state is set by hand, so a test need not come through the menu, and a second Buy can
    // follow on the same task.
    Main().update = SaveState<&ScreenEStateBuyConfirm>();
    ScreenEGlobals->confirm_choice = choice;
    gPadBlock->records[PadGetPort(0)].pressed = PadBtnBottom;
    ScreenEStateBuyConfirm(main_);
    // The press lasts for the one confirm call, so the dialog's frames do not start with A already
    // pressed.
    gPadBlock->records[PadGetPort(0)].pressed = 0;
    // After a no, or when no copy could be made, the task is not in the save state and the loop
    // runs no frame.
    for (int frame = 0; frame < 400 && Main().update == SaveState<&ScreenEStateBuySave>(); ++frame) {
      // Written again before each frame, so the save state finds the wanted outcome even if the
      // dialog has changed it.
      if (outcome != 0) gDialog->outcome = outcome;
      Frame();
    }
  }

  qvr1::testing::GuestBuffer table_{kSkillTableEntries * sizeof(SkillRecord)};
  uint32_t main_ = 0;
};

TEST_F(ShopSaveTest, OutcomesCommitOrDropThePurchaseAndOnlyASavedOneGoesOnToTheCard) {
  const std::vector<uint8_t> before = RecordBytes();
  struct Case {
    int32_t outcome;  // 0: the dialog runs to its own end
    bool committed;
  };
  // Outcome 4 is there to show that committing is the default and not tied to one value.
  for (const Case& c : {Case{0, true}, Case{2, false}, Case{3, false}, Case{-1, false}, Case{4, true}}) {
    SCOPED_TRACE(c.outcome);
    // Each case needs the first record again: after one commit the points are 3000, and a second
    // would leave 1000. The row's skill and price are not set again, so they must outlast
    // ScreenERelease.
    std::memcpy(rex::GuestPtr<uint8_t>(record_.address()), before.data(), kSaveRecordSize);
    Buy(0, c.outcome);
    EXPECT_EQ(gDialog->kind, kDialogNone);
    EXPECT_EQ(ScreenEGlobals->pool_block, 0u);
    if (c.committed) {
      EXPECT_EQ(Record().points, 3000) << "the price is taken";
      EXPECT_EQ(Record().params_progress[kBought], 2);
      EXPECT_EQ(Main().update, SaveState<&ScreenEStateCardTurn>());
    } else {
      EXPECT_EQ(RecordBytes(), before);
      EXPECT_EQ(Main().update, SaveState<&ScreenEStateMenuReturn>());
    }
    ScreenERelease();
  }
}

TEST_F(ShopSaveTest, NoUnderTheCursorDeclinesAndTheRecordStaysAsItWas) {
  const std::vector<uint8_t> before = RecordBytes();
  Buy(1, 0);
  EXPECT_EQ(gDialog->kind, kDialogNone) << "no dialog";
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(Main().update, SaveState<&ScreenEStateMenuReturn>());
}

TEST_F(ShopSaveTest, ThePrizesWriteTheirBytesAndACountStaysAtItsCap) {
  struct Case {
    int32_t skill;
    uint8_t owned;
    int8_t stage, taken;
    uint8_t count;
  };
  for (const Case& c :
       {Case{258, 0, 0, 1, 1}, Case{260, 0, 1, 0, 1}, Case{261, 0, 2, 0, 1}, Case{kBought, 3, 0, 0, 3}}) {
    SCOPED_TRACE(c.skill);
    // SetUp gave a cap to kBought alone, so the prize skills get theirs here.
    Skill(c.skill).count_cap = 3;
    Record().params_progress[c.skill] = c.owned;
    // Both bytes are cleared because the case before may have set them: 258 leaves ring_extra_item
    // at 1, while 260 expects 0.
    Record().short_list_highest = 0;
    Record().ring_extra_item = 0;
    ScreenEGlobals->draws[0] = c.skill;
    Buy(0, 1);
    EXPECT_EQ(Record().short_list_highest, c.stage);
    EXPECT_EQ(Record().ring_extra_item, c.taken);
    EXPECT_EQ(Record().params_progress[c.skill], c.count);
    ScreenERelease();
  }
}

TEST_F(ShopSaveTest, AFailedUnsealOrNoPoolBlockKeepsTheLiveRecord) {
  qvr1::testing::LogCapture log;
  const std::vector<uint8_t> before = RecordBytes();
  // Confirmed by hand instead of through Buy, since the test must reach the copy after it is made
  // and before the save state uses it.
  Main().update = SaveState<&ScreenEStateBuyConfirm>();
  ScreenEGlobals->confirm_choice = 0;
  gPadBlock->records[PadGetPort(0)].pressed = PadBtnBottom;
  ScreenEStateBuyConfirm(main_);
  gPadBlock->records[PadGetPort(0)].pressed = 0;
  // Must stop the test on failure, as the next line writes through this address.
  ASSERT_NE(ScreenEGlobals->pool_block, 0u);
  rex::GuestPtr<uint8_t>(ScreenEGlobals->pool_block)[400] ^= 0x5A;  // damaged while the dialog ran
  // Outcome 1 would commit, so only the damaged byte can be what keeps the record unchanged.
  gDialog->outcome = 1;
  Frame();
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_TRUE(log.ContainsPrefix("menu hub: the saved copy of the player record does not unseal"));
  EXPECT_EQ(Main().update, SaveState<&ScreenEStateMenuReturn>());

  // Takes blocks of the record's size until the pool refuses one, so the purchase's own request
  // fails too. They are given back right after Buy, before the checks.
  std::vector<uint32_t> blocks;
  while (const uint32_t block = PoolAllocTagged(kSaveRecordSize, 0, "filler", 1)) blocks.push_back(block);
  Buy(0, 0);
  for (uint32_t block : blocks) PoolFree(block);
  EXPECT_EQ(gDialog->kind, kDialogNone);
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(Main().update, SaveState<&ScreenEStateMenuReturn>());
}

// Runs E's task state by state until it leaves `state` (at most `frames` frames).
template <auto State>
void ShopRun(uint32_t task, int frames) {
  // Does nothing when the task is in another state, and gives no sign when the frames run out, so
  // the caller has to check the state afterwards.
  for (int f = 0; f < frames && rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<State>(); ++f) {
    State(task);
  }
}

TEST_F(ShopSaveTest, ASavedPurchaseRestocksTheRowsAndItsWindowClosesOnA) {
  qvr1::testing::LogCapture log;
  Skill(5).weight = 1;  // the one skill left to offer: category 0, in rows 0 and 3
  Skill(5).count_cap = 9;
  // Every skill but 5 is kept out of the draw, the bought one included, so rows 1 and 2 must come
  // up empty.
  for (int32_t s = 0; s < kSkillDrawSkills; ++s) {
    if (s != 5) Skill(s).card_kind = 4;
  }
  // The bought skill also stands in the special row. It ends at 2 of 3, which is why that row is
  // expected to keep it.
  ScreenEGlobals->draws[shop::kSpecialRow] = kBought;
  ScreenEGlobals->mode = 3;
  ScreenEGlobals->draws[3] = kBought;
  ScreenEGlobals->prices[3] = 2000;
  Buy(0, 1);
  gPadBlock->records[PadGetPort(0)].pressed = 0;  // the dialog's last answer
  ASSERT_EQ(Main().update, SaveState<&ScreenEStateCardTurn>());
  // The three runs form a chain: if one does not reach the next state, the later ones do nothing,
  // and the check for the chime state fails.
  ShopRun<&ScreenEStateCardTurn>(main_, 400);
  ShopRun<&ScreenEStateCardLoad>(main_, 10);
  ShopRun<&ScreenEStateCardReveal>(main_, 400);
  EXPECT_EQ(Main().update, SaveState<&ScreenEStateCardChime>());
  EXPECT_EQ(std::vector<int32_t>(ScreenEGlobals->draws, ScreenEGlobals->draws + 4),
            (std::vector<int32_t>{5, kSkillDrawNone, kSkillDrawNone, 5}))
      << "rows 0 to 3 drawn again by their categories";
  EXPECT_EQ(ScreenEGlobals->draws[shop::kSpecialRow], kBought) << "not capped: the special row stays";
  EXPECT_EQ(ScreenEGlobals->prices[3], shop::kRowThreePrice) << "row 3 bought: its price again";
  EXPECT_TRUE(log.Contains("shop: the card of skill 7 cannot be shown; no window opens")) << "no sheet here";
  ShopRun<&ScreenEStateCardChime>(main_, 100);
  ASSERT_EQ(Main().update, SaveState<&ScreenEStateCardView>());
  // Called once without a press, to show that the view does not close by itself.
  ScreenEStateCardView(main_);
  EXPECT_EQ(Main().update, SaveState<&ScreenEStateCardView>()) << "the window waits for A or Y";
  gPadBlock->records[PadGetPort(0)].pressed = PadBtnBottom;
  ScreenEStateCardView(main_);
  gPadBlock->records[PadGetPort(0)].pressed = 0;
  ShopRun<&ScreenEStateCardClose>(main_, 100);
  // The way back ends in the menu with the tint at full again, ready for the next purchase.
  ShopRun<&ScreenEStateBoardRestore>(main_, 400);
  EXPECT_EQ(Main().update, SaveState<&ScreenEStateMenu>());
  EXPECT_FLOAT_EQ(ScreenEGlobals->tint.x, 1.0f);
}

}  // namespace
