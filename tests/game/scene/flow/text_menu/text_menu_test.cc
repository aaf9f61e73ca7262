// The text menu and the text prompt of game mode 6: the menu each kind
// builds, the pages' picks, ways back and posts, the drawing into the debug
// text grid, and the counts kept within their tables.
#include <gtest/gtest.h>

#include <string>

#include "game/core/tasks/task_manager.h"
#include "game/render/helpers/debug_text.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow/text_menu/text_menu.h"
#include "game/services/input/pads.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/scene/flow_control/chain_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Steps;

constexpr uint16_t kB = PadBtnRightFace;  // picks
constexpr uint16_t kA = PadBtnBottom;     // goes back

class TextMenuTest : public qvr1::testing::ChainTest {
 protected:
  // With each player mapped to the pad record of the same number, Press can put buttons straight
  // into records[player], and a page that looks its pad up through the map finds them there.
  void SetUp() override {
    ChainTest::SetUp();
    for (int32_t player = 0; player < 4; ++player) gPadBlock->player_map[player] = player;
  }
  // The kind and the argument have to be stored before TextMenuCreate runs, as it takes no
  // parameters and reads both words. The result is whatever task_a then holds, which is 0 when no
  // task was made.
  uint32_t Create(int32_t kind, int32_t arg = 0) {
    *gTextMenuKind = kind;
    *gTextMenuArg = arg;
    TextMenuCreate();
    return gGameState->task_a.address();
  }
  static TextMenuTask& Menu(uint32_t task) { return TextMenuAt(task); }
  // A page is the task's update function, so a change of page shows up as a change of this name.
  // An address without a name gives an empty string, which matches no expected page.
  static std::string Page(uint32_t task) {
    const char* name = rex::FunctionTable::Instance().NameOf(rex::GuestPtr<TaskRecord>(task)->update);
    return name != nullptr ? name : "";
  }
  // One frame of the page with these buttons newly pressed (and repeating) on the player's pad.
  static void Press(uint32_t task, int32_t player, uint16_t pressed, uint16_t repeat = 0) {
    PadRecord& pad = gPadBlock->records[player];
    pad.pressed = pressed;
    pad.repeat = repeat;
    // The call goes through the stored update, so a page stored by one press first runs on the
    // next. Only this player's record is touched: buttons a test has put in another record stay
    // down during the frame.
    rex::GuestCall(rex::GuestPtr<TaskRecord>(task)->update, task);
    pad.pressed = 0;
    pad.repeat = 0;
  }
  // Cells are read raw from one flat array at row * kDebugTextColumns + column, with no check of
  // the range. A cell nothing has been drawn into reads as a zero byte, so blank space is compared
  // with '\0' and not with a blank character.
  static std::string Row(int32_t column, int32_t row, size_t length) {
    const uint8_t* cell = gDebugTextChars->cell + row * kDebugTextColumns + column;
    return std::string(cell, cell + length);
  }
  static uint32_t Colour(int32_t column, int32_t row) {
    return gDebugTextColors->cell[row * kDebugTextColumns + column];
  }
};

TEST_F(TextMenuTest, EachKindBuildsItsFirstPage) {
  struct Case {
    int32_t kind, arg, mode_choice;
    const char* page;
    int32_t cursor, count;
  };
  const Case cases[] = {
      {2, 0, 0, "TextMenuModePage", 0, 4},
      {2, 1, 3, "TextMenuFighterPage", 11, 25},  // resumes on the side's fighter
      {2, 1, 0, "TextMenuPairPage", 0, 25},
      {3, 0, 0, "TextMenuListPage", 0, 3},
      {4, 0, 0, "TextMenuFighterPage", 0, 25},
      {4, 1, 0, "TextMenuFighterPage", 11, 25},
      {6, 0, 0, "TextMenuFighterPage", 0, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.arg));
    GameState& state = *gGameState;
    // This word decides where kind 2 resumes when its argument is 1: choice 3 leads to the single
    // fighter page, choice 0 to the page on which both players choose together.
    state.controller_layout = c.mode_choice;
    // Side 1 is the one picking, so the rows that resume start on fighters[1], which is 11, and
    // not on the 10 of side 0.
    state.player_selector = 1;
    state.fighters[0] = 10, state.fighters[1] = 11, state.stage_id = 4;
    // The list counts from zero, so a highest entry of 2 gives the three rows expected of kind 3.
    state.short_list_highest = 2;
    // Drops what was heard while the fixture was built or the row before was ended, so that the
    // comparison below holds this creation's steps alone.
    Heard();
    *gFlowSignal = 0;
    const uint32_t task = Create(c.kind, c.arg);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(Page(task), c.page);
    EXPECT_EQ(Menu(task).cursor, c.cursor);
    EXPECT_EQ(Menu(task).count, c.count);
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->priority, 0x1000u);
    EXPECT_EQ(*gFlowSignal, 1);
    EXPECT_EQ(Heard(), (Steps{"TransitionStartUncover", "SoundCommandStopBank(-1)", "SoundCommandKillBank(15)",
                              "StreamStop(-1)"}));
    // Kinds 2 and 4 begin a new choice when the argument is 0 and clear the fighters and the
    // stage. Kinds 3 and 6 keep both words even then, so 11 and 4 must survive.
    const bool fresh = c.arg == 0 && c.kind != 3 && c.kind != 6;
    EXPECT_EQ(state.fighters[1], fresh ? 0 : 11);
    EXPECT_EQ(state.stage_id, fresh ? 0 : 4);
    // The pair page keeps a value for each player, so the fighters to resume on are found in
    // pair_value while the shared cursor stays 0.
    if (c.kind == 2 && c.arg == 1 && c.mode_choice == 0) {
      EXPECT_EQ(Menu(task).pair_value[0], 10);
      EXPECT_EQ(Menu(task).pair_value[1], 11);
    }
    TaskKill(task);
  }
}

TEST_F(TextMenuTest, AnotherKindMakesNoTaskButTheScreenStillComesUp) {
  // A leftover address makes the result below mean something: 0 can only come from the creation
  // clearing the word.
  gGameState->task_a = 0x1234;
  qvr1::testing::LogCapture log;
  EXPECT_EQ(Create(5), 0u);
  EXPECT_TRUE(log.ContainsPrefix("the text menu has no kind 5;"));
  EXPECT_EQ(*gFlowSignal, 1);
  EXPECT_EQ(Heard().front(), "TransitionStartUncover");
}

TEST_F(TextMenuTest, TheHubsFighterPagePicksForABattleOrGoesBack) {
  const uint32_t task = Create(6);
  Press(task, 0, 0, PadBtnUp);
  EXPECT_EQ(Menu(task).cursor, 24) << "up from the first value wraps round";
  Press(task, 0, 0, PadBtnUp | PadBtnDown);
  EXPECT_EQ(Menu(task).cursor, 24) << "up and down together do nothing";
  // From 24 the first press wraps to 0 and the second reaches 1.
  Press(task, 0, 0, PadBtnDown);
  Press(task, 0, 0, PadBtnDown);
  EXPECT_EQ(Menu(task).cursor, 1);
  // The frame before drew 0 and then moved the cursor to 1, so one more frame without buttons is
  // needed before the grid shows 01.
  Press(task, 0, 0);
  EXPECT_EQ(Row(31, 13, 2), "01") << "a page draws before it reads the pad";
  EXPECT_EQ(Colour(31, 13), 0x80404080u) << "selected, not yet picked";
  Heard();
  Press(task, 0, kA);
  EXPECT_EQ(*gSceneRequest, 21);
  EXPECT_EQ(*gSceneArg, 1);
  EXPECT_EQ(Heard(), (Steps{"TransitionStartCover"}));
  EXPECT_EQ(Page(task), "TextMenuFighterPage") << "A keeps the page live";
  *gSceneRequest = kNoScene;
  // A variant is set beforehand to show that picking a fighter puts it back to 0.
  gGameState->variants[0] = 1;
  Press(task, 0, kB);
  EXPECT_EQ(gGameState->fighters[0], 1);
  EXPECT_EQ(gGameState->variants[0], 0);
  EXPECT_EQ(*gSceneRequest, 23);
  EXPECT_EQ(Page(task), "TextMenuFighterDraw");
  Press(task, 0, kB | kA, PadBtnDown);
  EXPECT_EQ(Menu(task).cursor, 1) << "the frozen page takes no input";
  EXPECT_EQ(Colour(31, 13), 0x80000080u) << "picked";
}

TEST_F(TextMenuTest, TheModePagesTwoStepPickAndItsWayBack) {
  const uint32_t task = Create(2);
  // Player 1's pad drives the page while this word is 1, which is why the presses that follow go
  // to pad 1.
  gGameState->screen_param = 1;
  Press(task, 1, 0, PadBtnDown);
  Press(task, 1, 0, PadBtnDown);
  EXPECT_EQ(Row(27, 14, 6), "MODE 1");
  // The cursor stands on row 2, and a choice other than 0 leads to the page where the fighters are
  // picked one after the other.
  Press(task, 1, kB);
  EXPECT_EQ(gGameState->controller_layout, 2);
  EXPECT_EQ(Page(task), "TextMenuFighterPage");
  EXPECT_EQ(Menu(task).cursor, 2) << "the fighter page starts on the mode's number";
  EXPECT_EQ(gGameState->player_selector, 1) << "player 0 did not press B: player 1 picks first";
  // A number no cursor has reached yet: when the page moves on to player 0's pick, a cursor of 7
  // can only have come from this word.
  gGameState->fighters[0] = 7;
  Press(task, 1, 0, PadBtnDown);
  Press(task, 1, kB);
  EXPECT_EQ(gGameState->fighters[1], 3);
  EXPECT_EQ(Menu(task).cursor, 7) << "the other player's earlier choice is shown";
  Press(task, 1, kA);
  EXPECT_EQ(Menu(task).cursor, 3) << "back: the first pick is shown again";
  Press(task, 1, kA);
  EXPECT_EQ(*gTextMenuStep, -1);
  EXPECT_EQ(Page(task), "TextMenuModePage");
  EXPECT_EQ(Menu(task).cursor, 2);
  EXPECT_EQ(Menu(task).count, 4);

  // Player 0 pressing B in the same frame makes player 0 pick first; two picks lead to the stage.
  gGameState->stage_count = 5;
  gGameState->stage_id = 3;
  // Press fills one pad only, so player 0's button is held down by hand around player 1's press to
  // have both arrive in the same frame.
  gPadBlock->records[0].pressed = kB;
  Press(task, 1, kB);
  gPadBlock->records[0].pressed = 0;
  EXPECT_EQ(gGameState->player_selector, 0);
  EXPECT_EQ(gGameState->screen_param, 0) << "player 0's pad drives the page from now on";
  Press(task, 0, kB);
  EXPECT_EQ(Menu(task).cursor, 3);
  Press(task, 0, kB);
  EXPECT_EQ(gGameState->fighters[0], 2);
  EXPECT_EQ(gGameState->fighters[1], 3);
  EXPECT_EQ(Page(task), "TextMenuStagePage");
  EXPECT_EQ(*gSceneRequest, 14) << "the battle is posted before the stage is picked";
  EXPECT_EQ(Menu(task).cursor, 3);
  // Of five stages the last is 4, so the cursor goes from 3 to 4 and then to 0.
  Press(task, 0, 0, PadBtnDown);
  Press(task, 0, 0, PadBtnDown);
  EXPECT_EQ(Menu(task).cursor, 0) << "the stage count wraps the cursor";
  // The battle's request went out with the second fighter, but the cover must start with the stage
  // pick. Emptying the list here shows that it does.
  Heard();
  Press(task, 0, kB);
  EXPECT_EQ(gGameState->stage_id, 0);
  EXPECT_EQ(Heard(), (Steps{"TransitionStartCover"}));
  EXPECT_EQ(Page(task), "TextMenuStageDraw");
}

TEST_F(TextMenuTest, ThePairPageWaitsForBothPlayers) {
  const uint32_t task = Create(2);
  Press(task, 0, kB);  // mode row 0
  ASSERT_EQ(Page(task), "TextMenuPairPage");
  Press(task, 1, 0, PadBtnUp);
  EXPECT_EQ(Menu(task).pair_value[1], 24);
  Press(task, 0, kB);
  EXPECT_EQ(Menu(task).confirmed[0], 1);
  Press(task, 0, kA);
  EXPECT_EQ(Menu(task).confirmed[0], 0) << "A from a confirmed player only unconfirms";
  EXPECT_EQ(Page(task), "TextMenuPairPage");
  Press(task, 0, kB);
  Press(task, 1, kA);
  EXPECT_EQ(Page(task), "TextMenuModePage") << "A from an unconfirmed player leaves at once";

  // The mode page's B opens the pair page anew and the second B confirms player 0. Player 1's
  // value starts from 0 again, since Up from the 24 left before would give 23.
  Press(task, 0, kB);
  Press(task, 0, kB);
  Press(task, 1, 0, PadBtnUp);
  Press(task, 1, kB);
  EXPECT_EQ(gGameState->fighters[1], 24);
  EXPECT_EQ(Page(task), "TextMenuStagePage");
  EXPECT_EQ(*gSceneRequest, 14);
}

TEST_F(TextMenuTest, TheShortListStaysWithinItsThreeTexts) {
  // A highest entry of 7 asks for eight rows where three texts exist, so the count is cut to 3 and
  // the log names the 8.
  gGameState->short_list_highest = 7;
  qvr1::testing::LogCapture log;
  const uint32_t task = Create(3);
  EXPECT_EQ(Menu(task).count, 3);
  EXPECT_TRUE(log.Contains("text menu: the short-list count 8 lies outside 1 to 3; 3 is used"));
  Press(task, 0, 0, PadBtnUp);
  EXPECT_EQ(Menu(task).cursor, 2);
  EXPECT_EQ(Row(26, 15, 7), "ENTRY 3");
  EXPECT_EQ(Row(26, 16, 7), std::string(7, '\0')) << "no row past the third text";
  Menu(task).count = 9;  // a count no page sets: the drawing still reads three texts at most
  Press(task, 0, 0);
  EXPECT_EQ(Row(26, 16, 7), std::string(7, '\0'));
  Press(task, 0, kB);
  EXPECT_EQ(gGameState->text_menu_cursor, 2);
  EXPECT_EQ(Page(task), "TextMenuFighterPage");
  Press(task, 0, kA);
  EXPECT_EQ(Page(task), "TextMenuListPage");
  EXPECT_EQ(Menu(task).cursor, 2);
  Press(task, 0, kB);
  // The word is set between the two picks to show that it is the fighter pick, along with its post
  // of scene 16, that clears it.
  gGameState->short_list_word = 5;
  Press(task, 0, kB);
  EXPECT_EQ(*gSceneRequest, 16);
  EXPECT_EQ(gGameState->short_list_word, 0);
}

TEST_F(TextMenuTest, AStageCountOfNoneStillGivesOneStageToChoose) {
  gGameState->stage_count = 0;
  const uint32_t task = Create(4);
  // Kind 4 takes two fighters in turn, so two presses of B are needed to reach the stage page.
  Press(task, 0, kB);
  Press(task, 0, kB);
  ASSERT_EQ(Page(task), "TextMenuStagePage");
  EXPECT_EQ(Menu(task).count, 1);
  Press(task, 0, 0, PadBtnDown);
  EXPECT_EQ(Menu(task).cursor, 0);
  EXPECT_EQ(*gSceneRequest, 20);
}

TEST_F(TextMenuTest, AnOutOfRangeSideWritesOnlyTheTwoFighterWords) {
  GameState& state = *gGameState;
  // Only sides 0 and 1 exist. Side 7 is treated as side 1, so the cursor starts on the 5 in
  // fighters[1] and the pick writes 6 back to the same word.
  state.player_selector = 7;
  state.fighters[1] = 5;
  state.save_index = 55;
  state.save_user = 2;
  const uint32_t task = Create(4, 1);
  EXPECT_EQ(Menu(task).cursor, 5);
  Press(task, 0, 0, PadBtnDown);
  Press(task, 0, kB);
  EXPECT_EQ(state.fighters[1], 6);
  EXPECT_EQ(state.save_index, 55) << "no word beyond the fighters' is written";
  EXPECT_EQ(state.save_user, 2) << "nor beyond the variants'";
}

TEST_F(TextMenuTest, ThePromptCommitsTheProgressInModeOneAndPostsTheNextScene) {
  GameState& state = *gGameState;
  state.game_mode = 1;
  // Two different numbers show which word goes where: the 9 ends up in the saved parameters, while
  // the 6 becomes the state's own stage count.
  gSceneParams->stage_count = 6;
  gSceneParams->save_index = 9;
  TextPromptCreate();
  const uint32_t task = state.task_b.address();
  ASSERT_NE(task, 0u);
  // This frame still draws the prompt, as the text is written whoever presses, but it must post
  // nothing.
  Press(task, 1, kB);
  EXPECT_EQ(Row(27, 10, 12), "PRESS A OR B");
  EXPECT_EQ(*gSceneRequest, kNoScene) << "only player 0's pad answers";
  Heard();
  Press(task, 0, kA);
  EXPECT_EQ(state.params_saved.save_index, 9);
  EXPECT_EQ(state.progress_committed, 1);
  EXPECT_EQ(state.variants_enabled, 1);
  EXPECT_EQ(state.save_index, 0);
  EXPECT_EQ(state.stage_count, 6);
  EXPECT_EQ(*gSceneRequest, 6) << "mode 1 with variants goes on to scene 6";
  EXPECT_EQ(Heard(), (Steps{"TransitionStartCover"}));
  EXPECT_EQ(Page(task), "FlowDebugTextDraw");
}

}  // namespace
