// The tournament bracket screen's load, start, load step and releases over
// the real loader: the requests by round and result, the take-over into the
// sprite groups with the opening of the first or a later round, a failed
// sheet, and releases that leave no request, block, group or task behind.
#include <gtest/gtest.h>

#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/render/resources/loader_records.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::BracketScreenTest;

// A word of 0 means no request was made; it maps to -1 so that one comparison covers a file id and
// its absence.
int32_t FileOf(uint32_t request) { return request == 0 ? -1 : LoadRequestAt(request).file_id.Get(); }

// The loader is not driven here: Visit makes the requests and the checks read their file ids while
// they are still open. The release at the end of each case lets the next visit start from closed
// requests.
TEST_F(BracketScreenTest, TheLoadRequestsTheFilesOfTheVisitAndTheMatchFileSetOnlyBeforeAMatch) {
  struct Case {
    const char* what;
    int32_t rounds, argument;
    // The cases expect the bracket's own files once a round has been played, and the match's file
    // set on a first visit or after a win with a round still to come.
    bool bracket_files, file_set;
    // The argument's low byte read as signed: 255 is 0xFF and gives -1, the same as a win.
    int8_t result;
  };
  const Case cases[] = {
      {"first visit", 0, 0, false, true, 0},
      {"won a match", 1, -1, true, true, -1},
      {"both out", 1, 0, true, false, 0},
      {"lost", 2, 1, true, false, 1},
      {"won the last round", 3, -1, true, false, -1},
      {"only the low byte is the result", 1, 255, true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetHeard();
    // Size 0 is the 8-entrant bracket, whose 4, 2 and 1 matches make 3 rounds; a win with 3 rounds
    // played therefore has no match left to load for.
    gBracketWork->size_index = 0;
    gBracketWork->player_character = 6;
    gBracketWork->player_option_a = 1;
    // Set beforehand so that the 0 read after the visit shows the visit clearing it.
    gBracketWork->arrow_flags = 0x1F;
    Visit(c.rounds, c.argument);
    const BracketWork& w = *gBracketWork;
    EXPECT_EQ(w.rounds_played, c.rounds);
    EXPECT_EQ(w.round_count, 3);
    EXPECT_EQ(w.match_result, c.result);
    EXPECT_EQ(w.arrow_flags, 0);
    EXPECT_EQ(FileOf(w.bracket_data_request), c.bracket_files ? 899 : -1);
    EXPECT_EQ(FileOf(w.bracket_sheet_request), c.bracket_files ? 898 : -1);
    EXPECT_EQ(FileOf(w.screen_data_request), 927);
    EXPECT_EQ(FileOf(w.screen_sheet_request), 926);
    EXPECT_EQ(Heard("SceneFileSetLoad"),
              c.file_set ? std::vector<std::string>{"SceneFileSetLoad(6,1)"} : std::vector<std::string>{});
    EXPECT_EQ(Heard("AnnounceLoad").size(), 1u);
    EXPECT_EQ(Heard("StreamStop").size(), c.rounds == 0 ? 0u : 1u) << "a later visit stops the streams at its start";
    EXPECT_EQ(w.view_scale, 1.0f);
    EXPECT_EQ(w.line_alpha, 1.0f);
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      SceneScreenBRelease();
    }
    EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "the release closes the requests still loading";
  }
}

// Both visits run in one test, so the second pass also starts from what the first release left.
// They differ in where the bracket's files come from, which state opens the screen and what is
// released once the files are in.
TEST_F(BracketScreenTest, TheLoadStepTakesTheFilesOverIntoTheGroupsAndOpensTheFirstOrALaterRound) {
  constexpr float kEffectVolume = 0.625f;
  gGameState->settings.volumes[1] = kEffectVolume;
  for (const int32_t rounds : {0, 1}) {
    SCOPED_TRACE(rounds);
    ForgetHeard();
    // Before the first round the bracket's files are the front-end menu's.
    gBracketWork->bracket_data = rounds == 0 ? Block() : 0u;
    gBracketWork->bracket_sheet = rounds == 0 ? StoredLayoutSheet(8) : 0u;
    // Kept from before the visit. For the later round it is 0, so the unequal words expected below
    // also show that a sheet was loaded and bracket_sheet is no longer empty.
    const uint32_t handed_sheet = gBracketWork->bracket_sheet;
    Visit(rounds, -1);
    // Frame runs the tasks before the loader, so the load step looks at its requests with no
    // loader frame since the visit and has to stay.
    Frame();
    ASSERT_TRUE(In<&BracketLoadState>()) << "the load step waits for the files";
    RunLoad();
    const BracketWork& w = *gBracketWork;
    EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
    for (const uint32_t request :
         {w.bracket_data_request, w.bracket_sheet_request, w.screen_data_request, w.screen_sheet_request})
      EXPECT_EQ(request, 0u);
    EXPECT_NE(w.screen_data, 0u);
    EXPECT_NE(w.screen_sheet, 0u);
    EXPECT_NE(w.bracket_data, 0u);
    EXPECT_EQ(w.bracket_sheet == handed_sheet, rounds == 0) << "the menu's sheet before the first round";
    ASSERT_NE(w.entrant_group, 0u);
    ASSERT_NE(w.screen_group, 0u);
    EXPECT_EQ(*gSpriteGroupCurrent, w.screen_group);
    EXPECT_EQ(rex::GuestPtr<SpriteGroup>(w.entrant_group)->sheet, w.bracket_sheet);
    EXPECT_EQ(rex::GuestPtr<SpriteGroup>(w.screen_group)->slot_count, 56);
    EXPECT_EQ(Played(), std::vector<int32_t>{23});
    EXPECT_EQ(sound_->Volume(0), kEffectVolume) << "at the game state's effect volume";
    EXPECT_TRUE(transition_->Uncovering());
    EXPECT_EQ(transition_->Record().type, kTransitionCustom);
    EXPECT_EQ(transition_->Record().draw_callback, rex::GuestAddressOfFunction<&ModelTransitionStill>());
    EXPECT_EQ(Heard("SceneFileSetTakeData").size(), 1u);
    if (rounds == 0) {
      EXPECT_TRUE(In<&BracketFirstRoundOpenState>());
      EXPECT_EQ(w.player_slot, kBracketNoPlayerSlot);
      EXPECT_TRUE(Heard("SceneScreenCSideRelease").empty());
    } else {
      EXPECT_TRUE(In<&BracketRoundOpenState>());
      EXPECT_EQ(rex::GuestPtr<TaskRecord>(w.main_task)->work[0], 20u);
      EXPECT_EQ(Heard("SceneScreenCSideRelease").size(), 1u);
      EXPECT_EQ(Heard("StreamStop").size(), 2u) << "at the start and again once the files are in";
    }
    // The next pass writes over bracket_data and bracket_sheet, so the blocks they name have to be
    // released before it begins.
    qvr1::testing::CallsHeard calls_heard(steps_);
    SceneScreenBRelease();
  }
}

TEST_F(BracketScreenTest, AFailedSheetLeavesItsWordEmptyAndTheScreenGoesOn) {
  qvr1::testing::LogCapture log;
  // This has to come before Visit, because the archive is written once, at the first visit. File
  // 926 is the screen's sheet; its data, file 927, is intact and still loads.
  failed_file_ = 926;
  Visit(1, -1);
  RunLoad();
  EXPECT_TRUE(In<&BracketRoundOpenState>());
  EXPECT_EQ(gBracketWork->screen_sheet, 0u);
  EXPECT_NE(gBracketWork->screen_data, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_TRUE(log.Contains("bracket screen: file 926 did not load; it stays empty"));
}

// Every case loads fully, releases twice and runs one more frame; tasks, requests and pool blocks
// must then stand as if the screen had never been opened.
TEST_F(BracketScreenTest, TheReleaseEndsEveryTaskAndFileAndReleasesTheModelsOnceTheTournamentIsOver) {
  struct Case {
    const char* what;
    int32_t rounds, argument;
    bool over;
  };
  // A result of 0 means both out only after a round was played: the first visit has the same
  // argument 0 and the tournament is not over.
  const Case cases[] = {{"first visit", 0, 0, false},
                        {"won before the last round", 1, -1, false},
                        {"lost", 1, 1, true},
                        {"both out", 2, 0, true},
                        {"the last round played", 3, -1, true}};
  const int32_t blocks = gPoolState->live_blocks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetHeard();
    Visit(c.rounds, c.argument);
    RunLoad();
    BracketWork& w = *gBracketWork;
    // A task that does nothing fills the pass task's word, so the release has a task to end and an
    // effect system to release.
    w.stage_pass_task = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0x6000, 8, 4, "stage pass");
    gBracketDialogFiles->dialog_data = Block();
    // No frame runs between this request and the release, which therefore meets it while it is
    // open.
    gBracketDialogFiles->text_request = FileWordRequest(2, 0, "test");
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      SceneScreenBRelease();
      // The second call finds the words already cleared and must free nothing twice.
      // SceneScreenRelease is still heard both times when the tournament is over, so that call
      // does not hang on a word the first release clears.
      SceneScreenBRelease();
    }
    EXPECT_EQ(Heard("SceneScreenRelease").size(), c.over ? 2u : 0u);
    EXPECT_EQ(Heard("EffectSystemRelease").size(), 1u) << "once: the pass task's word is clear after the first";
    for (const uint32_t word : {w.screen_group.Get(), w.entrant_group.Get(), w.screen_data.Get(), w.screen_sheet.Get(),
                                w.bracket_data.Get(), w.bracket_sheet.Get(), w.main_task.Get(),
                                w.screen_draw_task.Get(), w.voice_queue.Get(), w.stage_pass_task.Get()})
      EXPECT_EQ(word, 0u);
    EXPECT_EQ(gBracketDialogFiles->dialog_data, 0u);
    EXPECT_EQ(gBracketDialogFiles->text_request, 0u);
    Frame();
    EXPECT_TRUE(qvr1::testing::LiveTaskRecords().empty());
    EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
    EXPECT_EQ(gPoolState->live_blocks, blocks) << "every file and group freed";
  }
}

}  // namespace

namespace {

TEST_F(BracketScreenTest, TheDrawTasksDrawTheModelsAndTheCeremonysPassesUnderItsCamera) {
  Visit(0, 0);
  BracketWork& w = *gBracketWork;
  // A diagonal of 2 instead of the identity's 1 gives the pass a camera that can be recognised if
  // it is left behind as the current matrix.
  for (int32_t i = 0; i < 16; ++i) w.stage_matrix.m[i] = i % 5 == 0 ? 2.0f : 0.0f;
  w.stage_pass_task = TaskCreateNamed(rex::GuestAddressOfFunction<&BracketStagePassState>(), 0, 0x6000, 8, 4, "pass");
  const int32_t depth = *gMatrixStackDepth;
  const Matrix44 current = *gMatrixCurrent;
  ForgetHeard();
  Frame();
  // The frame's other steps are dropped; remove_if keeps the order of the rest, so the comparison
  // tests the sequence as well as the presence of the steps.
  std::vector<std::string> names = steps_.Names();
  names.erase(
      std::remove_if(names.begin(), names.end(),
                     [](const std::string& n) { return n.rfind("Effect", 0) != 0 && n != "ClearDepthStencil"; }),
      names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"EffectTasksUpdate", "EffectFrameBegin", "EffectTasksDrawMain",
                                             "EffectTasksDrawLayers", "ClearDepthStencil", "ClearDepthStencil",
                                             "ClearDepthStencil"}))
      << "the pass task (0x6000) and its fade before the models' draw task (0x6100) and its two";
  EXPECT_EQ(*gMatrixStackDepth, depth) << "one push and one pop";
  EXPECT_EQ(gMatrixCurrent->m[0], current.m[0]) << "the current matrix as it was";
  qvr1::testing::CallsHeard calls_heard(steps_);
  SceneScreenBRelease();
  EXPECT_EQ(Heard("EffectSystemRelease").size(), 1u);
  EXPECT_EQ(Heard("PointsPopupRelease").size(), 1u) << "the release takes the points pop-up too";
}

}  // namespace
