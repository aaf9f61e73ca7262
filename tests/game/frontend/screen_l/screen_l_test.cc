// Screen L run through the real front-end menu: the menu loads it, starts it
// from its build state, takes control back and releases it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_l/constants.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/game_data/game_data_fixture.h"

namespace qvr1::testing {
namespace {

// The helpers read the screen's task and group from gScreenLBlock at each call and keep no copy,
// because both words return to 0 during a test, the task when it is killed and the group at the
// release.
class ScreenLTest : public FrontMenuTest {
 protected:
  static uint32_t Task() { return gScreenLBlock->task; }
  static uint32_t Group() { return gScreenLBlock->group; }
  template <auto Function>
  static uint32_t Address() {
    return rex::GuestAddressOfFunction<Function>();
  }
  // Frames until screen L's task is in `state`; false after `frames`.
  bool RunScreenLTo(uint32_t state, int32_t frames = 300) {
    // The state is checked before each step, so a state already reached costs no frame. With
    // frames = 2 the state must hold now or after one frame. The state after the last step is not
    // looked at. A task word of 0 counts as not there yet, and no state is read through it.
    for (int32_t i = 0; i < frames; ++i) {
      if (Task() != 0 && State(Task()) == state) return true;
      Frame();
    }
    return false;
  }
  // Returns a reference to the live slot, so a caller that holds it across a Frame() sees the new
  // values.
  static SpriteSlot& SlotOf(uint32_t group, int32_t element) {
    return SpriteSlotAt(SpriteSlotOf(group, element, "test"));
  }
  static Vec4 OverlayColour() {
    // The overlay is element 3 of the screen's own group. When it is absent the colour is all -1,
    // which no expected alpha equals, so a missing overlay fails the comparison instead of reading
    // through address 0.
    const uint32_t task = SpriteElementTask(Group(), 3, SpriteElementKind::kLine, SpriteEmptySlot::kRefused, "test");
    return task == 0 ? Vec4{-1.0f, -1.0f, -1.0f, -1.0f} : rex::GuestPtr<SpriteLineTask>(task)->colour;
  }
};

// The side labels the menu shows for each side choice: first side, second side.
constexpr int32_t kLabels[4][2] = {{37, 39}, {37, 43}, {137, 39}, {137, 43}};

TEST_F(ScreenLTest, VariantFourOpensThenHandsBackOnItsHundredthFrame) {
  LoadAndStart(4, 0);
  // The first two requests are skipped, and the third and fourth are compared in order.
  EXPECT_EQ(std::vector<int32_t>(requested_.begin() + 2, requested_.begin() + 4), (std::vector<int32_t>{549, 548}));
  ASSERT_TRUE(RunScreenLTo(Address<&ScreenLStateUncoverMode4>()));
  // The uncover starts on the 25th call, with the music.
  for (int32_t call = 1; call < 25; ++call) Frame();
  // After 24 calls the uncover must still be absent. The next Frame() is the 25th, so a start one
  // call early or late fails.
  const Steps early = steps_.Names();
  EXPECT_EQ(std::find(early.begin(), early.end(), "TransitionStartUncover"), early.end());
  Frame();
  EXPECT_EQ(steps_.ArgumentsOf("TransitionStartUncover"), (std::vector<StepValue>{-1, 0u, 0u}));
  EXPECT_EQ(steps_.ArgumentsOf("StreamPlay"), (std::vector<StepValue>{0, 1259u, 0}));
  // A limit of 2 allows one frame at most between the uncover and the hand-back state.
  ASSERT_TRUE(RunScreenLTo(Address<&ScreenLStateHandBackMode4>(), 2));
  // Elements 0, 1 and 2 show images 4, 2 and 0.
  for (int32_t element = 0; element < 3; ++element) EXPECT_EQ(ImageOf(element, Group()), 4 - 2 * element);
  EXPECT_FLOAT_EQ(OverlayColour().w, screen_l::kOverlayAlpha);
  // 99 calls leave both the screen and the menu waiting. The hundredth does two things at once:
  // the screen's task goes idle and the menu resumes with a fade.
  for (int32_t call = 1; call < 100; ++call) Frame();
  EXPECT_EQ(State(Task()), Address<&ScreenLStateHandBackMode4>()) << "99 calls";
  EXPECT_EQ(State(gFrontMenu->menu_task), Address<&FrontMenuUnlockWatch>());
  Frame();
  EXPECT_EQ(State(Task()), kTaskIdle);
  EXPECT_EQ(State(gFrontMenu->menu_task), Address<&FrontMenuResumeWithFade>());
  // The menu's fade takes the overlay away from the alpha it stands at, never darker on the way.
  float level = screen_l::kOverlayAlpha;
  // Ends when the overlay's element is gone, with 60 frames as the limit. Each alpha is compared
  // with the one before it, so the fade may pause but may not rise.
  for (int32_t frame = 0; frame < 60 && SpriteGetStateIn(Group(), 3) != kSpriteNone; ++frame) {
    EXPECT_LE(OverlayColour().w, level) << "frame " << frame << " of the hand-back";
    level = OverlayColour().w;
    Frame();
  }
  ASSERT_TRUE(RunToSelection());
  EXPECT_EQ(SpriteGetStateIn(Group(), 3), kSpriteNone) << "the menu's fade took the overlay away";
  EXPECT_EQ(ImageOf(0, Group()), 4) << "the background stays until the release";
  FrontMenuRelease();
}

TEST_F(ScreenLTest, SceneArgumentOneShowsTheStoredChoiceAtOnce) {
  // Values outside 0 to 3, here 7 and -1, are shown as option 0.
  const struct {
    int32_t stored;
    int32_t shown;  // the option the labels show
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stored choice " << c.stored);
    gGameState->controller_layout = c.stored;
    // A mark: starting a side choice sets the wins to 0, so a 3 that survives shows that this path
    // started none.
    gSideWins->side[0] = 3;
    LoadAndStart(2, kShowStoredChoice);
    ASSERT_TRUE(RunScreenLTo(Address<&ScreenLStateIntro>()));
    for (int32_t call = 1; call < 100; ++call) Frame();
    EXPECT_EQ(State(Task()), Address<&ScreenLStateIntro>());
    Frame();
    EXPECT_EQ(State(Task()), kTaskIdle);
    EXPECT_EQ(State(gFrontMenu->menu_task), Address<&FrontMenuResumeWithFade>());
    EXPECT_EQ(gFrontMenu->arrangement, c.shown);
    // ImageOf without a group looks in the menu's sprites, where elements 3 and 4 are the two side
    // labels. With Group() it looks in the screen's own, where element 4 is the title.
    EXPECT_EQ(ImageOf(3), kLabels[c.shown][0]);
    EXPECT_EQ(ImageOf(4), kLabels[c.shown][1]);
    EXPECT_EQ(ImageOf(4, Group()), -1) << "no title";
    EXPECT_EQ(gSideWins->side[0], 3) << "no choice begins";
    ASSERT_TRUE(RunToSelection());
    FrontMenuRelease();
    Frame();
  }
}

// By the label table, bit 1 of an option changes the first side's label and bit 0 the second's.
// Player 0 alone is offered options 1 and 3, player 1 alone 2 and 3, and with two pads all four
// are offered. Who may confirm an offered option is a further rule, which the rows with two pads
// test.
TEST_F(ScreenLTest, TheConnectedPadsDecideTheOptionsAndTheConfirmations) {
  // One player's input for one frame: buttons in pressed, the digital pad in repeat, the stick in
  // stick_repeat.
  struct Input {
    uint32_t player;
    uint16_t pressed, repeat, stick_repeat;
  };
  constexpr uint16_t kCancel = kY;
  // In these rows sound 2 goes with a step, 3 with a confirmation, 5 with a cancel and 6 with a
  // refusal. The sounds are compared as a list, so their order counts too.
  const struct {
    const char* what;
    std::initializer_list<uint32_t> connected;
    int32_t stored;  // where the cursor starts
    std::vector<Input> inputs;
    uint32_t possible;  // bit i: option i offered
    int32_t chosen;     // -1: nothing chosen
    std::vector<int32_t> sounds;
    bool cancelled;
  } cases[] = {
      {"player 0 alone cannot confirm 0", {0}, 0, {{0, kA, 0, 0}}, 0b1010, -1, {6}, false},
      {"player 0 alone confirms 1", {0}, 1, {{0, kA, 0, 0}}, 0b1010, 1, {3}, false},
      {"player 1 alone confirms 2", {1}, 2, {{1, kA, 0, 0}}, 0b1100, 2, {3}, false},
      {"player 1 alone cannot confirm 1", {1}, 1, {{1, kA, 0, 0}}, 0b1100, -1, {6}, false},
      {"player 0 cannot give the first side away", {0, 1}, 2, {{0, kA, 0, 0}}, 0b1111, -1, {6}, false},
      {"player 1 confirms 2", {0, 1}, 2, {{1, kA, 0, 0}}, 0b1111, 2, {3}, false},
      {"player 1 cannot take player 0's side", {0, 1}, 1, {{1, kA, 0, 0}}, 0b1111, -1, {6}, false},
      {"player 2 confirms 1 for player 0", {0, 2}, 1, {{2, kA, 0, 0}}, 0b1111, 1, {3}, false},
      {"player 3 confirms 0", {0, 3}, 0, {{3, kA, 0, 0}}, 0b1111, 0, {3}, false},
      {"down wraps 3 to 0", {0, 1}, 3, {{1, 0, kDown, 0}, {0, kA, 0, 0}}, 0b1111, 0, {2, 3}, false},
      {"up wraps 0 to 3", {0, 1}, 0, {{0, 0, kUp, 0}, {1, kA, 0, 0}}, 0b1111, 3, {2, 3}, false},
      {"up with down steps on", {0}, 0, {{0, 0, kUp | kDown, 0}, {0, kA, 0, 0}}, 0b1010, 1, {2, 3}, false},
      {"the stick steps too", {0}, 2, {{0, 0, 0, kDown}, {0, kA, 0, 0}}, 0b1010, 3, {2, 3}, false},
      {"confirm with cancel confirms", {0}, 1, {{0, kA | kCancel, 0, 0}}, 0b1010, 1, {3}, false},
      {"any player cancels", {0}, 1, {{3, kCancel, 0, 0}}, 0b1010, -1, {5}, true},
      {"nothing connected, nothing offered", {}, 3, {{0, kA, 0, 0}}, 0b0000, -1, {6}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Connect(c.connected);
    gGameState->controller_layout = c.stored;
    // Values other than 0, so that the reset at the start of the choice can be seen.
    gSideWins->side[0] = 3;
    gSideWins->side[1] = 4;
    *gSceneRequest = -1;
    LoadAndStart(2, 0);
    ASSERT_TRUE(RunToSideChoice());
    EXPECT_EQ(gSideWins->side[0], 0) << "a choice begins";
    EXPECT_EQ(gSideWins->side[1], 0);
    // Option i uses image 11 + 2i, and the expected x is four times the image number: a stored
    // choice of 2 gives image 15 and x = 60.
    const float option_x = 4.0f * static_cast<float>(11 + 2 * c.stored);
    EXPECT_FLOAT_EQ(SlotOf(Group(), 12).position_x, option_x) << "the cursor starts on the stored choice";
    Frame();
    for (int32_t i = 0; i < 4; ++i) {
      // The shift binds tighter than the mask. For 0b1010, options 1 and 3 come out as offered.
      const bool possible = (c.possible >> i & 1u) != 0;
      // Not being offered goes before the cursor: such an option is black and dimmed in alpha even
      // with the cursor on it, as in the first row. Among the offered ones, the cursor's option is
      // at full grey and the others at kDim.
      const float grey = !possible ? 0.0f : i == c.stored ? 1.0f : screen_l::kDim;
      const float alpha = possible ? 1.0f : screen_l::kDim;
      const SpriteSlot& option = SlotOf(Group(), 8 + i);
      EXPECT_EQ(ImageOf(8 + i, Group()), 11 + 2 * i);
      EXPECT_FLOAT_EQ(option.colour[0], grey) << "option " << i;
      EXPECT_FLOAT_EQ(option.colour[3], alpha) << "option " << i;
    }
    ForgetHeard();
    for (const Input& input : c.inputs) {
      Release();
      // The pad record is found through player_map, since a player's number need not be the number
      // of the record.
      PadRecord& pad = gPadBlock->records[gPadBlock->player_map[input.player]];
      pad.pressed = input.pressed;
      pad.repeat = input.repeat;
      pad.stick_repeat = input.stick_repeat;
      Frame();
      Release();
      // A step starts a slide of the cursor. It is waited out here, so that the next input reaches
      // the select state.
      for (int32_t i = 0; i < 10 && State(Task()) == Address<&FrontMenuCursorSlide>(); ++i) Frame();
    }
    EXPECT_EQ(MenuSounds(), c.sounds);
    // Only a cancel asks for a scene, number 5. The -1 set before the load has to survive in the
    // other rows.
    EXPECT_EQ(*gSceneRequest, c.cancelled ? 5 : -1);
    if (c.cancelled) {
      EXPECT_EQ(State(Task()), Address<&StubNoOp>());
    } else if (c.chosen < 0) {
      EXPECT_EQ(State(Task()), Address<&ScreenLStateSelect>());
      EXPECT_EQ(ScreenLChoiceWorkOf(Task()).selection, c.stored) << "a refusal leaves the cursor";
      EXPECT_EQ(gGameState->controller_layout, c.stored);
    } else {
      EXPECT_EQ(State(Task()), Address<&ScreenLStateDecided>());
      // A confirmation writes the choice in two places, the stored layout and the menu's
      // arrangement. The refusal branch above checks that the stored one stays as it was.
      EXPECT_EQ(gGameState->controller_layout, c.chosen);
      EXPECT_EQ(gFrontMenu->arrangement, c.chosen);
      // The closing hands the menu the labels of the choice and takes the overlay away.
      ASSERT_TRUE(RunToSelection());
      EXPECT_EQ(State(Task()), kTaskIdle);
      EXPECT_EQ(ImageOf(3), kLabels[c.chosen][0]);
      EXPECT_EQ(ImageOf(4), kLabels[c.chosen][1]);
      EXPECT_EQ(SpriteGetStateIn(Group(), 3), kSpriteNone);
      for (int32_t i = 8; i < 12; ++i) EXPECT_EQ(SpriteGetStateIn(Group(), i), kSpriteNone) << i;
      EXPECT_EQ(ImageOf(0, Group()), 4);
    }
    FrontMenuRelease();
    Frame();
  }
}

TEST_F(ScreenLTest, TheLabelsFlyToTheirPlacesWhileTheOverlayFades) {
  Connect({0});
  gGameState->controller_layout = 1;
  LoadAndStart(2, 0);
  ASSERT_TRUE(RunToSideChoice());
  // Choice 1 flies images 36 and 42 from key 0 to key 1; the closing title (image 6) lasts 80 frames.
  const auto key = [](uint32_t group, int32_t image, int32_t k) -> Vec4& {
    // Returns a reference into the loaded sheet, so the assignments below change the keys the
    // flight will read. They have to come after the load and before the confirmation.
    const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(SpriteImageEntryOf(group, image, "test"));
    return rex::GuestPtr<ShapeFrameKey>(entry.frame_keys)[k].position;
  };
  key(gFrontMenu->group, 36, 0) = Vec4{100.0f, 50.0f, 5.0f, 1.0f};
  key(gFrontMenu->group, 36, 1) = Vec4{300.0f, 200.0f, 5.0f, 1.0f};
  // The second label's heights, 60 and 210, differ on purpose from the first's 50 and 200. A
  // flight that used them would fail the height checks below.
  key(gFrontMenu->group, 42, 0) = Vec4{700.0f, 60.0f, 5.0f, 1.0f};
  key(gFrontMenu->group, 42, 1) = Vec4{510.0f, 210.0f, 5.0f, 1.0f};
  ShapeEntry& closing = *rex::GuestPtr<ShapeEntry>(SpriteImageEntryOf(Group(), 6, "test"));
  // Both periods are set to 80, so the closing title is still running through the 72 calls watched
  // below.
  closing.frame_period = 80;
  closing.part_period = 80;
  Tap(0, kA);
  ASSERT_TRUE(RunScreenLTo(Address<&ScreenLStateHandBack>(), 20));
  EXPECT_EQ(ImageOf(3), 36);
  EXPECT_EQ(ImageOf(4), 42);
  float y = 50.0f;  // both labels share the first label's height and its step: 0, then 0.5 more each call
  for (int32_t n = 1; n <= 72; ++n) {
    SCOPED_TRACE(::testing::Message() << "call " << n);
    Frame();
    ASSERT_EQ(State(Task()), Address<&ScreenLStateHandBack>());
    const SpriteSlot& first = SlotOf(gFrontMenu->group, 3);
    const SpriteSlot& second = SlotOf(gFrontMenu->group, 4);
    if (n < 30) {
      // The step grows by 0.5 a call from 0: after three calls y is 50 + 0 + 0.5 + 1 = 51.5.
      y += 0.5f * static_cast<float>(n - 1);
      // The product is rounded as a float and only then widened, and the sums are done in double,
      // so the rounding follows that order. At call 15, t is about 0.5, which puts the labels near
      // x = 200 and x = 605.
      const double t = static_cast<double>(static_cast<float>(n) * (1.0f / 30.0f));
      EXPECT_FLOAT_EQ(first.position_x, static_cast<float>(100.0 + 200.0 * t));
      EXPECT_FLOAT_EQ(second.position_x, static_cast<float>(700.0 - 190.0 * t));
      EXPECT_FLOAT_EQ(first.position_y, y);
      EXPECT_FLOAT_EQ(second.position_y, y);
    } else {
      // From call 30 on, the labels stand exactly on their end keys, with no rounding left over
      // from the steps.
      EXPECT_FLOAT_EQ(first.position_x, 300.0f);
      EXPECT_FLOAT_EQ(second.position_x, 510.0f);
      EXPECT_FLOAT_EQ(first.position_y, 200.0f);
      EXPECT_FLOAT_EQ(second.position_y, 200.0f) << "the first label's end height";
    }
    // The alpha falls by one kFadeFactor a call until call 70. Calls 71 and 72 check that it then
    // holds.
    const float alpha = screen_l::kFadeFactor * (screen_l::kFadeEnd - static_cast<float>(std::min(n, 70)));
    EXPECT_FLOAT_EQ(OverlayColour().w, alpha);
  }
  // The closing title's end hands back: the overlay goes, the menu resumes.
  ASSERT_TRUE(RunScreenLTo(kTaskIdle, 20));
  EXPECT_EQ(SpriteGetStateIn(Group(), 3), kSpriteNone);
  // The menu resumes without a fade of its own here, since the closing has already taken the
  // overlay away.
  EXPECT_EQ(State(gFrontMenu->menu_task), Address<&FrontMenuResume>());
  FrontMenuRelease();
}

// Over the test game data's files the closing of each choice lands both labels where the menu's sheet places them,
// and the overlay has faded out when it goes.
TEST_F(ScreenLTest, OverTheTestGameDataTheLabelsLandOnTheirPlacesAsTheOverlayClears) {
  const std::vector<std::vector<uint8_t>> entries = TestArchiveEntries("us");
  ServeTestGameData(entries);
  UnlockAll();
  Connect({0, 1});
  // A label's resting place is the first frame key of its own image in the menu's sheet. It is
  // looked up again at each use, since every choice loads the menu anew.
  const auto place_of = [](int32_t image) {
    const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(SpriteImageEntryOf(gFrontMenu->group, image, "test"));
    return rex::GuestPtr<ShapeFrameKey>(entry.frame_keys)[0].position;
  };
  for (int32_t choice = 0; choice < 4; ++choice) {
    SCOPED_TRACE(::testing::Message() << "choice " << choice);
    gGameState->controller_layout = choice;
    LoadAndStart(2, 0);
    ASSERT_TRUE(RunToSideChoice());
    // Both pads are connected, so all four options are offered, but option 2 needs player 1's
    // button. Player 0 can confirm 0, 1 and 3.
    Tap(choice == 2 ? 1 : 0, kA);  // player 0 may not hand the first side to the computer
    ASSERT_TRUE(RunScreenLTo(Address<&ScreenLStateHandBack>(), 60));
    ASSERT_TRUE(RunScreenLTo(kTaskIdle));
    // Can be read after the end because the task is idle, not dead, and its work is still there. A
    // counter short of its limit would mean that the overlay was removed in the middle of its
    // fade.
    EXPECT_EQ(ScreenLWorkOf(Task()).counter, screen_l::kFadeCounterLimit) << "the overlay went before it was clear";
    ASSERT_TRUE(RunToSelection());
    for (int32_t side = 0; side < 2; ++side) {
      SCOPED_TRACE(::testing::Message() << "side " << side);
      const int32_t label = kLabels[choice][side];
      EXPECT_EQ(ImageOf(3 + side), label);
      const SpriteSlot& slot = SlotOf(gFrontMenu->group, 3 + side);
      EXPECT_FLOAT_EQ(slot.position_x, place_of(label).x);
      EXPECT_FLOAT_EQ(slot.position_y, place_of(label).y);
    }
    FrontMenuRelease();
    Frame();
  }
}

TEST_F(ScreenLTest, BackingOutOfTheMenuReturnsToTheChoiceOnTheLastConfirmation) {
  UnlockAll();
  Connect({0});
  LoadAndStart(2, 0);
  ASSERT_TRUE(RunToSideChoice());
  Tap(0, 0, kDown);
  // The step down starts the cursor's slide, so the confirmation waits until the select state is
  // back.
  ASSERT_TRUE(RunScreenLTo(Address<&ScreenLStateSelect>(), 10));
  Tap(0, kA);
  ASSERT_TRUE(RunToSelection());
  ASSERT_EQ(gGameState->controller_layout, 1);
  // A mark set after the choice was made. The first entry reset the wins, and the last check shows
  // that coming back does not.
  gSideWins->side[0] = 5;
  Frame();
  Tap(0, kY);
  EXPECT_EQ(State(Task()), Address<&ScreenLStateReenter>());
  EXPECT_EQ(ImageOf(3), -1) << "the menu took its labels away";
  Frame();
  // The overlay comes back clear and darkens by one step a frame over 35 calls.
  ASSERT_EQ(State(Task()), Address<&ScreenLStateReenterFade>());
  EXPECT_EQ(ImageOf(4, Group()), 5) << "the title again";
  // The first call sets alpha 0, so call k gives k - 1 steps. The loop runs calls 2 to 34, and the
  // call after it is the 35th, with 34 steps.
  Frame();
  EXPECT_FLOAT_EQ(OverlayColour().w, 0.0f);
  for (int32_t call = 2; call < 35; ++call) Frame();
  EXPECT_EQ(State(Task()), Address<&ScreenLStateReenterFade>());
  Frame();
  EXPECT_FLOAT_EQ(OverlayColour().w, screen_l::kReenterAlphaStep * 34.0f);
  EXPECT_EQ(State(Task()), Address<&ScreenLStateTitleDone>());
  ASSERT_TRUE(RunToSideChoice()) << "the heading has long switched: the options follow";
  Frame();
  EXPECT_EQ(ScreenLChoiceWorkOf(Task()).selection, 1);
  // Option 1 uses image 13, so the cursor belongs at x = 52: it starts on the choice confirmed
  // last.
  EXPECT_FLOAT_EQ(SlotOf(Group(), 12).position_x, 4.0f * 13.0f) << "the cursor on option 1";
  EXPECT_EQ(gSideWins->side[0], 5) << "the carried wins stay at re-entry";
  FrontMenuRelease();
}

TEST_F(ScreenLTest, ReleaseEndsOnlyWhatTheScreenStillHoldsAndClosesItsRequests) {
  // The baseline for the whole test. The count has to come back to it after the doubled load and
  // again after the full run.
  const int32_t requests_before = RequestsTaken();
  // Loading twice closes the first load's requests.
  FrontMenuLoad(2, 0);
  // Loads the screen a second time while the first load's requests are still held, so the block's
  // request words are overwritten.
  ScreenLLoadMode2();
  FrontMenuRelease();
  EXPECT_EQ(RequestsTaken(), requests_before);

  LoadAndStart(2, 0);
  ASSERT_TRUE(RunScreenLTo(Address<&ScreenLStateIntro>()));
  // The two addresses are copied now because the release clears them in the block. They are needed
  // afterwards to ask the pool whether the blocks are gone.
  const uint32_t data = gScreenLBlock->data[0];
  const uint32_t sheet = gScreenLBlock->data[1];
  ASSERT_NE(data, 0u);
  ASSERT_NE(sheet, 0u);
  // The scene dispatcher's kill ends the task: its slot forgets it at once.
  TaskKillPriorityRange(0x1000, 0xEFFF, 0);
  EXPECT_EQ(Task(), 0u);
  Frame();
  // A task made afterwards may take the record over; the release leaves it alone.
  const uint32_t stranger = TaskCreateNamed(kTaskIdle, 0, 0x6000, 8, 8, "stranger");
  ScreenLRelease();
  EXPECT_NE(State(stranger), kTaskDead);
  EXPECT_EQ(Group(), 0u);
  EXPECT_EQ(gScreenLBlock->data[0], 0u);
  EXPECT_EQ(gScreenLBlock->data[1], 0u);
  // A size of 0 from the pool means that no live block starts at this address any more.
  EXPECT_EQ(PoolBlockSize(data), 0u);
  EXPECT_EQ(PoolBlockSize(sheet), 0u);
  ScreenLRelease();  // a second release finds nothing to end
  // The test made this task, so the test ends it; neither release may do so.
  TaskKill(stranger);
  FrontMenuRelease();
  Frame();
  EXPECT_EQ(RequestsTaken(), requests_before);
}

TEST_F(ScreenLTest, WithoutItsSheetTheScreenHandsTheStoredChoiceBackAtOnce) {
  UnlockAll();
  steps_.stand_ins["LoaderRequest"] =
      [this, next = steps_.stand_ins["LoaderRequest"]](StepArguments arguments) -> std::optional<StepValue> {
    if (std::get<int32_t>(arguments[0]) == 922) return StepValue{~0u};  // refused
    return next(arguments);
  };
  gGameState->controller_layout = 3;
  LoadAndStart(2, 0);
  EXPECT_EQ(gScreenLBlock->requests[1], 0u) << "a refused request is stored as none";
  // With a limit of 20 frames the menu must get to its selection almost at once, with no intro and
  // no choice in between.
  ASSERT_TRUE(RunToSelection(20));
  EXPECT_EQ(Group(), 0u);
  // Option 3 gives labels 137 and 43. They are the menu's own sprites, so they can be shown even
  // though the screen has no group.
  EXPECT_EQ(ImageOf(3), kLabels[3][0]);
  EXPECT_EQ(ImageOf(4), kLabels[3][1]);
  FrontMenuRelease();
}

}  // namespace
}  // namespace qvr1::testing
