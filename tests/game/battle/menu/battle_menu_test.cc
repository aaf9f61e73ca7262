// The battle menu driven by scripted pad words frame by frame: the pause
// menu's owner, cursor moves with their skip rules and sounds, the choice
// written once on the sixteenth closing frame, each item's choice, the
// option items of battle mode 4, the view combination, the confirmation with
// its second ask in the message window, the missing-controller notice, the
// backdrop's idle dimming and the command list page, with the notice's and
// the command page's vertices as the recording renderer receives them, and
// the menu's sounds as the sound rig's slot 0 plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/control/battle_pause.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/menu/battle_menu_command_draw.h"
#include "game/battle/menu/battle_menu_draw.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/battle/scene_join.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/texture_set.h"
#include "game/model/message/message_window.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/after_battle_report.h"
#include "tests/game/battle/banner_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::DrawnBatch;
using qvr1::testing::kSkip;

constexpr uint16_t kPadY = kMenuPadY;
constexpr uint16_t kPadA = kMenuPadA;
constexpr uint16_t kPadStart = kMenuPadStart;
constexpr uint16_t kPadUp = kMenuPadUp;
constexpr uint16_t kPadDown = kMenuPadDown;
constexpr uint16_t kPadLeft = kMenuPadLeft;
constexpr uint16_t kPadRight = kMenuPadRight;
constexpr int32_t kMenuSoundSlot = 0;  // the slot of the menu's sounds

class BattleMenuTest : public qvr1::testing::BannerTest {
 protected:
  void SetUp() override {
    BannerTest::SetUp();
    noted_.emplace();
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = static_cast<int32_t>(p);
      gPadBlock->records[p] = PadRecord{};
      gPadBlock->records[p].status = kPadStatusAnswered;
    }
    gGameState->game_mode = 0;
    sound_.emplace(std::initializer_list<int32_t>{kMenuSoundSlot});
  }
  void TearDown() override {
    *gBattleWork = 0u;
    sound_.reset();
    BannerTest::TearDown();
  }
  // Forgets the steps heard and the sounds played so far.
  void Forget() {
    recorder_.heard.clear();
    sound_->Clear();
  }
  // Opens the menu with the request {owner, subject, kind} and runs its 16 opening frames.
  void Open(int16_t owner, int16_t subject, int16_t kind) {
    BattleMenuRequest& request = *rex::GuestPtr<BattleMenuRequest>(request_.address());
    request.who = owner;
    request.fighter = subject;
    request.mode = kind;
    Raise(kEventMenuOpen, request_.address());
    RunFrames(16);
    Forget();
  }
  // One frame with `player`'s pad pressing `pressed` (newly and repeating) and holding `held`.
  void Frame(int32_t player, uint16_t pressed, uint16_t held = 0) {
    PadRecord& pad = gPadBlock->records[player];
    pad.pressed = pressed;
    pad.repeat = pressed;
    pad.held = static_cast<uint16_t>(held | pressed);
    RunFrames(1);
    sound_->Tick();  // past the driver's repeat filter: a sound asked for on the next frame plays again
    pad.pressed = 0;
    pad.repeat = 0;
    pad.held = 0;
  }
  // Player 0 moves the cursor down `downs` items and picks with A; a confirmed
  // item's dialog opens, the cursor goes up to yes and A closes the dialog.
  void Pick(int32_t downs, bool confirmed) {
    for (int32_t i = 0; i < downs; ++i) Frame(0, kPadDown);
    Frame(0, kPadA);
    if (!confirmed) return;
    RunFrames(16);
    Frame(0, kPadUp);
    Frame(0, kPadA);
    RunFrames(8);
  }
  // The sounds the menu's slot played since the last Forget, in order.
  std::vector<int32_t> Sounds() const { return sound_->Sounds(kMenuSoundSlot); }
  // Runs closing frames until the choice leaves -1 (at most 20); the frames it took.
  int32_t FramesUntilChoice() {
    for (int32_t frame = 1; frame <= 20; ++frame) {
      RunFrames(1);
      if (BattleGetSubMode() != kBattleMenuOpen) return frame;
    }
    return 0;
  }
  static int32_t MenuTasks() {
    int32_t count = 0;
    for (const BattleTaskKind& kind : qvr1::testing::LiveBattleTasks())
      count += kind.priority >= 0x45B0 && kind.priority <= 0x45C0 ? 1 : kind.priority == 0x4620;
    return count;
  }
  // Runs one frame and gives what it drew.
  std::vector<DrawnBatch> FrameDrawn() {
    for (RenderFrameArena& arena : render().frame_arena) arena.top = arena.base;
    TakeDrawnBatches();
    TaskRunAll();
    return TakeDrawnBatches();
  }
  struct Extent {
    float x0, y0, x1, y1;
    bool operator==(const Extent&) const = default;
  };
  static Extent ExtentOf(const DrawnBatch& batch) {
    Extent e{batch.vertices[0].x, batch.vertices[0].y, batch.vertices[0].x, batch.vertices[0].y};
    for (const auto& v : batch.vertices)
      e = {std::min(e.x0, v.x), std::min(e.y0, v.y), std::max(e.x1, v.x), std::max(e.y1, v.y)};
    return e;
  }
  // The batches of `count` vertices whose extent is `width` by `height`.
  static std::vector<DrawnBatch> BatchesOfSize(const std::vector<DrawnBatch>& drawn, size_t count, float width,
                                               float height) {
    std::vector<DrawnBatch> found;
    for (const DrawnBatch& b : drawn) {
      if (b.vertices.size() != count) continue;
      const Extent e = ExtentOf(b);
      if (e.x1 - e.x0 == width && e.y1 - e.y0 == height) found.push_back(b);
    }
    return found;
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
  static void UseBattleWork() {
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  qvr1::testing::GuestRegion request_{sizeof(BattleMenuRequest)};
};

TEST_F(BattleMenuTest, PauseMenuFollowsItsOwnerAndClosesOnTheSixteenthFrame) {
  gGameState->settings.volumes[1] = 0.625f;
  Open(1, 0, 0);
  EXPECT_EQ(BattleIf().menu_pause, 1);
  EXPECT_EQ(BattleGetSubMode(), kBattleMenuOpen);
  EXPECT_EQ(MenuTasks(), 4);
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 0) << "player 0 does not own the menu";
  Frame(1, kPadDown);
  Frame(1, kPadDown | kPadRight);  // a diagonal does not move
  EXPECT_EQ(BattleMenu().cursor, 1);
  Frame(1, kPadDown);
  Frame(1, kPadDown);
  Frame(1, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 0) << "down from the last item wraps";
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{2, 2, 2, 2}));
  EXPECT_EQ(sound_->Volume(kMenuSoundSlot), 0.625f) << "the sounds play at the game state's effect volume";
  Forget();
  Frame(1, kPadDown);
  Frame(1, kPadY);
  EXPECT_EQ(BattleMenu().cursor, 0) << "Y picks the first item";
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{2, 5, 22}));
  EXPECT_EQ(FramesUntilChoice(), 16);
  EXPECT_EQ(BattleGetSubMode(), kMenuChoiceContinue);
  EXPECT_EQ(BattleIf().menu_pause, 0);
  RunFrames(1);
  EXPECT_EQ(MenuTasks(), 0);
}

TEST_F(BattleMenuTest, EachItemLeavesItsChoice) {
  struct Case {
    int16_t mode;
    int16_t kind;
    int32_t downs;
    bool confirmed;
    int32_t choice;
  };
  const Case cases[] = {
      {2, 1, 0, false, kMenuChoiceContinue},  // next
      {0, 1, 0, false, kMenuChoiceAgain},     // retry
      {0, 1, 1, true, kMenuChoiceLeave},      // quit, confirmed
      {0, 0, 2, true, kMenuChoiceAgain},      // restart, confirmed
      {3, 1, 1, false, kMenuChoiceEnd},       // end
      {3, 0, 1, true, kMenuChoiceEnd},        // end, confirmed
      {1, 1, 1, false, kMenuChoiceLeave},     // leave
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind << " item " << c.downs);
    BattleIf().mode = c.mode;
    Open(0, 0, c.kind);
    Pick(c.downs, c.confirmed);
    FramesUntilChoice();
    EXPECT_EQ(BattleGetSubMode(), c.choice);
    RunFrames(1);
    ASSERT_EQ(MenuTasks(), 0);
  }
}

TEST_F(BattleMenuTest, DecisionMenuIgnoresStartAndYAndInertItemsDoNothing) {
  Open(0, 0, 1);
  Frame(0, kPadStart);
  Frame(0, kPadY);
  RunFrames(20);
  EXPECT_EQ(BattleGetSubMode(), kBattleMenuOpen);
  EXPECT_EQ(BattleIf().menu_pause, 0);
  // No list offers the inert item: put it second on a pause list.
  Frame(0, kPadA);
  FramesUntilChoice();
  RunFrames(1);
  BattleIf().mode = 3;
  Open(0, 0, 0);
  BattleMenu().items[1] = battle_menu::kItemInert;
  Frame(0, kPadDown);
  Forget();
  Frame(0, kPadA);
  RunFrames(20);
  EXPECT_EQ(BattleGetSubMode(), kBattleMenuOpen);
  EXPECT_TRUE(Sounds().empty());
}

// Every row a menu of any battle mode offers answers the player with its
// sound: A closes the menu, opens the command page or asks to confirm, and
// Right changes an option row's value. A row that does nothing under A would
// tell the player it works.
TEST_F(BattleMenuTest, EveryRowAMenuOffersAnswersThePlayer) {
  Status(0).shown_command = -1;  // battle mode 4's menu opens on its list
  for (int16_t mode = 0; mode < battle_menu::kBattleModes; ++mode) {
    for (const int16_t kind : {int16_t{0}, int16_t{1}}) {
      BattleIf().mode = mode;
      Open(0, 0, kind);
      const int32_t count = BattleMenu().item_count;
      BattleTaskKillRun(kHudKill);
      std::vector<int16_t> rows_tried;
      for (int32_t downs = 0; downs < count; ++downs) {
        Open(0, 0, kind);
        for (int32_t i = 0; i < downs; ++i) Frame(0, kPadDown);
        const int16_t row = BattleMenu().cursor;
        const uint16_t id = MenuItemAtCursor();
        if (std::find(rows_tried.begin(), rows_tried.end(), row) == rows_tried.end()) {
          rows_tried.push_back(row);
          SCOPED_TRACE(testing::Message() << "mode " << mode << " kind " << kind << " row " << row << " item " << id);
          Forget();
          const bool option = id >= battle_menu::kItemOptionFirst && id <= battle_menu::kItemOptionLast;
          Frame(0, option ? kPadRight : kPadA);
          EXPECT_FALSE(Sounds().empty());
        }
        BattleTaskKillRun(kHudKill);
      }
    }
  }
}

TEST_F(BattleMenuTest, ARequestWithoutSubjectHasNoCommandItem) {
  BattleIf().mode = 2;
  Open(2, -1, 1);
  EXPECT_EQ(BattleMenu().item_count, 3);
  EXPECT_EQ(BattleMenu().pad_task, 0u) << "a menu of both pads watches no pad";
  Frame(1, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 1) << "either pad drives it";
  Frame(0, kPadA);
  FramesUntilChoice();
  RunFrames(1);
  Open(0, -1, 0);
  EXPECT_EQ(BattleMenu().item_count, 3);
  EXPECT_EQ(BattleMenu().items[1], 4) << "the command item is gone, restart follows continue";
}

TEST_F(BattleMenuTest, OptionItemsSkipAndChangeTheBattleOptions) {
  UseBattleWork();
  BattleIf().mode = kBattleModeOptions;
  Status(0).shown_command = -1;
  Open(0, 0, 0);  // continue, commands, options 0, 1, 2, 5, quit
  Frame(0, kPadUp);
  EXPECT_EQ(BattleMenu().cursor, 6) << "up from the first item wraps to the last";
  Frame(0, kPadUp);
  Frame(0, kPadUp);
  EXPECT_EQ(BattleMenu().cursor, 4);
  Frame(0, kPadUp);
  EXPECT_EQ(BattleMenu().cursor, 2) << "item 13 is passed over while option 0 is not 3";
  Frame(0, kPadLeft);
  EXPECT_EQ(Work().com_option_a, 3) << "left from 0 wraps to the last value";
  EXPECT_EQ(BattleMenu().option_shown[0], 3);
  Frame(0, kPadDown);
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 5) << "with option 0 at 3, items 14 to 16 are passed over";
  Frame(0, kPadUp);
  EXPECT_EQ(BattleMenu().cursor, 3);
  Frame(0, kPadRight);
  EXPECT_EQ(BattleGetOptionByte(1), 1);
  Frame(0, kPadDown);
  Frame(0, kPadRight);
  EXPECT_EQ(BattleIf().option[5], 1) << "option 5 lives in the interface record";
  Frame(0, kPadLeft);
  Frame(0, kPadLeft);
  EXPECT_EQ(BattleIf().option[5], 3) << "left from no overlay comes back to both, the value the battle starts with";
}

TEST_F(BattleMenuTest, ViewCombinationHidesAndStartShowsWithoutPicking) {
  Open(0, 0, 0);
  PadRecord& pad = gPadBlock->records[0];
  pad.repeat = 0x0502;
  RunFrames(1);
  pad.repeat = 0;
  EXPECT_EQ(BattleMenu().visible, 0);
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 0) << "a hidden menu takes no input";
  Frame(0, kPadStart);
  EXPECT_EQ(BattleMenu().visible, 1);
  RunFrames(20);
  EXPECT_EQ(BattleGetSubMode(), kBattleMenuOpen) << "the START that showed the menu picked nothing";
}

}  // namespace

namespace {

class BattleMenuConfirmTest : public BattleMenuTest {
 protected:
  void SetUp() override {
    BattleMenuTest::SetUp();
    Window().state = kMessageIdle;
  }
  static MessageRecord& Window() { return SystemWorkMessageWindow(*gSystemWork); }
  // The pause menu of player 1 with the cursor on quit and the dialog open.
  void OpenDialogOnQuit() {
    Open(1, 0, 0);
    for (int32_t i = 0; i < 3; ++i) Frame(1, kPadDown);
    Frame(1, kPadA);
    RunFrames(16);
    Forget();
  }
};

TEST_F(BattleMenuConfirmTest, NoAndCancelReturnToTheListOnTheItem) {
  for (const uint16_t answer : {kPadA, kPadY}) {
    SCOPED_TRACE(answer);
    OpenDialogOnQuit();
    EXPECT_EQ(BattleMenu().confirm_cursor, 1) << "the dialog opens on no";
    Frame(1, answer);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{answer == kPadA ? 3 : 5, 22}));
    RunFrames(7);
    EXPECT_NE(rex::GuestPtr<TaskRecord>(BattleMenu().draw_task)->update,
              rex::GuestAddressOfFunction<&BattleMenuDrawListTask>());
    RunFrames(1);  // the eighth closing frame
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(BattleMenu().draw_task)->update,
              rex::GuestAddressOfFunction<&BattleMenuDrawListTask>());
    EXPECT_EQ(BattleMenu().confirm_cursor, 1);
    Frame(1, kPadUp);
    EXPECT_EQ(BattleMenu().cursor, 2) << "back on the list, the cursor was on quit";
    Frame(1, kPadStart);
    FramesUntilChoice();
    RunFrames(1);
  }
}

TEST_F(BattleMenuConfirmTest, GameMode3AsksAgainInTheMessageWindow) {
  // The real window, its question and answers taken from a HUD data set of four empty entries.
  constexpr uint32_t kEntries = 4;
  const uint32_t set_bytes = kTextureSetHeaderSize + 4 * kEntries + kEntries * sizeof(TextureEntry);
  qvr1::testing::GuestRegion set{set_bytes};
  std::memset(rex::GuestPtr<uint8_t>(set.address()), 0, set_bytes);
  auto& header = *rex::GuestPtr<TextureSetHeader>(set.address());
  header.count = kEntries;
  header.table_offset = kTextureSetHeaderSize;
  for (uint32_t i = 0; i < kEntries; ++i) {
    rex::Store<uint32_t>(set.address() + kTextureSetHeaderSize + 4 * i,
                         kTextureSetHeaderSize + 4 * kEntries + i * static_cast<uint32_t>(sizeof(TextureEntry)));
  }
  const uint32_t common = gHudResources->common_data;
  gHudResources->common_data = set.address();
  // A frame of the menu's tasks, then of the window, with player 1 pressing `pressed`.
  const auto frame = [&](uint16_t pressed) {
    PadRecord& pad = gPadBlock->records[1];
    pad.pressed = pad.repeat = pad.held = pressed;
    RunFrames(1);
    ScreenMessageDraw(rex::GuestAddressOf(&Window()));
    pad.pressed = pad.repeat = pad.held = 0;
  };
  const auto frames_until = [&](int32_t state) {
    for (int32_t n = 0; n < 60 && Window().state != state; ++n) frame(0);
    return static_cast<int32_t>(Window().state);
  };
  gGameState->game_mode = 3;
  OpenDialogOnQuit();
  frame(kPadDown);
  EXPECT_EQ(BattleMenu().confirm_cursor, 0) << "one press selects yes";
  frame(kPadA);
  EXPECT_EQ(Window().player_mask, 2u) << "the window listens to player 1's port";
  EXPECT_EQ(Window().flags & kMessagePrompt, kMessagePrompt);
  // The player moves the window's answer to no and confirms: back to the dialog on yes.
  ASSERT_EQ(frames_until(kMessageOpen), kMessageOpen);
  frame(kMessageChoiceUp);
  EXPECT_EQ(Window().choice, 1);
  frame(kPadA);
  ASSERT_EQ(frames_until(kMessageIdle), kMessageIdle);
  for (int32_t n = 0; n < 10; ++n) frame(0);
  EXPECT_EQ(BattleMenu().confirm_cursor, 0);
  EXPECT_EQ(BattleGetSubMode(), kBattleMenuOpen);
  // Asked again and accepted on the window's first answer: the menu closes with the quit.
  frame(kPadA);
  ASSERT_EQ(frames_until(kMessageOpen), kMessageOpen);
  EXPECT_EQ(Window().choice, 0);
  frame(kPadA);
  for (int32_t n = 0; n < 60 && BattleGetSubMode() == kBattleMenuOpen; ++n) frame(0);
  EXPECT_EQ(BattleGetSubMode(), kMenuChoiceLeave);
  gHudResources->common_data = common;
}

// The dialog's heading (the cursor bar's strip, which asks the question) and its two answers under it, the
// first above the second, all inside the dialog; while the message window is shown over the dialog, its frames
// stay and its heading and answers are left out, back once the window has closed.
TEST_F(BattleMenuConfirmTest, TheHeadingAndBothAnswersStandInsideTheDialogAndStepAsideForTheMessageWindow) {
  // A sheet whose cursor bar and 60 x 32 answers have sizes: the dialog is laid out from them.
  qvr1::testing::GamePool pool;
  const uint32_t sheet = gHudResources->sprite_data;
  gHudResources->sprite_data = qvr1::testing::PoolSheet({{22, 100, 32}, {69, 60, 32}, {70, 60, 32}});
  HudElement& bar = HudSlot(0, 84);
  const HudElement bar_before = bar;
  bar.corner0 = Vec4{-50.0f, 4.0f, 0.0f, 1.0f};
  bar.corner1 = Vec4{50.0f, 28.0f, 0.0f, 1.0f};
  OpenDialogOnQuit();
  const std::vector<DrawnBatch> drawn = FrameDrawn();
  std::vector<std::vector<DrawnBatch>> under_the_window;
  for (const int32_t state : {kMessageOpening, kMessageOpen, kMessageClosing, kMessageIdle}) {
    Window().state = state;
    under_the_window.push_back(FrameDrawn());
  }
  gHudResources->sprite_data = sheet;
  bar = bar_before;
  for (size_t k = 0; k < under_the_window.size(); ++k) {
    SCOPED_TRACE(k);
    const bool shown = k + 1 < under_the_window.size();
    const std::vector<DrawnBatch>& seen = under_the_window[k];
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const DrawnBatch& b) { return b.vertices.size() == 54; }), 3)
        << "the menu window, its dark copy and the dialog's frame";
    EXPECT_EQ(BatchesOfSize(seen, 6, 60.0f, 32.0f).size(), shown ? 0u : 2u) << "the answers";
    EXPECT_EQ(BatchesOfSize(seen, 6, 100.0f, 24.0f).size(), shown ? 0u : 1u) << "the heading";
  }
  // The nine slices of a frame are one batch; the dialog's frame is drawn after the menu window's.
  const auto frame =
      std::find_if(drawn.rbegin(), drawn.rend(), [](const DrawnBatch& b) { return b.vertices.size() == 54; });
  ASSERT_NE(frame, drawn.rend());
  const Extent dialog = ExtentOf(*frame);
  const std::vector<DrawnBatch> answers = BatchesOfSize(drawn, 6, 60.0f, 32.0f);
  const std::vector<DrawnBatch> bars = BatchesOfSize(drawn, 6, 100.0f, 24.0f);
  ASSERT_EQ(answers.size(), 2u);
  ASSERT_EQ(bars.size(), 1u) << "the dialog's heading, the list's bar left out";
  const Extent heading = ExtentOf(bars[0]);
  EXPECT_GE(heading.y0, dialog.y0) << "the heading above the dialog";
  EXPECT_LE(heading.y1, ExtentOf(answers[0]).y0) << "the heading over the first answer";
  EXPECT_LE(ExtentOf(answers[0]).y1, ExtentOf(answers[1]).y0) << "the first answer over the second";
  for (const DrawnBatch& answer : answers) {
    const Extent e = ExtentOf(answer);
    EXPECT_GE(e.y0, dialog.y0) << "an answer above the dialog";
    EXPECT_LE(e.y1, dialog.y1) << "an answer below the dialog";
  }
}

// The cursor bar stands centred under the labels, which battle mode 4 sets
// left of their values, and the dialog's heading over its answers; under the
// dialog the menu window is drawn without its rows and cursor bar, dimmed to
// half by its dark copy, so no row shows past the dialog.
TEST_F(BattleMenuConfirmTest, CursorBarStandsUnderTheLabelsAndTheAnswersOverTheWindowWithoutItsRows) {
  // Labels wider than the 100-unit bar: the label column is theirs.
  qvr1::testing::GamePool pool;
  std::vector<qvr1::testing::SheetImage> images = {{22, 100, 24}, {69, 60, 32}, {70, 60, 32}};
  for (int32_t label = 30; label <= 46; ++label) images.push_back({label, 150, 32});
  const uint32_t sheet = gHudResources->sprite_data;
  gHudResources->sprite_data = qvr1::testing::PoolSheet(images);
  // The bar centred on its offset, as the HUD lays it out over its image 22.
  HudElement& bar = HudSlot(0, 84);
  const HudElement bar_before = bar;
  bar.corner0 = Vec4{-50.0f, 4.0f, 0.0f, 1.0f};
  bar.corner1 = Vec4{50.0f, 28.0f, 0.0f, 1.0f};
  const auto middle = [](const DrawnBatch& b) {
    const Extent e = ExtentOf(b);
    return (e.x0 + e.x1) / 2.0f;
  };
  for (const int16_t mode : {int16_t{0}, int16_t{kBattleModeOptions}}) {
    SCOPED_TRACE(mode);
    UseBattleWork();
    BattleIf().mode = mode;
    Status(0).shown_command = -1;
    Open(0, 0, 0);
    std::vector<DrawnBatch> drawn = FrameDrawn();
    const std::vector<DrawnBatch> labels = BatchesOfSize(drawn, 6, 150.0f, 32.0f);
    std::vector<DrawnBatch> bars = BatchesOfSize(drawn, 6, 100.0f, 24.0f);
    ASSERT_FALSE(labels.empty());
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(middle(bars[0]), middle(labels[0])) << "the bar beside its label";
    // Up wraps to quit, whose dialog opens.
    Frame(0, kPadUp);
    Frame(0, kPadA);
    RunFrames(16);
    drawn = FrameDrawn();
    const std::vector<DrawnBatch> answers = BatchesOfSize(drawn, 6, 60.0f, 32.0f);
    bars = BatchesOfSize(drawn, 6, 100.0f, 24.0f);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(BatchesOfSize(drawn, 6, 150.0f, 32.0f).empty()) << "the list's rows left out";
    ASSERT_EQ(bars.size(), 1u) << "the dialog's heading, the list's bar left out";
    EXPECT_EQ(middle(bars[0]), middle(answers[0])) << "the dialog's heading centred over its answers";
    // The window's dark copy is drawn at the fade, the dialog's frame at the fade times its factor.
    EXPECT_EQ(float{BattleMenu().confirm_fade}, 0.5f) << "the window's dark copy dims it to half";
    EXPECT_EQ(BattleMenu().confirm_fade * battle_menu::kConfirmAlpha, 1.0f) << "the dialog ends opaque";
    Frame(0, kPadY);
    RunFrames(8);
    Frame(0, kPadStart);
    FramesUntilChoice();
    RunFrames(1);
  }
  gHudResources->sprite_data = sheet;
  bar = bar_before;
}

TEST_F(BattleMenuTest, MissingControllerFreezesTheMenuUnderItsNotice) {
  Open(0, 0, 0);
  gPadBlock->records[0].status = 0;
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().pad_notice_busy, 1);
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{21}));
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 0);
  RunFrames(15);  // the notice fades in fully
  gPadBlock->records[0].status = kPadStatusAnswered;
  RunFrames(5);
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 0) << "input waits for the notice to fade out";
  RunFrames(10);
  EXPECT_EQ(BattleMenu().pad_notice_busy, 0);
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().cursor, 1);
}

TEST_F(BattleMenuTest, BackdropDimsAfterNineThousandIdleFramesAndComesBack) {
  Open(0, 0, 0);
  EXPECT_FLOAT_EQ(BattleMenu().dim_level, 0.5f) << "the opening fades in to the normal level";
  RunFrames(8999);
  EXPECT_EQ(BattleMenu().dim_mode, 1);
  RunFrames(1);
  EXPECT_EQ(BattleMenu().dim_mode, 2);
  RunFrames(100);
  EXPECT_FLOAT_EQ(BattleMenu().dim_level, 0.8f);
  Frame(0, 0, 0x0400);  // a held shoulder button
  EXPECT_EQ(BattleMenu().dim_mode, 1);
  RunFrames(100);
  EXPECT_FLOAT_EQ(BattleMenu().dim_level, 0.5f);
  for (int32_t i = 0; i < 9100; ++i) Frame(0, 0, 0x0400);
  EXPECT_EQ(BattleMenu().dim_mode, 1) << "a held button every frame never dims";
}

}  // namespace

namespace {

class BattleMenuCommandsTest : public BattleMenuTest {
 protected:
  // Player 0 holds `count` command records (skill ids 100 + i).
  void GiveCommands(int32_t count) {
    CommandRecord* list = rex::GuestPtr<CommandRecord>(commands_.address());
    for (int32_t i = 0; i < count; ++i) {
      list[i] = CommandRecord{};
      list[i].skill_id = 100 + i;
      list[i].inputs[0] = kCommandInputEnd;
    }
    Status(0).command_count = static_cast<int16_t>(count);
    Status(0).command_list = commands_.address();
    Status(0).shown_command = -1;
  }
  // The pause menu of player 0 on its command page (battle mode 0's second item).
  void OpenPage() {
    Open(0, 0, 0);
    Frame(0, kPadDown);
    Frame(0, kPadA);
    RunFrames(16);
    Forget();
  }
  // One press with its held word, then the scroll animation's frames when one started.
  void Press(uint16_t buttons) {
    Frame(0, buttons);
    if (BattleMenu().command_settled == 0) RunFrames(8);
  }

  qvr1::testing::GuestRegion commands_{9 * sizeof(CommandRecord)};
};

TEST_F(BattleMenuCommandsTest, CursorRowsScrollAndPages) {
  struct Case {
    int32_t count;
    std::vector<uint16_t> presses;
    int32_t select;
    int32_t row;
  };
  const Case cases[] = {
      {3, {kPadUp}, 2, 2},                                  // up from the top wraps to the last row
      {4, {kPadDown, kPadDown, kPadDown, kPadDown}, 0, 0},  // down from the last row wraps to the top
      {9, {kPadDown, kPadDown, kPadDown}, 3, 3},
      {9, {kPadDown, kPadDown, kPadDown, kPadDown}, 4, 3},  // the fourth row scrolls
      {9, {kPadUp}, 8, 0},                                  // a scrolling list wraps by scrolling
      {9, {kPadRight}, 4, 0},                               // a page of four
      {9, {kPadLeft}, 5, 0},
      {3, {kPadRight}, 0, 0},  // a list that fits does not page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " records, " << c.presses.size() << " presses");
    GiveCommands(c.count);
    OpenPage();
    EXPECT_EQ(BattleMenu().command_scroll, c.count > 4 ? 1 : 0);
    for (const uint16_t press : c.presses) Press(press);
    EXPECT_EQ(BattleMenu().command_select, c.select);
    EXPECT_EQ(BattleMenu().command_row, c.row);
    Frame(0, kPadY);
    RunFrames(16);
    EXPECT_EQ(BattleMenu().cursor, 1) << "back on the command item";
    Frame(0, kPadStart);
    FramesUntilChoice();
    RunFrames(1);
    ASSERT_EQ(MenuTasks(), 0);
  }
}

TEST_F(BattleMenuCommandsTest, ScrollChangesTheSelectionOnlyWhenItEnds) {
  GiveCommands(7);
  OpenPage();
  for (int32_t i = 0; i < 3; ++i) Frame(0, kPadDown);
  Frame(0, kPadDown);
  EXPECT_EQ(BattleMenu().command_select, 3);
  Frame(0, kPadDown);  // ignored while the rows move
  RunFrames(5);
  EXPECT_EQ(BattleMenu().command_select, 3);
  RunFrames(1);
  EXPECT_EQ(BattleMenu().command_select, 4);
  EXPECT_EQ(BattleMenu().command_settled, 1);
}

TEST_F(BattleMenuCommandsTest, BattleMode4PicksTheShownCommandAndReopensOnIt) {
  BattleIf().mode = kBattleModeOptions;
  GiveCommands(6);
  OpenPage();  // battle mode 4's second item is its command item too
  Press(kPadDown);
  Press(kPadDown);
  Frame(0, kPadA);
  EXPECT_EQ(Status(0).shown_command, 2);
  EXPECT_EQ(Status(0).shown_command_row, 2);
  EXPECT_EQ(FramesUntilChoice(), 16);
  EXPECT_EQ(BattleGetSubMode(), kMenuChoiceContinue) << "the menu closes with its first item";
  RunFrames(1);
  // The next pause opens straight on the shown command; START leaves, Y clears the choice.
  Open(0, 0, 0);
  RunFrames(1);
  EXPECT_EQ(BattleMenu().command_select, 2);
  EXPECT_EQ(BattleMenu().command_row, 2);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(BattleMenu().draw_task)->update,
            rex::GuestAddressOfFunction<&BattleMenuDrawCommandTask>());
  Frame(0, kPadY);
  EXPECT_EQ(Status(0).shown_command, -1);
}

TEST_F(BattleMenuCommandsTest, OutsideBattleMode4AAndStartDoNothing) {
  GiveCommands(3);
  OpenPage();
  Frame(0, kPadA);
  Frame(0, kPadStart);
  RunFrames(20);
  EXPECT_EQ(BattleGetSubMode(), kBattleMenuOpen);
  EXPECT_EQ(Status(0).shown_command, -1);
  EXPECT_TRUE(Sounds().empty());
}

}  // namespace

namespace {

// The fight's pause step with the real menu behind battle event 22: Start on
// player 0's pad opens it, and each choice made on it drives the step.
TEST_F(BattleMenuTest, PauseStepActsOnEachChoiceOfTheMenu) {
  struct Case {
    int16_t mode;
    int32_t downs;
    bool confirmed;
    BattlePauseOutcome outcome;
    std::vector<int32_t> after_battle;
  };
  const Case cases[] = {
      {0, 0, false, BattlePauseOutcome::kRunning, {}},  // continue
      {0, 2, true, BattlePauseOutcome::kRestart, {}},   // restart
      {0, 3, true, BattlePauseOutcome::kExit, {2}},     // quit with its report
      {3, 1, true, BattlePauseOutcome::kExit, {-1}},    // end with -1
  };
  BattleJoinSceneFlow();
  recorder_.otherwise = kSkip;
  const qvr1::testing::StandIn run = [](qvr1::testing::StepArguments) { return std::optional<StepValue>{}; };
  recorder_.stand_ins.IfAsked("BattleRaiseEvent") = run;
  recorder_.stand_ins.IfAsked("BattleGetSubMode") = run;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " item " << c.downs);
    UseBattleWork();
    BattleIf().mode = c.mode;
    Forget();
    qvr1::testing::ExpectAfterBattleReport();
    for (int16_t f = 0; f < 2; ++f) Work().fighters[f].command.pad_slot = f;
    gPadBlock->records[0].pressed = kPadStart;
    ASSERT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kPaused);
    gPadBlock->records[0].pressed = 0;
    ASSERT_EQ(BattleGetSubMode(), kBattleMenuOpen);
    RunFrames(16);
    Pick(c.downs, c.confirmed);
    BattlePauseOutcome outcome = BattlePauseOutcome::kPaused;
    for (int32_t frame = 0; frame < 20 && outcome == BattlePauseOutcome::kPaused; ++frame) {
      RunFrames(1);
      outcome = BattlePauseStep(Work());
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(qvr1::testing::AfterBattleReports(), c.after_battle);
    RunFrames(1);
    ASSERT_EQ(MenuTasks(), 0);
  }
}

// The round's menu phase with the real menu: each item of the decision list a
// battle kind opens ends the phase with its report or starts the battle again.
TEST_F(BattleMenuTest, EveryDecisionItemEndsTheRoundsMenuPhase) {
  struct Case {
    uint8_t kind;
    int16_t mode;
    int32_t return_scene;
    int32_t downs;
    bool confirmed;
    std::vector<int32_t> after_battle;
    size_t setups;
  };
  const Case cases[] = {
      {1, 1, -1, 0, false, {}, 1},                    // versus: retry
      {1, 1, -1, 1, false, {kBattleResultWon}, 0},    // versus: leave
      {0, 0, -1, 0, false, {}, 1},                    // single: retry where nothing follows
      {6, 0, 4, 0, false, {kBattleResultReturn}, 0},  // single: retry goes back to the scene that follows
      {7, 0, -1, 1, true, {1}, 0},                    // single: quit, confirmed
  };
  recorder_.otherwise = kSkip;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " item " << c.downs);
    UseBattleWork();
    Work().params.battle_kind = c.kind;
    BattleIf().mode = c.mode;
    gGameState->return_scene = c.return_scene;
    Forget();
    qvr1::testing::ExpectAfterBattleReport();
    RoundEnterMenu(0);
    ASSERT_EQ(BattleGetSubMode(), kBattleMenuOpen);
    RunFrames(16);
    Pick(c.downs, c.confirmed);
    const auto setups = [this] {
      return std::count_if(recorder_.heard.begin(), recorder_.heard.end(),
                           [](const auto& step) { return step.name == "BattleSetup"; });
    };
    for (int32_t frame = 0; frame < 40 && qvr1::testing::AfterBattleReports().empty() && setups() == 0; ++frame) {
      RunFrames(1);
      RoundMenuStep(0);
    }
    EXPECT_EQ(qvr1::testing::AfterBattleReports(), c.after_battle);
    EXPECT_EQ(static_cast<size_t>(setups()), c.setups);
    EXPECT_EQ(Work().round_phase, c.after_battle.empty() ? kRoundMenu : kRoundExit);
    RunFrames(1);
    ASSERT_EQ(MenuTasks(), 0);
  }
}

}  // namespace

namespace {

TEST_F(BattleMenuTest, FrameSlicesRunInwardsFromTheFarEdges) {
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  *a = Vec4{-100.0f, -50.0f, 0.0f, 1.0f};
  *b = Vec4{100.0f, 50.0f, 0.0f, 1.0f};
  BattleMenuLayoutFrame(a.address(), b.address());
  struct Slice {
    int32_t k;
    float x0, y0, x1, y1;
  };
  const Slice slices[] = {
      {0, -100, -50, -68, -18}, {1, -68, -50, 68, -18}, {2, 100, -50, 68, -18},
      {4, -68, -18, 68, 18},    {6, -100, 50, -68, 18}, {8, 100, 50, 68, 18},
  };
  for (const Slice& s : slices) {
    SCOPED_TRACE(s.k);
    const HudElement& e = HudSlot(0, 75 + s.k);
    EXPECT_EQ(float{e.corner0.x}, s.x0);
    EXPECT_EQ(float{e.corner0.y}, s.y0);
    EXPECT_EQ(float{e.corner1.x}, s.x1);
    EXPECT_EQ(float{e.corner1.y}, s.y1);
    const HudRect& rest = gHudObjects->blocks_b[0][75 + s.k];
    EXPECT_EQ(float{rest.x1}, s.x1);
  }
}

// The confirmation page leaves out only the menu window while the menu is hidden:
// its overlay, dialog, heading and answers are drawn all the same.
TEST_F(BattleMenuTest, AHiddenMenuLeavesOutOnlyTheWindowOfTheConfirmation) {
  Open(0, 0, 0);
  for (int32_t i = 0; i < 3; ++i) Frame(0, kPadDown);
  Frame(0, kPadA);
  RunFrames(16);
  BattleMenu().dim_level = 0.0f;
  size_t drawn[2] = {};
  for (const int16_t visible : {int16_t{1}, int16_t{0}}) {
    BattleMenu().visible = visible;
    TaskRunAll();
    drawn[visible] = TakeDrawnBatches().size();
  }
  EXPECT_GT(drawn[0], 0u) << "the hidden menu's confirmation page";
  EXPECT_LT(drawn[0], drawn[1]) << "without the menu window";
}

// The rows of a list of two, three or four items stand centred in the window, which grows with them, and the
// cursor bar on the first row.
TEST_F(BattleMenuTest, TheRowsStandCentredInTheWindow) {
  for (const int16_t mode : {int16_t{0}, int16_t{1}, int16_t{5}}) {
    SCOPED_TRACE(mode);
    BattleIf().mode = mode;
    Open(0, 0, 0);
    const BattleMenuState& m = BattleMenu();
    const float top = battle_menu::kCentreY + m.window_top_left.y;
    const float bottom = battle_menu::kCentreY + m.window_bottom_right.y;
    const float rows_end = m.list_origin.y + battle_menu::kUnit * static_cast<float>(int32_t{m.item_count});
    EXPECT_GT(m.list_origin.y, top + battle_menu::kUnit) << "the first row inside the window's edge";
    EXPECT_EQ(m.list_origin.y - top, bottom - rows_end) << "as much room above the rows as below them";
    EXPECT_EQ(float{HudSlot(0, 84).position.y}, m.list_origin.y) << "the cursor bar on the first row";
    Frame(0, kPadStart);
    FramesUntilChoice();
    RunFrames(1);
  }
}

TEST_F(BattleMenuTest, LabelsAreCentredOutsideBattleMode4AndBesideTheirValuesInIt) {
  Open(0, 0, 0);
  RunFrames(1);
  EXPECT_EQ(float{HudSlot(0, 85).position.x}, 480.0f) << "centred on the window";
  Frame(0, kPadStart);
  FramesUntilChoice();
  RunFrames(1);
  UseBattleWork();
  BattleIf().mode = kBattleModeOptions;
  Status(0).shown_command = -1;
  Open(0, 0, 0);
  RunFrames(1);
  const BattleMenuState& m = BattleMenu();
  EXPECT_EQ(float{HudSlot(0, 85).position.x}, m.list_origin.x + m.label_width) << "the value column comes last";
  // The last value drawn is option 5's, the sixth line: quit, after it, has no value.
  EXPECT_EQ(float{HudSlot(0, 85).position.y}, m.list_origin.y + 32.0f * 5.0f);
}

}  // namespace

namespace {

TEST_F(BattleMenuTest, NoticeWindowIsCentredUnderItsOutlineOverTheDimmedScreen) {
  Open(0, 0, 0);
  gPadBlock->records[0].status = 0;
  Frame(0, kPadDown);
  RunFrames(15);  // the notice fades in fully
  const std::vector<DrawnBatch> drawn = FrameDrawn();
  // The screen dimmed to half, over the whole frame.
  const std::vector<DrawnBatch> dims = BatchesOfSize(drawn, 6, kFrameWidth, kFrameHeight);
  ASSERT_FALSE(dims.empty());
  EXPECT_EQ(dims.back().vertices[0].colour >> 24, 0x7Fu);
  // The window: two units each way of the centre for a notice image of no size, half filled.
  const std::vector<DrawnBatch> windows = BatchesOfSize(drawn, 6, 64.0f, 64.0f);
  ASSERT_EQ(windows.size(), 1u);
  const Extent window = ExtentOf(windows[0]);
  EXPECT_EQ(windows[0].vertices[0].colour >> 24, 0x7Fu);
  // The outline runs round the window's corners and closes on the first.
  const std::vector<DrawnBatch> outlines = BatchesOfSize(drawn, 5, 64.0f, 64.0f);
  ASSERT_EQ(outlines.size(), 1u);
  const auto& line = outlines[0].vertices;
  const float corners[5][2] = {{window.x0, window.y0},
                               {window.x0, window.y1},
                               {window.x1, window.y1},
                               {window.x1, window.y0},
                               {window.x0, window.y0}};
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(line[k].x, corners[k][0]) << k;
    EXPECT_EQ(line[k].y, corners[k][1]) << k;
  }
  // The notice image is centred on the window.
  const DrawnBatch& image = drawn.back();
  ASSERT_EQ(image.vertices.size(), 6u);
  EXPECT_EQ(ExtentOf(image), (Extent{(window.x0 + window.x1) * 0.5f, (window.y0 + window.y1) * 0.5f,
                                     (window.x0 + window.x1) * 0.5f, (window.y0 + window.y1) * 0.5f}));
}

}  // namespace

namespace {

TEST_F(BattleMenuCommandsTest, ThumbFollowsTheSelectionAndTheHighlightSitsOnTheRows) {
  // Row pieces 10-12 wide and highlight pieces 13-15 wide, all at the same place.
  for (int32_t piece = 0; piece < 6; ++piece) {
    HudElement& e = HudSlot(0, 86 + piece);
    e.corner0 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    e.corner1 = Vec4{10.0f + static_cast<float>(piece), 20.0f, 0.0f, 1.0f};
  }
  GiveCommands(9);
  OpenPage();
  struct Case {
    int32_t select, row;
    float thumb_drop;  // the selection's share of the thumb's travel
  };
  const float travel = battle_menu::kCommandPage.thumb_travel;
  const Case cases[] = {{0, 0, 0.0f}, {4, 3, travel / 2.0f}, {8, 3, travel}};
  float thumb_top = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    while (BattleMenu().command_select != c.select) Press(kPadDown);
    ASSERT_EQ(BattleMenu().command_row, c.row);
    const std::vector<DrawnBatch> drawn = FrameDrawn();
    const std::vector<DrawnBatch> thumbs = BatchesOfSize(drawn, 6, 12.0f, 16.0f);
    ASSERT_EQ(thumbs.size(), 1u);
    if (c.select == 0) thumb_top = ExtentOf(thumbs[0]).y0;
    EXPECT_EQ(ExtentOf(thumbs[0]).y0 - thumb_top, c.thumb_drop);
    const std::vector<DrawnBatch> rows = BatchesOfSize(drawn, 6, 10.0f, 20.0f);
    ASSERT_EQ(rows.size(), 4u) << "four rows";
    for (size_t r = 1; r < rows.size(); ++r)
      EXPECT_EQ(ExtentOf(rows[r]).y0 - ExtentOf(rows[r - 1]).y0, battle_menu::kCommandPage.row_pitch);
    const std::vector<DrawnBatch> highlight = BatchesOfSize(drawn, 6, 13.0f, 20.0f);
    ASSERT_EQ(highlight.size(), 1u);
    EXPECT_EQ(ExtentOf(highlight[0]).x0, ExtentOf(rows[0]).x0) << "the highlight's layout is the rows'";
    EXPECT_EQ(ExtentOf(highlight[0]).y0, ExtentOf(rows[static_cast<size_t>(c.row)]).y0);
  }
}

}  // namespace
