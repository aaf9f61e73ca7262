// Screen I in the front-end menu: its start-up on its frames, the input and
// its precedence, the choice and the hand-back, the cancel, the re-entry from
// the menu, and the loads and releases.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/signals/flow_words.h"
#include "tests/game/frontend/screen_i/screen_i_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Drives the screen through its states by running frames and feeding pad input, then checks the
// state function, the shared words, the sprite slots and the recorded calls. A typical test brings
// the screen to its selection with RunToSelect, presses, runs frames, and ends with a release,
// because the screen's words are global and the next case loads over them. Call order is judged by
// the recorder: HeardAt gives the index of the first call of a name, or -1 when there was none.
// Other tests call the load and release directly, or kill the tasks, to check who owns requests
// and pool blocks.
int32_t HeardAt(const StepRecorder& steps, std::string_view name) {
  for (size_t i = 0; i < steps.heard.size(); ++i) {
    if (steps.heard[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

TEST_F(ScreenITest, StartUpUncoversOnTheTwentyFifthFrameAndShowsTheIntroAfterAHundred) {
  *gScreenISelection = 0;
  LoadAndStart(3, 0);
  ASSERT_GT(RunUntil([] { return In<&ScreenIStateUncover>(); }), 0) << "the files are taken in one frame";
  EXPECT_NE((*gScreenIData)[screen_i::kPackageData], 0u);
  EXPECT_NE((*gScreenIData)[screen_i::kSheetData], 0u);
  EXPECT_NE((*gScreenIData)[screen_i::kAnimationData], 0u);
  for (const rex::be<uint32_t>& request : *gScreenIRequests) EXPECT_EQ(request, 0u);
  EXPECT_EQ(*gFlowSignal, 1);
  // RunUntil counts from 1 and tests after each frame, so 25 means the call came during the 25th
  // frame after the uncover state was first seen.
  EXPECT_EQ(RunUntil([this] { return Heard("TransitionStartUncover"); }), 25);
  Frame();
  EXPECT_TRUE(In<&ScreenIStateIntro>());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ScreenIImageOf(static_cast<int32_t>(i)), screen_i::kFrameImages[i]);
  EXPECT_EQ(rex::GuestPtr<SpriteLineTask>(Slot(screen_i::kOverlayElement).task)->colour.w, screen_i::kOverlayAlpha);
  EXPECT_LT(HeardAt(steps_, "SceneScreenCLoad"), HeardAt(steps_, "StreamPlay"));
  EXPECT_EQ(std::get<uint32_t>(steps_.ArgumentsOf("StreamPlay")[1]), screen_i::kMusicStream);
  // No image is set on this element until the intro state has run its hundred frames; -1 stands
  // for none.
  EXPECT_EQ(ScreenIImageOf(screen_i::kIntroElement), -1);
  EXPECT_EQ(RunUntil([] { return In<&ScreenIStateCarouselStart>(); }), 100);
  EXPECT_EQ(ScreenIImageOf(screen_i::kIntroElement), screen_i::kIntroImage);
  EXPECT_EQ(MenuSounds().back(), screen_i::kIntroSound);
  EXPECT_EQ(LiveTasksNamed(screen_i::kItemTaskName), 0) << "no item before element 4 holds its intro";
  EXPECT_EQ(StreamQueueCount((*gScreenITasks)[screen_i::kStreamQueueTask]), 1) << "stream 1380 is queued";
  // More than one frame must pass between the carousel's start and the selection, during which the
  // three item tasks appear.
  EXPECT_GT(RunUntil([] { return In<&ScreenIStateSelect>(); }), 1);
  EXPECT_EQ(LiveTasksNamed(screen_i::kItemTaskName), 3);
  FrontMenuRelease();
}

// Arrays are indexed by element, not by choice. Element 4 + i shows choice (selection + i) % 3,
// drawn with value 3 + choice: selection 2 gives choices 2, 0, 1 and so values 5, 3, 4. A choice
// above `highest` is dimmed. The animation equals the selection when that is unlocked, and
// selection + 2 when it is locked, so a locked 1 gives 3 and a locked 2 gives 4.
struct IntroCase {
  int32_t selection, highest;
  std::array<int32_t, 3> values;  // the draw values of elements 4, 5, 6
  std::array<float, 3> alphas;
  int32_t animation;
};

TEST_F(ScreenITest, IntroItemsAndTheAnimationFollowTheSelectionAndTheLocks) {
  constexpr float d = screen_i::kDim;
  const IntroCase cases[] = {
      {0, 2, {3, 4, 5}, {1.0f, 1.0f, 1.0f}, 0}, {2, 2, {5, 3, 4}, {1.0f, 1.0f, 1.0f}, 2},
      {1, 0, {4, 5, 3}, {d, d, 1.0f}, 3},       {2, 0, {5, 3, 4}, {d, 1.0f, d}, 4},
      {0, 0, {3, 4, 5}, {1.0f, d, d}, 0},
  };
  for (const IntroCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "selection " << c.selection << ", highest " << c.highest);
    *gScreenISelection = c.selection;
    gGameState->short_list_highest = c.highest;
    LoadAndStart(3, 0);
    // The intro images are checked here, before the screen goes on to the selection, where the
    // item tasks are live.
    ASSERT_GT(RunUntil([] { return In<&ScreenIStateCarouselStart>(); }), 0);
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t element = screen_i::kFirstItemElement + i;
      EXPECT_EQ(ScreenIImageOf(element), screen_i::kIntroItemImages[static_cast<size_t>(i)]);
      EXPECT_EQ(ElementTask(element).texture_index, c.values[static_cast<size_t>(i)]);
      EXPECT_EQ(Slot(element).colour[3], c.alphas[static_cast<size_t>(i)]);
    }
    ASSERT_GT(RunUntil([] { return In<&ScreenIStateSelect>(); }), 0);
    const uint32_t sprite = (*gScreenITasks)[screen_i::kAnimSpriteTask];
    ASSERT_NE(sprite, 0u);
    // The work block lies inside the task's own memory, at a fixed offset from its address, hence
    // the check for a zero task first.
    EXPECT_EQ(rex::GuestPtr<AnimSpriteWork>(sprite + kSpriteTaskWorkOffset)->pending_image, c.animation);
    FrontMenuRelease();
  }
}

// One frame of input and its expected outcome. Confirm and cancel are taken from `pressed`, turns
// from `repeat` or `stick`. `highest` is inclusive: selection 1 with highest 1 can be chosen, with
// highest 0 it is refused. `sounds` lists every menu sound of that frame in order.
struct InputCase {
  const char* what;
  int32_t selection, highest;
  bool second_player_chooses;  // the menu's choice 2: the second player's pad controls the screen
  uint32_t player;             // who presses
  uint16_t pressed, repeat, stick;
  int32_t next_selection;
  std::vector<int32_t> sounds;
  enum Next { kSelect, kMoveWait, kDecided, kNoOp } next;
};

TEST_F(ScreenITest, ThePadTurnsChoosesOrCancelsInItsOrderOfPrecedence) {
  using N = InputCase;
  // The order is confirm, cancel, right, left. A confirm that is accepted ends the matter, but a
  // refused one only plays sound 6 and lets the same frame go on to cancel or turn, which is why
  // two cases expect two sounds.
  const InputCase cases[] = {
      {"right from 2 wraps to 0", 2, 2, false, 0, 0, kRight, 0, 0, {2}, N::kMoveWait},
      {"left from 0 wraps to 2", 0, 2, false, 0, 0, kLeft, 0, 2, {2}, N::kMoveWait},
      {"right beats left", 1, 2, false, 0, 0, kRight | kLeft, 0, 2, {2}, N::kMoveWait},
      {"the stick turns too", 1, 2, false, 0, 0, 0, kLeft, 0, {2}, N::kMoveWait},
      {"up and down do nothing", 1, 2, false, 0, 0, kUp | kDown, 0, 1, {}, N::kSelect},
      {"a press without repeat does not turn", 1, 2, false, 0, kRight, 0, 0, 1, {}, N::kSelect},
      {"confirm chooses", 1, 2, false, 0, kA, 0, 0, 1, {3}, N::kDecided},
      {"the second player's pad on choice 2", 2, 2, true, 1, kA, 0, 0, 2, {3}, N::kDecided},
      {"the other pad is not read", 2, 2, true, 0, kA, kRight, 0, 2, {}, N::kSelect},
      {"a locked item is refused", 1, 0, false, 0, kA, 0, 0, 1, {6}, N::kSelect},
      {"choosing beats cancel", 1, 1, false, 0, kA | kY, 0, 0, 1, {3}, N::kDecided},
      {"a locked item refused, then cancel", 2, 1, false, 0, kA | kY, 0, 0, 2, {6, 5}, N::kNoOp},
      {"a locked item refused, then a turn", 2, 1, false, 0, kA, kLeft, 0, 1, {6, 2}, N::kMoveWait},
      {"cancel beats a turn", 0, 2, false, 0, kY, kRight, 0, 0, {5}, N::kNoOp},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.what);
    gGameState->screen_param = c.second_player_chooses ? 1 : 0;
    ASSERT_GT(RunToSelect(c.selection, c.highest), 0);
    // Values that no outcome writes, so an untouched word can be told from one set to a selection
    // or a scene. They are set after RunToSelect so that start-up cannot disturb them.
    gGameState->text_menu_cursor = -7;
    *gSceneRequest = -1;
    *gPeriodicBlock = PeriodicBlock{};
    // Drops the calls of the start-up, so that the sounds and covers checked below belong to the
    // single frame under test.
    ForgetHeard();
    Press(c.player, c.pressed, c.repeat);
    // The stick word is written straight into the pad record, which is found through player_map
    // because a player's number need not be the record's index.
    gPadBlock->records[gPadBlock->player_map[c.player]].stick_repeat = c.stick;
    Frame();
    Release();
    EXPECT_EQ(*gScreenISelection, c.next_selection);
    EXPECT_EQ(MenuSounds(), c.sounds);
    const bool chosen = c.next == N::kDecided;
    EXPECT_EQ(gGameState->text_menu_cursor, chosen ? c.selection : -7);
    const PeriodicBlock& periodic = *gPeriodicBlock;
    EXPECT_EQ(periodic.state, chosen ? 5 : 0);
    if (chosen) {
      EXPECT_EQ(periodic.value_a, c.selection);
      // The port asked for is that of player 0, even in the case where the second player's pad
      // made the choice.
      EXPECT_EQ(periodic.value_c, PadGetPort(0));
      EXPECT_EQ(periodic.value_d, -1);
    }
    EXPECT_EQ(*gSceneRequest, c.next == N::kNoOp ? screen_i::kCancelScene : -1);
    switch (c.next) {
      case N::kSelect:
        EXPECT_TRUE(In<&ScreenIStateSelect>());
        break;
      case N::kMoveWait:
        EXPECT_TRUE(In<&ScreenIStateMoveWait>());
        break;
      case N::kDecided:
        EXPECT_TRUE(In<&ScreenIStateDecided>());
        break;
      // Cancel leaves the main task on a function that does nothing, so the screen takes no more
      // input while the requested scene change is pending.
      case N::kNoOp:
        EXPECT_TRUE(In<&StubNoOp>());
        EXPECT_TRUE(Heard("SceneScreenRelease"));
        EXPECT_EQ(FlowCoversHeard(steps_).size(), 1u);
        break;
    }
    FrontMenuRelease();
  }
}

// The first tap turns from 0 to 1. The next 32 frames carry the same direction and must leave the
// selection at 1; the 33rd moves it to 2.
TEST_F(ScreenITest, AHeldDirectionTurnsAgainOnlyAfterTheThirtyTwoBlockedFrames) {
  ASSERT_GT(RunToSelect(0), 0);
  Tap(0, 0, kRight);
  ASSERT_EQ(*gScreenISelection, 1);
  for (int32_t frame = 1; frame <= 32; ++frame) {
    Tap(0, 0, kRight);
    ASSERT_EQ(*gScreenISelection, 1) << "frame " << frame << " of the block";
  }
  Tap(0, 0, kRight);
  EXPECT_EQ(*gScreenISelection, 2);
  FrontMenuRelease();
}

TEST_F(ScreenITest, AChoiceShowsTheDecisionAndHandsBackOnceElementSevenHasGone) {
  ASSERT_GT(RunToSelect(2), 0);
  Tap(0, kA);
  ASSERT_EQ(RunUntil([] { return In<&ScreenIStateHandBack>(); }), 32);
  EXPECT_EQ(ScreenIImageOf(screen_i::kIntroElement), screen_i::kIntroLoopImage);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ScreenIImageOf(screen_i::kDecisionElements[i]), screen_i::kDecisionImages[i]);
    // The element is taken from the task's own `item` field, so the check does not depend on the
    // order in which tasks are stored.
    const ScreenIItemWork& work = ScreenIItemWorkOf((*gScreenITasks)[screen_i::kFirstItemTask + i]);
    const int32_t element = screen_i::kFirstItemElement + work.item;
    EXPECT_EQ(ScreenIImageOf(element), screen_i::kDecidedItemImage);
    // All three elements switch to the value of the chosen item, here 2, in place of their own.
    EXPECT_EQ(ElementTask(element).texture_index, 2 + screen_i::kItemDrawValueBase) << "the chosen item's value";
    EXPECT_EQ(Slot(element).depth, work.current.depth);
    EXPECT_EQ(ElementTask(element).scale_y, work.current.scale_y);
  }
  EXPECT_EQ(MenuSounds().back(), screen_i::kDecisionSound);
  EXPECT_EQ((*gScreenITasks)[screen_i::kAnimSpriteTask], 0u) << "the animated sprite has ended itself";
  EXPECT_EQ(LiveTasksNamed(widgets::kAnimSpriteName), 0);
  // The frame that brings the task to idle is checked too, as the state is tested only before the
  // next frame. The 50 is a bound that keeps a screen which never goes idle from looping forever.
  for (int32_t frame = 1; frame <= 50 && MainState() != kTaskIdle; ++frame) {
    Frame();
    // The overlay falls in a straight line: frame 1 already shows the full length less one step,
    // and from the last step on the clamp holds it at zero.
    const float t = std::min(static_cast<float>(frame), screen_i::kHandBackFadeLength);
    EXPECT_EQ(rex::GuestPtr<SpriteLineTask>(Slot(screen_i::kOverlayElement).task)->colour.w,
              screen_i::kHandBackFadeOut * (screen_i::kHandBackFadeLength - t))
        << "frame " << frame;
  }
  EXPECT_EQ(MainState(), kTaskIdle);
  EXPECT_EQ(SpriteGetStateIn(*gScreenIGroup, screen_i::kHandBackElement), screen_i::kStateGone);
  EXPECT_TRUE(RunToSelection()) << "the menu goes on";
  FrontMenuRelease();
}

TEST_F(ScreenITest, CancelLeavesForSceneFiveAndTheReleaseEndsOnlyWhatIsStillThere) {
  ASSERT_GT(RunToSelect(1), 0);
  *gSceneRequest = -1;
  Tap(0, kY);
  EXPECT_EQ(*gSceneRequest, screen_i::kCancelScene);
  // Waits until the sprite's slot is empty, so that the release below meets one task that has
  // already gone beside others that are still live.
  ASSERT_GT(RunUntil([] { return (*gScreenITasks)[screen_i::kAnimSpriteTask] == 0; }), 0)
      << "the animated sprite ends itself and its slot is cleared";
  // Kept before the release, which zeroes the task words; the address is needed afterwards to see
  // that the task itself was ended.
  const uint32_t items = (*gScreenITasks)[screen_i::kFirstItemTask];
  FrontMenuRelease();
  for (const rex::be<uint32_t>& task : *gScreenITasks) EXPECT_EQ(task, 0u);
  for (const rex::be<uint32_t>& data : *gScreenIData) EXPECT_EQ(data, 0u);
  EXPECT_EQ(*gScreenIGroup, 0u);
  EXPECT_EQ(State(items), kTaskDead);
  EXPECT_EQ(LiveTasksNamed(screen_i::kMainTaskName), 0);
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(*gScreenISelection, 1) << "the selection outlives the visit";
  // The release leaves the selection alone, and this separate reset is what returns it to 0.
  FrontMenuStateReset();
  EXPECT_EQ(*gScreenISelection, 0);
}

TEST_F(ScreenITest, TheMenuSendsTheScreenBackIntoItsSelection) {
  ASSERT_GT(RunToSelect(1), 0);
  Tap(0, kA);
  // The re-entry is tried from the state a finished choice leaves: the main task idle but still
  // present, and the menu moved on to its own selection.
  ASSERT_GT(RunUntil([] { return MainState() == kTaskIdle; }), 0);
  ASSERT_TRUE(RunToSelection());
  FrontMenuReturnToScreenI();
  // The state changes in the call itself, before any frame has run. The single Frame that follows
  // runs the re-entry state, and the fade is counted from the frame after it.
  EXPECT_TRUE(In<&ScreenIStateReenter>());
  Frame();
  for (int32_t k = 0; k < screen_i::kReenterFrames; ++k) {
    Frame();
    // The last fade frame already moves the task to the carousel's start, so the state is checked
    // on the earlier ones only. The overlay begins at 0 for k = 0 and grows by one step a frame.
    if (k + 1 < screen_i::kReenterFrames) {
      ASSERT_TRUE(In<&ScreenIStateReenterIntro>()) << k;
    }
    EXPECT_EQ(rex::GuestPtr<SpriteLineTask>(Slot(screen_i::kOverlayElement).task)->colour.w,
              screen_i::kReenterFadeIn * static_cast<float>(k))
        << "frame " << k;
  }
  EXPECT_TRUE(In<&ScreenIStateCarouselStart>());
  ASSERT_GT(RunUntil([] { return In<&ScreenIStateSelect>(); }), 0);
  EXPECT_EQ(LiveTasksNamed(screen_i::kItemTaskName), 3);
  // The first visit's sprite ended itself on the choice, so re-entry has to create one, and
  // exactly one.
  EXPECT_EQ(LiveTasksNamed(widgets::kAnimSpriteName), 1);
  Tap(0, 0, kLeft);
  EXPECT_EQ(*gScreenISelection, 0) << "the selection works again";
  FrontMenuRelease();
}

TEST_F(ScreenITest, LoadsAndReleasesCloseWhatTheyHoldAndNothingTwice) {
  ScreenILoad();
  ScreenILoad();
  // Each load takes three requests. Six here would mean that the second load overwrote the first's
  // handles without closing them.
  EXPECT_EQ(RequestsTaken(), 3) << "the second load closed the first's requests";
  ScreenIRelease();
  EXPECT_EQ(RequestsTaken(), 0);
  ScreenIRelease();
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(ScreenITest, AHardSwitchLeavesTheNextLoadNothingToCloseOrFree) {
  ASSERT_GT(RunToSelect(0), 0);
  // Copies of the addresses, because ending the tasks clears the words that hold them.
  const ScreenIWords3 data = {(*gScreenIData)[0], (*gScreenIData)[1], (*gScreenIData)[2]};
  const uint32_t group = *gScreenIGroup;
  // The scene dispatcher closes every request and empties the pool, then ends the screens' tasks.
  TaskKillPriorityRange(0x1000, 0xEFFF, 0);
  // No release has been called: ending the tasks must by itself zero every word, or the next load
  // would take the old addresses for its own.
  for (const rex::be<uint32_t>& task : *gScreenITasks) EXPECT_EQ(task, 0u);
  for (const rex::be<uint32_t>& block : *gScreenIData) EXPECT_EQ(block, 0u);
  EXPECT_EQ(*gScreenIGroup, 0u);
  ScreenILoad();
  // The test does not empty the pool, so the old blocks are still allocated and a size of 0 would
  // show that the load had freed them.
  for (const rex::be<uint32_t>& block : data) EXPECT_NE(PoolBlockSize(block), 0u) << "freed a second time";
  EXPECT_NE(PoolBlockSize(group), 0u);
  ScreenIRelease();
  // With the words cleared, these copies are the last hold on the old blocks, so the test frees
  // them itself.
  for (const rex::be<uint32_t>& block : data) PoolFree(block);
  PoolFree(group);
}

// `items` and `sprites` are the live task counts expected once the selection is reached. The items
// depend on the sheet and the sprite on the animation data, each without the other. A table of two
// places gives no items at all, not two.
struct MissingFileCase {
  const char* what;
  std::set<int32_t> refused;
  int32_t place_frames;
  int32_t items, sprites;
};

TEST_F(ScreenITest, TheSelectionIsReachedWithoutAFileOrAPlaceTable) {
  const MissingFileCase cases[] = {
      {"the animation data refused", {screen_i::kAnimationFile}, 3, 3, 0},
      {"the sheet refused", {screen_i::kSheetFile}, 3, 0, 1},
      {"every file refused", {screen_i::kPackageFile, screen_i::kSheetFile, screen_i::kAnimationFile}, 3, 0, 0},
      {"a place table of two places", {}, 2, 0, 1},
  };
  for (const MissingFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    refused_ = c.refused;
    place_frames_ = c.place_frames;
    LogCapture log;
    ASSERT_GT(RunToSelect(0), 0);
    EXPECT_EQ(LiveTasksNamed(screen_i::kItemTaskName), c.items);
    EXPECT_EQ(LiveTasksNamed(widgets::kAnimSpriteName), c.sprites);
    // A refused file must leave its request word at zero just as a finished one does, or the
    // screen would keep a handle to close later.
    for (const rex::be<uint32_t>& request : *gScreenIRequests) EXPECT_EQ(request, 0u);
    // The selection turns even with no item task to show it, so the choice does not rest on the
    // carousel being there.
    Tap(0, 0, kRight);
    EXPECT_EQ(*gScreenISelection, 1);
    FrontMenuRelease();
  }
}

}  // namespace
}  // namespace qvr1::testing
