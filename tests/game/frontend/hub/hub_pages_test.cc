// The hub's page viewer over the real loader, task manager and hub: the first
// visit shows it before the hub's menu and, left with Y, marks the visit done,
// prepares the player records and comes back to the menu on entry 0; chosen
// from the menu it suspends the hub and gives the screen back on its own
// entry; the d-pad, the stick and the shoulder buttons turn pages 0 to 7 with
// a cross-fade while the page beyond loads into the ring of three page slots;
// refused files leave their slots empty without stopping the viewer.
#include <gtest/gtest.h>

#include <variant>

#include "game/frontend/hub/pages/screen_c_browse.h"
#include "game/frontend/hub/pages/screen_c_draws.h"
#include "game/frontend/hub/pages/screen_c_frame.h"
#include "game/frontend/hub/pages/screen_c_records.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::HubTest;
constexpr uint16_t kPagesY = PadBtnTop, kPagesA = PadBtnBottom, kPagesRight = PadBtnRight, kPagesLeft = PadBtnLeft;
constexpr uint16_t kPagesRightShoulder = PadBtnRightShoulder, kPagesLeftShoulder = PadBtnLeftShoulder;
constexpr int32_t kNoPage = -1;
constexpr int32_t kAnyPage = -2;  // the slot behind page 0 keeps what an earlier visit left

class HubPagesTest : public HubTest {
 protected:
  static uint32_t PagesMain() {
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.priority == pages::kMainPriority && record.update != kTaskDead &&
          record.class_bits == hub::kSubScreenClassBits && ScreenCState(task) != 0) {
        return task;
      }
    }
    return 0;
  }
  // The main task's state when it is one of the viewer's own, else 0.
  static uint32_t ScreenCState(uint32_t task) {
    const uint32_t update = rex::GuestPtr<TaskRecord>(task)->update;
    for (uint32_t state :
         {rex::GuestAddressOfFunction<&ScreenCStateSetup>(), rex::GuestAddressOfFunction<&ScreenCStateOpen>(),
          rex::GuestAddressOfFunction<&ScreenCStateBrowse>(), rex::GuestAddressOfFunction<&ScreenCStateTurn>(),
          rex::GuestAddressOfFunction<&ScreenCStateTurnEnd>(), rex::GuestAddressOfFunction<&StubNoOp>()}) {
      if (update == state) return state;
    }
    return 0;
  }
  template <auto State>
  static bool PagesIn() {
    const uint32_t main = PagesMain();
    return main != 0 && ScreenCState(main) == rex::GuestAddressOfFunction<State>();
  }
  // One frame with these newly-pressed words, then the pad at rest again.
  static void PagesFrameWith(uint16_t pressed, uint16_t stick_pressed = 0) {
    HubPad().pressed = pressed;
    HubPad().stick_pressed = stick_pressed;
    HubFrame();
    HubPad().pressed = 0;
    HubPad().stick_pressed = 0;
  }
  // Loads and starts the viewer as the hub's menu does and runs it to its browsing state.
  void OpenPagesFromMenu() {
    OpenToMenu();
    ScreenCLoad(0);
    ScreenCStart();
    qvr1::testing::DriveUntil([] { HubFrame(); }, [] { return PagesIn<&ScreenCStateOpen>(); }, "the viewer's files");
    HubFrames(pages::kMenuOpeningFrames);
    ASSERT_TRUE(PagesIn<&ScreenCStateBrowse>());
  }
  void DriveToBrowse() {
    qvr1::testing::DriveUntil([] { HubFrame(); }, [] { return PagesIn<&ScreenCStateBrowse>(); }, "the page turn");
  }
  // The page whose file the content role holds (its image 0 is 100 + page wide), kNoPage for none.
  static int32_t PageIn(int32_t role) {
    const uint32_t content = (*ScreenCContent)[role];
    int16_t width = 0, height = 0;
    if (content == 0 || !HubPackageImageSize(content, 0, width, height)) return kNoPage;
    return width - 100;
  }
  static bool Shown(int32_t slot) {
    const uint32_t draw = rex::GuestPtr<SpriteAnimWork>((*ScreenCTasks)[slot] + kSpriteTaskWorkOffset)->target;
    return rex::GuestPtr<TaskRecord>(draw)->update == rex::GuestAddressOfFunction<&SpriteDescDrawTask>();
  }
  std::vector<int32_t> RequestedFiles() const {
    std::vector<int32_t> ids;
    for (const qvr1::testing::HeardStep& step : recorder_.heard) {
      if (step.name == "LoaderRequest") ids.push_back(std::get<int32_t>(step.arguments[0]));
    }
    return ids;
  }
};

TEST_F(HubPagesTest, TheFirstVisitShowsTheViewerAndLeavesToTheMenuWithTheVisitDone) {
  gGameState->first_visit = 0;
  gGameState->save_user = 1;
  Open();
  EXPECT_TRUE(HubIn<&StubNoOp>());  // the hub idles behind the viewer
  qvr1::testing::DriveUntil([] { HubFrame(); }, [] { return PagesIn<&ScreenCStateOpen>(); }, "the viewer's files");
  EXPECT_FALSE(transition_->Covering());  // the first visit neither covers nor suspends the hub
  ForgetHeard();
  transition_->Reset();
  HubFrames(pages::kFirstVisitOpeningFrames - pages::kUncoverAt);
  EXPECT_EQ(Heard("StreamPlay"), 0);
  EXPECT_TRUE(transition_->Idle());
  HubFrame();
  EXPECT_TRUE(transition_->Uncovering());
  EXPECT_EQ(transition_->Record().type, pages::kUncoverType);
  EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("StreamPlay")[1]), hub::kMusicStream);
  HubFrames(pages::kUncoverAt - 2);
  EXPECT_TRUE(PagesIn<&ScreenCStateOpen>());
  HubFrame();
  ASSERT_TRUE(PagesIn<&ScreenCStateBrowse>());

  ForgetHeard();
  PagesFrameWith(kPagesY);
  EXPECT_EQ(gGameState->first_visit, 1);
  EXPECT_EQ(gGameState->progress_committed, 1);
  ASSERT_EQ(Heard("DialogOpen"), 1);
  EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("DialogOpen")[3]), 1);  // kind 6 for the game state's user
  EXPECT_EQ(Heard("DialogClose"), 1);
  EXPECT_EQ(*HubPlayerIndex, 1);
  EXPECT_EQ((*HubPlayerRecords)[0], DialogRecordAddress(0));
  EXPECT_EQ((*HubPlayerRecords)[1], DialogRecordAddress(1));
  EXPECT_NE(gDialog->flags_a & hub::kRecordLoadedBit, 0u);
  EXPECT_NE(gDialog->flags_b & hub::kRecordLoadedBit, 0u);
  EXPECT_TRUE(transition_->Covering());
  EXPECT_EQ(transition_->Record().draw_callback, rex::GuestAddressOfFunction<&HubCoverDraw>());
  EXPECT_TRUE(PagesIn<&StubNoOp>());
  EXPECT_EQ(Sounds(), std::vector<int32_t>{pages::kSoundLeave});

  HubFrames(hub::kReturnFrames);
  ASSERT_TRUE(HubIn<&HubStateSelect>());
  EXPECT_EQ(Work().entry, hub::kEntryCatalogue);
  EXPECT_EQ(PagesMain(), 0u);  // the hub's return released the viewer
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  for (const rex::be<uint32_t>& handle : *ScreenCData) EXPECT_EQ(handle, 0u);
  HubScreenRelease();
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
}

TEST_F(HubPagesTest, ChosenFromTheMenuItSuspendsTheHubAndGivesTheScreenBackOnItsEntry) {
  OpenToMenu();
  const int32_t hub_handles = qvr1::testing::HandlesTaken();
  HubFrameWith(0, kPagesLeft);
  HubFrames(hub::kMoveFrames);
  HubFrameWith(0, kPagesLeft);
  HubFrames(hub::kMoveFrames);
  ASSERT_EQ(Work().entry, hub::kEntryPages);
  ForgetHeard();
  transition_->Reset();
  HubFrameWith(kPagesA);
  EXPECT_EQ(RequestedFiles(), (std::vector<int32_t>{910, 911, 908, 909, 1279, 1280}));
  qvr1::testing::DriveUntil([] { HubFrame(); }, [] { return PagesIn<&ScreenCStateOpen>(); }, "the viewer's files");
  EXPECT_EQ((*HubTasks)[hub::kMainSlot], 0u);  // suspended
  EXPECT_TRUE(transition_->Covering());
  HubFrames(pages::kMenuOpeningFrames);
  ASSERT_TRUE(PagesIn<&ScreenCStateBrowse>());
  EXPECT_EQ(Heard("StreamPlay"), 0);  // the menu's music goes on
  EXPECT_EQ(PageIn(pages::kCurrentPageRole), 0);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole + 1), 1);

  ForgetHeard();
  PagesFrameWith(PadBtnStart);
  EXPECT_EQ(Heard("DialogOpen"), 0);
  EXPECT_TRUE(PagesIn<&StubNoOp>());
  HubFrames(hub::kReturnFrames);
  ASSERT_TRUE(HubIn<&HubStateSelect>());
  EXPECT_EQ(Work().entry, hub::kEntryPages);
  EXPECT_EQ(gGameState->first_visit, 1);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), hub_handles);
}

TEST_F(HubPagesTest, TurnsPagesThroughTheRingOfThreeWithThePageBeyondPreloaded) {
  OpenPagesFromMenu();
  EXPECT_FALSE(Shown(pages::kPreviousArrowSlots[0]));
  struct Turn {
    uint16_t pressed, stick_pressed;
    int32_t page;
    std::vector<int32_t> sounds, requested;
    int32_t behind, ahead;  // the pages of the ring beside the current one afterwards
  };
  const Turn turns[] = {
      {kPagesLeft, 0, 0, {pages::kSoundRefuse}, {}, kAnyPage, 1},
      {kPagesRight, 0, 1, {pages::kSoundTurn}, {1281}, 0, 2},
      {kPagesRightShoulder, 0, 2, {pages::kSoundTurn}, {1282}, 1, 3},
      {kPagesLeftShoulder, 0, 1, {pages::kSoundTurn}, {1279}, 0, 2},
      {kPagesLeft | kPagesRight, 0, 1, {}, {}, 0, 2},
      {kPagesRight | kPagesRightShoulder, 0, 1, {}, {}, 0, 2},
      {kPagesA, 0, 1, {}, {}, 0, 2},
      {kPagesLeft, 0, 0, {pages::kSoundTurn}, {}, kNoPage, 1},
      {0, kPagesRight, 1, {pages::kSoundTurn}, {1281}, 0, 2},
      {0, kPagesRight, 2, {pages::kSoundTurn}, {1282}, 1, 3},
      {kPagesRight, 0, 3, {pages::kSoundTurn}, {1283}, 2, 4},
      {kPagesRight, 0, 4, {pages::kSoundTurn}, {1284}, 3, 5},
      {kPagesRight, 0, 5, {pages::kSoundTurn}, {1285}, 4, 6},
      {kPagesRight, 0, 6, {pages::kSoundTurn}, {1286}, 5, 7},
      {kPagesRight, 0, 7, {pages::kSoundTurn}, {}, 6, kNoPage},
      {kPagesRightShoulder, 0, 7, {pages::kSoundRefuse}, {}, 6, kNoPage},
      {kPagesLeft, 0, 6, {pages::kSoundTurn}, {1284}, 5, 7},
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(testing::Message() << "to page " << t.page << " with " << t.pressed << "/" << t.stick_pressed);
    Sounds();
    PagesFrameWith(t.pressed, t.stick_pressed);
    EXPECT_EQ(*ScreenCPage, t.page);
    EXPECT_EQ(ScreenCPageNumberWorkOf((*ScreenCTasks)[pages::kPageNumberSlot]).image, t.page + 8);
    DriveToBrowse();
    EXPECT_EQ(RequestedFiles(), t.requested);
    EXPECT_EQ(Sounds(), t.sounds);
    if (t.behind != kAnyPage) {
      EXPECT_EQ(PageIn(pages::kCurrentPageRole - 1), t.behind);
    }
    EXPECT_EQ(PageIn(pages::kCurrentPageRole), t.page);
    EXPECT_EQ(PageIn(pages::kCurrentPageRole + 1), t.ahead);
    EXPECT_EQ(ScreenCPageWorkOf((*ScreenCTasks)[pages::kPageSlot]).package, (*ScreenCContent)[pages::kCurrentPageRole]);
    for (int32_t slot : pages::kPreviousArrowSlots) EXPECT_EQ(Shown(slot), t.page != 0);
    for (int32_t slot : pages::kNextArrowSlots) EXPECT_EQ(Shown(slot), t.page != 7);
  }
  ScreenCRelease();
  HubScreenRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
}

TEST_F(HubPagesTest, ATurnCrossFadesTheTwoPagesAndTheIncomingTaskEndsWithIt) {
  OpenPagesFromMenu();
  PagesFrameWith(kPagesRight);
  const uint32_t steady = (*ScreenCTasks)[pages::kPageSlot];
  const auto page_tasks = [] {
    std::vector<uint32_t> tasks;
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      if (rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<&ScreenCPageDraw>()) {
        tasks.push_back(task);
      }
    }
    return tasks;
  };
  ASSERT_EQ(page_tasks().size(), 2u);
  const uint32_t incoming = page_tasks()[0] == steady ? page_tasks()[1] : page_tasks()[0];
  HubFrames(4);
  ASSERT_TRUE(PagesIn<&ScreenCStateTurn>());

  // Both pages drawn at the progress reached, into a scratch area of the test's own.
  qvr1::testing::GuestRegion scratch(4 * sizeof(PositionedDrawRecord));
  const uint32_t end = scratch.address() + 4 * sizeof(PositionedDrawRecord);
  *gDrawScratch = {scratch.address(), end, scratch.address(), end};
  ScreenCPageDraw(steady);
  ScreenCPageDraw(incoming);
  ScreenCPageNumberDraw((*ScreenCTasks)[pages::kPageNumberSlot]);
  *gDrawScratch = {0, 0, 0, 0};
  const auto* records = rex::GuestPtr<PositionedDrawRecord>(scratch.address());
  const float progress = *ScreenCTurnProgress;
  EXPECT_GT(progress, 0.0f);
  EXPECT_LT(progress, 1.0f);
  EXPECT_EQ(records[0].colour.w, 1.0f - progress);  // the outgoing page 0
  EXPECT_EQ(records[0].x1, 100.0f);
  EXPECT_EQ(records[0].flags, 0u);
  EXPECT_EQ(records[1].colour.w, progress);  // the incoming page 1, in front
  EXPECT_EQ(records[1].x1, 101.0f);
  EXPECT_LT(records[1].position.z, records[0].position.z);
  EXPECT_EQ(records[1].parameter, pages::kPageParamBase + 1);
  EXPECT_EQ(records[2].texture_index, 9u);  // page 1's number, centred
  EXPECT_EQ(records[2].x0, -9.0f * pages::kPageNumberSize);
  EXPECT_EQ(records[2].x1, 9.0f * pages::kPageNumberSize);
  EXPECT_EQ(records[2].y0, -6.0f * pages::kPageNumberSize);
  DrawListClear();

  DriveToBrowse();
  EXPECT_EQ(*ScreenCTurnProgress, 1.0f);
  EXPECT_EQ(page_tasks(), std::vector<uint32_t>{steady});
  EXPECT_EQ(ScreenCPageWorkOf(steady).role, kPageSteady);
}

TEST_F(HubPagesTest, RefusedFilesLeaveTheirSlotsEmptyAndTheViewerGoesOn) {
  qvr1::testing::LogCapture log;
  recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
    const int32_t id = std::get<int32_t>(arguments[0]);
    if (id == 908 || id == 1280 || id == 1281) return kLoaderNoRecord;
    return std::nullopt;
  };
  OpenPagesFromMenu();
  EXPECT_EQ(log.Count("page viewer: file 1280 could not be requested; it stays empty"), 1u);
  EXPECT_EQ((*ScreenCTasks)[pages::kNextArrowSlots[0]], 0u);  // set 1's sheet is missing: no arrows
  EXPECT_NE((*ScreenCTasks)[0], 0u);                          // set 0's element is there
  EXPECT_EQ(PageIn(pages::kCurrentPageRole + 1), kNoPage);

  PagesFrameWith(kPagesRight);  // to the missing page 1, with page 2 refused as well
  DriveToBrowse();
  EXPECT_EQ(*ScreenCPage, 1);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole), kNoPage);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole + 1), kNoPage);
  PagesFrameWith(kPagesRight);
  DriveToBrowse();
  EXPECT_EQ(*ScreenCPage, 2);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole + 1), 3);
}

TEST_F(HubPagesTest, FilesThatFailToLoadLeaveTheirSlotsEmptyAndTheViewerGoesOn) {
  qvr1::testing::LogCapture log;
  // The last file of the opening and the page preloaded by the first turn fail.
  recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
    const int32_t id = std::get<int32_t>(arguments[0]);
    if (id == 1280 || id == 1281) return LoaderRequest(kCorruptEntry, 0, 1);
    return std::nullopt;
  };
  OpenPagesFromMenu();
  EXPECT_EQ(log.Count("page viewer: file " + std::to_string(kCorruptEntry) + " did not load; it stays empty"), 1u);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole), 0);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole + 1), kNoPage);
  PagesFrameWith(kPagesRight);
  DriveToBrowse();
  EXPECT_EQ(log.Count("page viewer: file " + std::to_string(kCorruptEntry) + " did not load; it stays empty"), 2u);
  EXPECT_EQ(*ScreenCPage, 1);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole - 1), 0);
  EXPECT_EQ(PageIn(pages::kCurrentPageRole + 1), kNoPage);
  ScreenCRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
}

}  // namespace
