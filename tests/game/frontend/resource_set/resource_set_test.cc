// The front resource set's load and release: the six requests in their order,
// the number of selectable variants folded from the game state and the loaded
// player records and kept within 1..9, the selection carried over from the
// last confirmed variant (on the test game data's image, the default one at
// the first visit), a second load that closes the first load's requests,
// and a release that leaves nothing open, alive or allocated.
#include <gtest/gtest.h>

#include <iterator>

#include "game/frontend/resource_set/front_set_leave.h"
#include "game/render/resources/loader_records.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/resource_set/resource_set_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/screens/resource_set_files.h"

namespace {

using qvr1::testing::RequestsTaken;

class FrontResourceSetTest : public qvr1::testing::ResourceSetTest {};

TEST_F(FrontResourceSetTest, TheLoadRequestsTheSixFilesInOrderAndClearsTheWordsItOwns) {
  FrontResourceSet& set = *gFrontResourceSet;
  // Marks that are not zero, put in different kinds of word, so that a zero found afterwards must
  // come from the load.
  set.buffers[1] = 0x1234u;
  set.tasks[4] = 0x5678u;
  set.sprite_group = 0x9ABCu;
  set.chain_request = 0x1111u;
  set.slots[2].package = 0x2222u;
  // The two choices are the counterpart: they lie in the same record, but the load must leave them
  // as they are.
  set.menu_choice = 3;
  set.sub_choice = 1;
  FrontResourceSetLoad();
  for (int32_t i = 0; i < kFrontSetFiles; ++i) {
    ASSERT_NE(set.requests[i], 0u);
    EXPECT_EQ(static_cast<int32_t>(LoadRequestAt(set.requests[i]).file_id), kFrontSetFileIds[i]);
  }
  EXPECT_EQ(set.buffers[1], 0u);
  EXPECT_EQ(set.tasks[4], 0u);
  EXPECT_EQ(set.sprite_group, 0u);
  EXPECT_EQ(set.chain_request, 0u);
  EXPECT_EQ(set.slots[2].package, 0u);
  EXPECT_EQ(set.menu_choice, 3) << "the menu's choice is the menu's";
  EXPECT_EQ(set.sub_choice, 1);
}

TEST_F(FrontResourceSetTest, TheLevelFoldsTheGameStateAndTheLoadedRecordsAndStaysWithinOneToNine) {
  struct Case {
    const char* what;
    int32_t before, stage_count;
    uint32_t state;
    int8_t record_byte;
    int32_t after;
  };
  // The result is the largest of the old level, the stage count and, if the state is 4, the
  // record's byte, then held within 1 to 9. With 2, 3 and 7 the level is 7 in state 4; in state 3
  // a byte of 8 is passed over and the count's 3 stands.
  const Case cases[] = {
      {"the game state's count raises it", 2, 5, 0, 0, 5},
      {"a loaded record's byte raises it", 2, 3, 4, 7, 7},
      {"a record not loaded does not count", 2, 3, 3, 8, 3},
      {"it never decreases", 6, 2, 4, 1, 6},
      {"a first visit lists one variant, never none", 0, 0, 0, 0, kFrontSetMinLevel},
      {"a hostile record's byte is held at nine", 2, 0, 4, 100, kFrontSetMaxLevel},
      {"a hostile game state is held at nine", 2, 0x7FFFFFFF, 0, 0, kFrontSetMaxLevel},
      {"a negative record byte does not count", 3, -5, 4, -100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gFrontResourceSet->level = c.before;
    gGameState->stage_count = c.stage_count;
    gDialog->flags_a = c.state;
    // The byte is signed: -100 is stored as 156, and reading it unsigned would raise the level to
    // 9 instead of leaving it at 3.
    gDialog->record_area[180] = static_cast<uint8_t>(c.record_byte);
    FrontResourceSetLoad();
    EXPECT_EQ(gFrontResourceSet->level, c.after);
    FrontResourceSetRelease();
  }
}

TEST_F(FrontResourceSetTest, TheSelectionFollowsTheLastConfirmedVariant) {
  struct Case {
    int32_t last;
    uint8_t alt_mode_before;
    int8_t variant, alt_variant;
    uint8_t alt_mode;
    int32_t last_after;
  };
  // The variant is the low byte of the last word, read as signed: 0x105 gives 5 and 0xF9 gives -7,
  // and the word itself is kept. Only the first visit rewrites it, to 4, and also clears the
  // alternate mode. In the alternate mode alt_variant becomes 4.
  const Case cases[] = {
      {kFrontSetNoVariant, 1, 4, 0, 0, 4},  // first visit
      {9, 0, 9, 4, 1, 9},                   // the alternate mode
      {0x105, 0, 5, 0, 0, 0x105},           // only the low byte counts
      {2, 1, 2, 4, 1, 2},                   // the alternate mode is kept below 9
      {0xF9, 0, -7, 0, 0, 0xF9},            // a signed byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    *gFrontSetLastVariant = c.last;
    // Set before each load because the load reads it: a last variant of 2 keeps the alternate mode
    // only if it was already on.
    gFrontResourceSet->alt_mode = c.alt_mode_before;
    FrontResourceSetLoad();
    EXPECT_EQ(gFrontResourceSet->variant, c.variant);
    EXPECT_EQ(gFrontResourceSet->alt_variant, c.alt_variant);
    EXPECT_EQ(gFrontResourceSet->alt_mode, c.alt_mode);
    EXPECT_EQ(*gFrontSetLastVariant, c.last_after);
    FrontResourceSetRelease();
  }
}

TEST_F(FrontResourceSetTest, OnTheTestGameDatasImageTheFirstVisitSelectsTheDefaultVariant) {
  *gFrontSetLastVariant = 0;  // as a zeroed image holds it: variant 0, whose entry a first visit does not show
  // The image's words go in after the zero above, so where both write the same word the image's
  // value counts.
  for (const qvr1::testing::ImageWord& word : qvr1::testing::ResourceSetImageWords()) {
    rex::Store<uint32_t>(word.address, word.value);
  }
  FrontResourceSetLoad();
  EXPECT_EQ(gFrontResourceSet->variant, kFrontSetDefaultVariant);
  EXPECT_EQ(gFrontResourceSet->alt_mode, 0);
  EXPECT_EQ((*gFrontSetStageTable)[kFrontSetDefaultVariant][1], kStageOrder[kFrontSetDefaultVariant]);
  FrontResourceSetRelease();
}

TEST_F(FrontResourceSetTest, ASecondLoadClosesTheFirstLoadsRequests) {
  FrontResourceSetLoad();
  EXPECT_EQ(RequestsTaken(), kFrontSetFiles);
  FrontResourceSetLoad();
  // No release comes between the two loads, so requests left open by the first would make this
  // twelve instead of six.
  EXPECT_EQ(RequestsTaken(), kFrontSetFiles);
  FrontResourceSetRelease();
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(FrontResourceSetTest, TheReleaseEndsEveryHandleTaskAndBlockAndClearsItsWords) {
  const int32_t blocks_before = LiveBlocks();
  FrontResourceSetLoad();
  FrontResourceSet& set = *gFrontResourceSet;
  for (rex::be<uint32_t>& buffer : set.buffers) buffer = Block();
  uint32_t tasks[kFrontSetTasks];
  // The task handles are kept in a local array as well, because the release clears the set's own
  // words and the tasks are still to be checked afterwards.
  for (int32_t i = 0; i < kFrontSetTasks; ++i) set.tasks[i] = tasks[i] = Task();
  for (FrontSetModelSlot& slot : set.slots) {
    slot.model_data = Block();
    slot.motion = Block();
    slot.bind_motion = Block();
    slot.handle = Block();
    slot.model = Block();
    slot.package = Block();
  }
  set.models_requested = 1u;
  // A seventh request beside the six of the load; the release has to close it too for the count to
  // reach 0.
  set.chain_request = LoaderRequest(300, 0, 0);
  // Eighteen is three slots with six blocks each; together with the three buffers that makes 21
  // blocks over the starting count.
  ASSERT_EQ(LiveBlocks(), blocks_before + kFrontSetBuffers + 18);

  FrontResourceSetRelease();
  EXPECT_EQ(LiveBlocks(), blocks_before) << "three buffers and eighteen slot blocks freed";
  EXPECT_EQ(RequestsTaken(), 0) << "six requests and the chain's closed";
  // No task pass has run since the release, so the records can still be read and show the dead
  // mark.
  for (uint32_t task : tasks) EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&set);
  for (size_t at = 0; at < offsetof(FrontResourceSet, variant); ++at) {
    // The clearing is checked byte by byte up to the variant, where the selection begins. The
    // slots are left out here, and their six handle words are checked one by one below.
    if (at >= offsetof(FrontResourceSet, slots) && at < offsetof(FrontResourceSet, tasks)) continue;
    ASSERT_EQ(bytes[at], 0) << "word at +" << at;
  }
  for (FrontSetModelSlot& slot : set.slots) {
    for (rex::be<uint32_t>* word :
         {&slot.model_data, &slot.motion, &slot.bind_motion, &slot.handle, &slot.model, &slot.package}) {
      EXPECT_EQ(*word, 0u);
    }
  }
  FrontResourceSetRelease();  // a released set has nothing left to release
  EXPECT_EQ(LiveBlocks(), blocks_before);
}

TEST_F(FrontResourceSetTest, ARefusedRequestIsStoredAsNothingAndLogged) {
  qvr1::testing::LogCapture log;
  // The one record left goes to file 451, so request 0 succeeds and the other five are refused and
  // stored as 0.
  for (int32_t i = 0; i < 15; ++i) LoaderRequest(1, 0, 0);  // one request record left
  FrontResourceSetLoad();
  EXPECT_NE(gFrontResourceSet->requests[0], 0u);
  for (int32_t i = 1; i < kFrontSetFiles; ++i) EXPECT_EQ(gFrontResourceSet->requests[i], 0u);
  EXPECT_TRUE(log.Contains("resource set: file 452 could not be requested; it stays empty"));
  FrontResourceSetRelease();
  // The release closes the one request the set holds and passes over the empty words; the fifteen
  // made here stay open.
  EXPECT_EQ(RequestsTaken(), 15);
}

}  // namespace
