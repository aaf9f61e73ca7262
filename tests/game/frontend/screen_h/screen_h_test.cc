// Screen H: the page words against the row count, window and cursor of the
// intro and of a page change; choose and back (through the real dialog); the
// picture and detail cross-fades on the recording renderer; the files' load,
// refusal and close; and the scene dispatcher's order, which ends the hub's
// tasks before screen H starts.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_h/constants.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/screen_h/screen_h_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Runs screen H frame by frame and compares its work record, element tasks, drawn quads, sounds
// and heard steps with the expected ones. Start closes any earlier run, sets the six page words
// and the selected entry, asks for the files and starts the main task; RunTo then plays frames
// until that task reaches a given state, and Frame sends the keys. The cases of a test share the
// game's globals, so each sets anew the words it checks. kAll has twelve bits set, one for each
// row of the longest page.
constexpr uint32_t kAll = 0xFFF;

// The pages hold 7, 10 and 12 rows, so they begin at entries 0, 7 and 17: entry 16 is row 16 - 7 =
// 9 of page 1. The window shows five rows and starts at the cursor's row unless that would run
// past the last one, so with 10 rows it starts at 10 - 5 = 5.
TEST_F(ScreenHTest, TheIntroSplitsTheEntryAndPlacesTheWindowForThePageWord) {
  struct Case {
    const char* what;
    // Bit n stands for row n. The row count reaches up to the highest set bit, so 0b1011 counts
    // four rows although row 2 is not available.
    uint32_t word;  // of the entry's page
    int32_t entry, page, cursor, rows, top;
  };
  const Case cases[] = {
      {"last row of page 0", 0x7F, 6, 0, 6, 7, 2},
      {"first row of page 1", 0x3FF, 7, 1, 0, 10, 0},
      {"last row of page 1", 0x3FF, 16, 1, 9, 10, 5},
      {"first row of page 2", kAll, 17, 2, 0, 12, 0},
      {"last row of page 2", kAll, 28, 2, 11, 12, 7},
      {"three rows: the window stays at the top", 0x7, 2, 0, 2, 3, 0},
      {"a hole: the count ends at the highest row", 0b1011, 1, 0, 1, 4, 0},
      {"no row of the page available: a page of no rows", 0, 3, 0, 3, 0, 0},
      {"an entry outside 0 to 28 is refused: entry 0", 0x7F, 29, 0, 0, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    std::array<uint32_t, 6> words = {kAll, kAll, kAll, kAll, kAll, kAll};
    // The other pages keep every row, so reading the wrong page's word gives a different row count
    // in the cases with a shorter word.
    words[static_cast<size_t>(c.page)] = c.word;
    Start(words, c.entry);
    ASSERT_TRUE(RunTo<&ScreenHArrowSetup>());
    EXPECT_EQ(Work().page, c.page);
    EXPECT_EQ(Work().cursor, c.cursor);
    EXPECT_EQ(Work().rows, c.rows);
    EXPECT_EQ(*gScreenHTop, c.top);
    // Checked in both directions: the message must appear for entry 29 and stay away for the valid
    // entries.
    EXPECT_EQ(log.Contains("screen H: the selected entry 29 is none of the 29; entry 0 is shown"), c.entry == 29);
  }
}

// The cursor is first brought down to the last row, then to the nearest available row with the
// same or a lower number, and failing that to the first one with a higher number. With 0b1011 a
// cursor on row 2 goes to row 1; with 0b1000 a cursor on row 1 finds nothing lower and goes to row
// 3.
TEST_F(ScreenHTest, APageChangeKeepsTheCursorOnAnAvailableRowInTheWindow) {
  struct Case {
    const char* what;
    uint32_t word;
    int32_t page, cursor, top;                // before
    int32_t rows, placed_cursor, placed_top;  // after
  };
  const Case cases[] = {
      {"rows 0, 1 and 3", 0b1011, 0, 2, 0, 4, 1, 0},
      {"cursor 9 at top 5 onto rows 0 to 6", 0x7F, 0, 9, 5, 7, 6, 2},
      {"a cursor below the rows moves up to the last", 0xFFFF, 0, 11, 7, 7, 6, 2},
      {"no row at or below the cursor: the first above", 0b1000, 0, 1, 0, 4, 3, 0},
      {"a word of 0: a page of no rows", 0, 1, 6, 2, 0, 0, 0},
      {"a word with bits only above the page size", 0xF000, 2, 4, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bits beyond the page's size are not counted: 0xFFFF on page 0 gives 7 rows, and 0xF000 on
    // page 2 gives none. The count is then handed to the placing, which relies on it for the last
    // row.
    const int32_t rows = ScreenHRowCount(c.word, c.page);
    EXPECT_EQ(rows, c.rows);
    const ScreenHCursorPlace place = ScreenHPlaceCursor(c.word, rows, c.cursor, c.top);
    EXPECT_EQ(place.cursor, c.placed_cursor);
    EXPECT_EQ(place.top, c.placed_top);
  }
}

TEST_F(ScreenHTest, TheOpeningWaitsForTheDialogFilesOnlyAndAFileRefusedIsNeitherWaitedOnNorClosed) {
  refused_ = {2572};
  Start({kAll, kAll, kAll, kAll, kAll, kAll}, 0);
  // Request 3 belongs to file 2572; a refusal leaves 0 there, the same value as for no request.
  EXPECT_EQ((*gScreenHRequests)[3], 0u);
  EXPECT_EQ(requested_, (std::vector<int32_t>{919, 920, 1328, 2572}));
  Frame();
  EXPECT_TRUE(In<&ScreenHIntroState>()) << "the opening goes on without the refused file";
  for (const rex::be<uint32_t>& request : *gScreenHRequests) EXPECT_EQ(request, 0u);
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_NE(*gScreenHSheet, 0u);
  EXPECT_EQ((*gScreenHDialogData)[1], 0u);
  EXPECT_EQ(Heard("TransitionStartCoverSound"), (std::vector<std::string>{"TransitionStartCoverSound(1,0)"}));
  EXPECT_EQ(ScreenHImageOf(screen_h::kOpeningElement4), 5) << "element 4 shows image 5";

  // A second load lets go of the first before it asks again; the close leaves nothing behind.
  const int32_t blocks = gPoolState->live_blocks;
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    ScreenHRelease();
    ScreenHRelease();
  }
  // Four files less the refused one. If the second load did not let go of the first, six would be
  // open.
  EXPECT_EQ(RequestsTaken(), 3);
  ScreenHClose();
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_LT(gPoolState->live_blocks, blocks) << "the sheet and data blocks are freed";
  EXPECT_FALSE(Alive());
  EXPECT_EQ(*gScreenHSheet, 0u);
}

// The first row of page 1 queues scene 7 with the page as its argument. The other rows tried queue
// scene 8 with 100 plus the entry, so entry 10 gives 110 and entry 21 gives 121.
TEST_F(ScreenHTest, ChooseQueuesSceneSevenForAFirstRowAndSceneEightWithTheEntrysArgument) {
  struct Case {
    const char* what;
    int32_t entry;
    uint32_t page_word;
    std::optional<SceneQueueEntry> pushed;  // empty: refused
  };
  // The refused case is entry 9, row 2 of page 1: 0x3FB has bit 2 clear while the rows around it
  // stay available.
  const Case cases[] = {
      {"row 0 of page 1", 7, 0x3FF, SceneQueueEntry{7, 1}},
      {"row 3 of page 1, entry 10", 10, 0x3FF, SceneQueueEntry{8, 110}},
      {"row 4 of page 2, entry 21", 21, kAll, SceneQueueEntry{8, 121}},
      {"an unavailable row", 9, 0x3FB, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *gScreenHChanged = 0u;
    // The case's word goes to page 1 each time. Entry 21 lies on page 2, which has all of its rows
    // here.
    Start({kAll, c.page_word, kAll, kAll, kAll, kAll}, c.entry);
    ASSERT_TRUE(RunTo<&ScreenHListState>());
    steps_.heard.clear();
    sound_->Clear();
    // Start has already stored the entry there. Overwriting it makes sure that the value found
    // later was written by the choice.
    gGameState->save_index = -1;
    // The queue and the request must be empty beforehand, so that the choice lands in slot 0 and
    // is posted at once.
    SceneQueueEmpty();
    *gSceneRequest = kNoScene;
    Frame(screen_h::kPadChoose);
    const std::vector<int32_t> sounds = sound_->Sounds(0);
    // A refused choice plays a sound of its own and changes nothing else: no queue entry, no
    // request, no change mark, and the list goes on.
    if (!c.pushed) {
      EXPECT_EQ(sounds, std::vector<int32_t>{6});
      EXPECT_EQ(gGameState->queue_count, 0);
      EXPECT_EQ(*gSceneRequest, kNoScene);
      EXPECT_EQ(*gScreenHChanged, 0u);
      EXPECT_TRUE(In<&ScreenHListState>());
    } else {
      EXPECT_EQ(sounds, std::vector<int32_t>{3});
      ASSERT_EQ(gGameState->queue_count, 1);
      const SceneQueueEntry& queued = gGameState->queue[0];  // the first slot of the emptied queue
      EXPECT_EQ(queued.scene, c.pushed->scene);
      EXPECT_EQ(queued.argument, c.pushed->argument);
      EXPECT_EQ(*gSceneRequest, c.pushed->scene) << "the first entry is posted at once";
      EXPECT_EQ(*gSceneArg, c.pushed->argument);
      // This mark is what later makes back open the save dialog instead of closing at once.
      EXPECT_EQ(*gScreenHChanged, 1u);
      EXPECT_EQ(gGameState->save_index, c.entry);
      EXPECT_TRUE(In<&ScreenHCoverTask>());
      // The cover comes when the marker's choice image (four frames) has played.
      for (int32_t i = 0; i < 4; ++i) Frame();
      EXPECT_EQ(Heard("TransitionStartCover"), (std::vector<std::string>{FlowCoverLine(-1)}));
      EXPECT_FALSE(Alive());
    }
  }
}

// Without frames to play, the marker's choice image is over immediately, so the cover must come
// after one frame and not after four.
TEST_F(ScreenHTest, AChoiceOfImagesNoFrameLongCoversInTheNextFrame) {
  Start({kAll, kAll, kAll, kAll, kAll, kAll}, 3);
  ASSERT_TRUE(RunTo<&ScreenHListState>());
  // The lengths are changed in the loaded sheet, which is there once the list is running. Both
  // periods go to 0, because either track could still give the image a length.
  for (const int32_t image : {screen_h::kCursorChoiceImage, screen_h::kFlashImage}) {
    ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(ScreenHImageEntry(image));
    entry.frame_period = 0;
    entry.part_period = 0;
  }
  steps_.heard.clear();
  Frame(screen_h::kPadChoose);
  ASSERT_TRUE(In<&ScreenHCoverTask>());
  Frame();
  EXPECT_EQ(Heard("TransitionStartCover"), (std::vector<std::string>{FlowCoverLine(-1)}));
  EXPECT_FALSE(Alive());
}

// Both ways post scene 5 in the key's own frame. They differ in when the cover starts: at once
// without a choice, after the dialog's end with one.
TEST_F(ScreenHTest, BackOpensTheSaveDialogAfterAChoiceAndClosesAtOnceOtherwise) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "after a choice" : "no choice");
    *gScreenHChanged = changed ? 1u : 0u;
    Start({kAll, kAll, kAll, kAll, kAll, kAll}, 1);
    ASSERT_TRUE(RunTo<&ScreenHListState>());
    steps_.heard.clear();
    SceneQueueEmpty();
    *gSceneRequest = kNoScene;
    *gSceneArg = -1;
    // A value that is neither the cleared 0 nor the final 1, so both writes can be told from the
    // start value.
    gGameState->flow_flag = -1;
    // Both keys are down in the same frame; an empty queue afterwards shows that choose was not
    // acted on.
    Frame(screen_h::kPadBack | screen_h::kPadChoose);
    EXPECT_EQ(*gSceneRequest, 5);
    EXPECT_EQ(*gSceneArg, 0);
    EXPECT_EQ(gGameState->queue_count, 0) << "back comes before choose";
    if (!changed) {
      EXPECT_EQ(gDialog->kind, kDialogNone);
      EXPECT_EQ(Heard("TransitionStartCover"), (std::vector<std::string>{FlowCoverLine(-1)}));
      EXPECT_FALSE(Alive()) << "the screen's task ends itself";
      continue;
    }
    EXPECT_EQ(gDialog->kind, screen_h::kDialogKind);
    EXPECT_EQ(gDialog->sheet_a, (*gScreenHDialogData)[0]);
    EXPECT_EQ(gDialog->question, screen_h::kDialogQuestion);
    ASSERT_TRUE(In<&ScreenHDialogWaitTask>());
    // The outcome is still open, so these frames must neither start the cover nor end the task.
    for (int32_t i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Heard("TransitionStartCover").empty()) << "the wait does nothing while the dialog runs";
    EXPECT_EQ(gGameState->flow_flag, 0) << "cleared while the dialog runs";
    // Stands for the player's answer. In the next frame the task closes the dialog, clears the
    // change mark, sets the flow flag, starts the cover and ends itself.
    gDialog->outcome = kDialogFirst;
    Frame();
    EXPECT_EQ(*gScreenHChanged, 0u);
    EXPECT_EQ(gDialog->kind, kDialogNone);
    EXPECT_EQ(gGameState->flow_flag, 1);
    EXPECT_EQ(Heard("TransitionStartCover"), (std::vector<std::string>{FlowCoverLine(-1)}));
    EXPECT_FALSE(Alive());
  }
}

// The old picture stays at full alpha while the new one rises over it, whereas the two details
// trade their alphas. The key's own frame is frame 0, in which the new picture is still at alpha
// 0.
TEST_F(ScreenHTest, ThePictureAndTheDetailCrossFadeOverTenFrames) {
  // Entries 1 and 2 (rows 1 and 2 of page 0) show detail frames 0 and 1.
  Start({kAll, kAll, kAll, kAll, kAll, kAll}, 1);
  ASSERT_TRUE(RunTo<&ScreenHListState>());
  Frame();
  // Quads are found by their left edge. Image i starts at 4i - 8, so neighbouring pictures lie 4
  // apart and cannot be confused.
  const float old_picture = LeftOf(screen_h::kPictureImageBase + 1);
  const float new_picture = LeftOf(screen_h::kPictureImageBase + 2);
  const float detail = LeftOf(screen_h::kDetailImage);
  std::vector<float> picture_in;
  std::vector<std::vector<float>> details;
  std::vector<DrawnBatch> drawn = Frame(0, screen_h::kPadDown);
  for (int32_t i = 0; i < 10; ++i) {
    const std::vector<float> fading = AlphasAt(drawn, new_picture);
    ASSERT_EQ(fading.size(), 1u) << "frame " << i;
    picture_in.push_back(fading[0]);
    EXPECT_EQ(AlphasAt(drawn, old_picture), (std::vector<float>{kAlphaOne})) << "frame " << i;
    std::vector<float> both = AlphasAt(drawn, detail);
    // Both details share the same left edge, so nothing but the alpha tells them apart; sorting
    // makes the comparison independent of the drawing order.
    std::sort(both.begin(), both.end());
    details.push_back(both);
    drawn = Frame();
  }
  // Alphas 0, k, ..., 9k of the new picture; the old detail 10k down to 1k against the new one's 0 up to 9k.
  for (int32_t i = 0; i < 10; ++i) {
    // One tenth of 255 is 25.5. In frame 3 the new image is at 76.5 and the old detail at 178.5;
    // the tolerance of 1 covers the rounding to a whole alpha byte.
    const float rising = 25.5f * static_cast<float>(i);
    const float falling = 25.5f * static_cast<float>(10 - i);
    EXPECT_NEAR(picture_in[static_cast<size_t>(i)], rising, 1.0f) << "frame " << i;
    ASSERT_EQ(details[static_cast<size_t>(i)].size(), 2u) << "frame " << i;
    EXPECT_NEAR(details[static_cast<size_t>(i)][0], std::min(rising, falling), 1.0f) << "frame " << i;
    EXPECT_NEAR(details[static_cast<size_t>(i)][1], std::max(rising, falling), 1.0f) << "frame " << i;
  }
  // Then the resident picture shows the new entry and one detail is left, at full alpha.
  EXPECT_EQ(AlphasAt(drawn, new_picture), (std::vector<float>{kAlphaOne}));
  EXPECT_TRUE(AlphasAt(drawn, old_picture).empty());
  EXPECT_EQ(AlphasAt(drawn, detail), (std::vector<float>{kAlphaOne}));
  // The incoming slot has to be empty again, ready for the next cross-fade.
  EXPECT_EQ((*gScreenHElements)[screen_h::kIncomingDetailElement], 0u);
}

// Pages without rows are left out and the ends wrap round: with rows on pages 0 and 1 alone, right
// goes 1, 0, 1. If page 1 has none, the keys do nothing even though page 2 has rows.
TEST_F(ScreenHTest, LeftAndRightCycleThePagesThatHaveRowsAndEachPageIsRebuilt) {
  struct Case {
    const char* what;
    uint32_t page1, page2;
    uint16_t key;
    std::vector<int32_t> pages;  // after each press
  };
  const Case cases[] = {
      {"two pages, right", 0x3FF, 0, screen_h::kPadRight, {1, 0, 1}},
      {"two pages, left", 0x3FF, 0, screen_h::kPadLeft, {1, 0}},
      {"three pages, right", 0x3FF, kAll, screen_h::kPadRight, {1, 2, 0}},
      {"three pages, left", 0x3FF, kAll, screen_h::kPadLeft, {2, 1, 0}},
      {"no page 1: the keys do nothing", 0, kAll, screen_h::kPadRight, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entry 6 is the last row of page 0. The words of pages 3 to 5 are set too, yet the keys must
    // never lead there.
    Start({0x7F, c.page1, c.page2, kAll, kAll, kAll}, 6);
    ASSERT_TRUE(RunTo<&ScreenHListState>());
    EXPECT_EQ((*gScreenHElements)[screen_h::kTabElementA] != 0, c.page1 != 0) << "tabs only with a page 1";
    std::vector<int32_t> pages;
    for (size_t press = 0; press < c.pages.size(); ++press) {
      Frame(c.key);
      // The next key is sent when the list state is back, after the changed page has been built.
      ASSERT_TRUE(RunTo<&ScreenHListState>());
      pages.push_back(Work().page);
      const int32_t page = Work().page;
      // The words used make every row of a visited page available, so the count must equal the
      // page's full size.
      const int32_t rows = screen_h::kPageRows[static_cast<size_t>(page)];
      EXPECT_EQ(Work().rows, rows);
      EXPECT_EQ(Work().cursor, 6) << "row 6 is available on every page";
      EXPECT_EQ(*gScreenHTop, 2) << "the window stays where page 0 put it, the cursor on its last row";
      // The header played its opening image and loops the next.
      EXPECT_EQ(ScreenHImageOf(screen_h::kHeaderElement), screen_h::kHeaderImageBase + 3 * page + 1);
    }
    EXPECT_EQ(pages, c.pages);
  }
}

// A row's alpha falls evenly over the 36 units of one pitch beyond the band's edge: 18 outside
// gives 0.5, 9 outside gives 0.75, and 36 or more gives 0.
TEST_F(ScreenHTest, RowsFadeOverOnePitchOutsideTheBandAndAScrollBringsThemToTheirSlotsInTenFrames) {
  // Entry 2 on page 0 of seven rows: the window starts at row 2.
  Start({0x7F, kAll, kAll, kAll, kAll, kAll}, 2);
  ASSERT_TRUE(RunTo<&ScreenHListState>());
  ASSERT_EQ(*gScreenHTop, 2);
  const float top = *gScreenHClipTop;
  const float bottom = *gScreenHClipBottom;
  const uint32_t label = (*gScreenHElements)[screen_h::kFirstRowElement];
  const uint32_t draw = ScreenHDrawOf(label);
  const float own = 2.0f * screen_h::kLabelImageBase;  // the label image's own y
  struct Case {
    float y, alpha;
  };
  const Case cases[] = {{top, 1.0f},         {bottom, 1.0f},         {top - 18.0f, 0.5f}, {bottom + 9.0f, 0.75f},
                        {top - 36.0f, 0.0f}, {bottom + 36.0f, 0.0f}, {top - 80.0f, 0.0f}};
  Vec4& position = rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset)->position;
  const SpriteDesc& desc = rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset)->desc;
  for (const Case& c : cases) {
    // The position is an offset added to the image's own y, so that y is taken off to put the row
    // at the case's height.
    position.y = c.y - own;
    // Called directly, so that the alpha can be read for each height without playing a frame.
    ScreenHRowTask(label);
    EXPECT_FLOAT_EQ(rex::GuestPtr<ShapePartKey>(desc.track_b)->colour.w, c.alpha) << c.y;
  }
  position.y = top - own - 72.0f;  // where the window at row 2 puts row 0

  // The cursor moves from row 2 to row 1, which lies above the window, so the window's top has to
  // follow.
  Frame(0, screen_h::kPadUp);
  EXPECT_EQ(*gScreenHTop, 1);
  EXPECT_EQ(Work().cursor, 1);
  EXPECT_TRUE(In<&ScreenHArrowWaitPad>());
  // The rows slide in the key's frame and the nine after it; the wait ends a frame later.
  for (int32_t i = 0; i < 9; ++i) Frame();
  for (int32_t r = 0; r < screen_h::kRows; ++r) {
    // Each row takes two element slots, so row r's label is found 2r slots after the first.
    const uint32_t row = ScreenHDrawOf((*gScreenHElements)[screen_h::kFirstRowElement + 2 * r]);
    const float y = rex::GuestPtr<SpriteElementWork>(row + kSpriteTaskWorkOffset)->position.y +
                    2.0f * static_cast<float>(screen_h::kLabelImageBase + r);
    // With the window at row 1, row r rests r - 1 pitches below the band's top: row 0 is 36 above
    // it and row 1 exactly on it.
    EXPECT_FLOAT_EQ(y, top + 36.0f * static_cast<float>(r - 1)) << "row " << r;
  }
  EXPECT_TRUE(In<&ScreenHArrowWaitPad>());
  Frame();
  EXPECT_TRUE(In<&ScreenHListState>());
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(ScreenHDrawOf((*gScreenHElements)[screen_h::kUpArrowElement]))->update,
            rex::GuestAddressOfFunction<&SpriteDescDrawTask>())
      << "rows lie above the window";
}

// The hub's task still has to be dead when the screen's start step is called, not merely by the
// end of the dispatch, so the check is made inside that step.
TEST_F(ScreenHTest, TheDispatcherEndsTheHubsTasksBeforeScreenHStartsSoItsCloseEndsOnlyItsOwn) {
  // Carries the same group and class bits as screen H's own tasks, so the bits alone could not
  // keep the two apart if both were alive.
  const uint32_t hub = TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenHCoverTask>(), 0, 0xA000,
                                       screen_h::kGroupBits, screen_h::kClassBits, "hub element");
  *gFlowTask = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0, 0, 1, "flow");
  // Starts as true, so the test also fails if the start step is never reached.
  bool hub_alive_at_start = true;
  steps_.otherwise = kSkip;
  const StandIn run = [](StepArguments) { return std::optional<StepValue>{}; };
  steps_.stand_ins["DecompressWorkerWait"] = Gives(1u);
  // Looks at the hub's task first, then gives back no value, so that the real start runs and
  // creates the main task counted below.
  steps_.stand_ins["SceneGoScreenH"] = [&](StepArguments) -> std::optional<StepValue> {
    hub_alive_at_start = rex::GuestPtr<TaskRecord>(hub)->update != kTaskDead;
    return run({});
  };
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    SceneDispatch(6);
  }
  EXPECT_FALSE(hub_alive_at_start);
  EXPECT_EQ(LiveTasksNamed(screen_h::kMainTaskName), 1) << "screen H started";
  ScreenHClose();
  EXPECT_EQ(LiveTasksNamed(screen_h::kMainTaskName), 0);
}

}  // namespace
}  // namespace qvr1::testing
