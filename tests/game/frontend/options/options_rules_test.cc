// The rules page on the large menu's running frame: its stepped values with
// their bounds and the time rule's order, the repair of a damaged time rule,
// the reset question, and leaving back to the top menu on its item.
#include "game/frontend/options/pages/rules_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/model/message/message_window.h"
#include "game/scene/flow/records/game_state.h"
#include "tests/game/frontend/options/options_frame_fixture.h"

namespace {

// Each test puts its own values in gGameState's settings, walks the menu with Enter, then drives
// the page with pad presses. It reads the outcome in three places: the settings, the unsaved mark
// in gBigMenuWork and the sounds heard.
class OptionsRulesTest : public qvr1::testing::OptionsFrameFixture {
 protected:
  void SetUp() override {
    OptionsFrameFixture::SetUp();
    GameSettings& s = gGameState->settings;
    // These are the same four values that the reset restores on yes, so a test of the reset has to
    // move away from them first.
    s.values[0] = 1;
    s.values[1] = 1;
    s.values[2] = -1;
    s.rules_switch = 0;
  }
  // The way in makes menu sounds of its own, so they are dropped here and Sounds() then holds only
  // what the page plays. A value meant to be repaired on entry has to be stored before this call.
  void Enter() {
    RunToTopMenu();
    EnterPage(0, rex::GuestAddressOfFunction<&BigMenuRulesPageUpdate>());
    ForgetHeard();
  }
  static int32_t Value(int32_t row) {
    const GameSettings& s = gGameState->settings;
    return row < 3 ? s.values[row].Get() : s.rules_switch.Get();
  }
};

TEST_F(OptionsRulesTest, RowsStepInsideTheirValuesAndOnlyAStepSoundsAndMarksAChange) {
  struct Case {
    int32_t row;
    int32_t start;
    uint16_t direction;
    int32_t expected;
  };
  // Row 2 does not step by number: it runs 30, 45 and so on up to 99, and then -1 as its last
  // value. So right from 99 gives -1, left from -1 gives 99, and neither end wraps. The cases are
  // sorted by row because the loop reaches a row by pressing down.
  const Case cases[] = {
      {0, 1, PadBtnRight, 2},   {0, 4, PadBtnRight, 4},   {0, 0, PadBtnLeft, 0},    {1, 3, PadBtnLeft, 2},
      {2, 30, PadBtnRight, 45}, {2, 99, PadBtnRight, -1}, {2, -1, PadBtnRight, -1}, {2, -1, PadBtnLeft, 99},
      {2, 45, PadBtnLeft, 30},  {2, 30, PadBtnLeft, 30},  {3, 0, PadBtnRight, 1},   {3, 1, PadBtnRight, 1},
      {3, 1, PadBtnLeft, 0},
  };
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.start);
    while (gBigMenuWork->cursor != c.row) Press(0, PadBtnDown);
    GameSettings& s = gGameState->settings;
    if (c.row < 3)
      s.values[c.row] = c.start;
    else
      s.rules_switch = c.start;
    // Cleared only after the cursor has arrived, since moving it sounds too and would be counted
    // as the step's sound.
    gBigMenuWork->unsaved = 0;
    ForgetHeard();
    Press(0, c.direction);
    EXPECT_EQ(Value(c.row), c.expected);
    // A case that ends where it began is one held at a bound: row 0 at 4 going right stays 4, so
    // neither mark nor sound may appear.
    const bool stepped = c.expected != c.start;
    EXPECT_EQ(gBigMenuWork->unsaved, stepped ? 1 : 0);
    EXPECT_EQ(Sounds(), stepped ? std::vector<int32_t>{2} : std::vector<int32_t>{});
  }
}

TEST_F(OptionsRulesTest, ADamagedTimeRuleShowsAndIsStoredAsSixtyWithoutAChange) {
  gGameState->settings.values[2] = 50;
  Enter();
  EXPECT_EQ(Value(2), 60);
  EXPECT_EQ(gBigMenuWork->unsaved, 0);
}

TEST_F(OptionsRulesTest, ResetQuestionRestoresTheRulesOnYesAndKeepsThemOnNo) {
  Enter();
  Press(0, PadBtnRight);  // rules A 2
  gGameState->settings.values[2] = 45;
  gGameState->settings.rules_switch = 1;
  // The order matters: choice 1 keeps 2, 1, 45, 1, so the second pass still has changed values to
  // reset. With 0 first, the keeping pass would find the defaults.
  for (int32_t choice : {1, 0}) {
    SCOPED_TRACE(choice);
    gBigMenuWork->unsaved = 0;
    Press(PadBtnBack | PadBtnTop);  // Back wins over Y
    EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuStateQuestionOpen>());
    // The test plays the message window's part by hand: open for one frame, then idle with a
    // choice made.
    Message().state = kMessageOpen;
    Press(0);
    Message().choice = choice;
    Message().state = kMessageIdle;
    Press(0);
    Press(0);
    EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuRulesPageUpdate>());
    if (choice == 1) {
      EXPECT_EQ(std::vector<int32_t>({Value(0), Value(1), Value(2), Value(3)}), std::vector<int32_t>({2, 1, 45, 1}));
    } else {
      EXPECT_EQ(std::vector<int32_t>({Value(0), Value(1), Value(2), Value(3)}), std::vector<int32_t>({1, 1, -1, 0}));
      EXPECT_EQ(gBigMenuWork->unsaved, 1) << "the reset marks a change";
    }
  }
}

TEST_F(OptionsRulesTest, LeavingFadesOutAndComesBackToTheTopMenuOnTheRulesItem) {
  Enter();
  Press(0, PadBtnUp);
  EXPECT_EQ(gBigMenuWork->cursor, 4) << "up from row 0 wraps to the exit row";
  Press(PadBtnBottom);
  EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuRulesPageFadeOut>());
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{2, 5}));
  // The fade has to run its frames before the top menu takes over. Item 0 is the one Enter chose
  // the page by.
  RunUntil(rex::GuestAddressOfFunction<&BigMenuTopMenu>());
  EXPECT_EQ(gBigMenuWork->cursor, 0);
}

}  // namespace
