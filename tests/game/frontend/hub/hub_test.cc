// The menu hub over the real loader, task manager and draw list: it opens on
// its files and reaches its menu after the 104-frame opening and the cursor's
// appear run, steps and wraps its five entries with their sounds, hands the
// screen to a sub-screen after the confirm run, comes back through HubResume
// on the sub-screen's entry 50 frames later, and leaves to scene 5; the panel
// fades between entries; files that did not load leave the hub without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "game/sound/sound_commands.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::HubTest;
constexpr uint16_t kHubA = PadBtnBottom, kHubY = PadBtnTop, kHubRight = PadBtnRight, kHubLeft = PadBtnLeft;

TEST_F(HubTest, OpensOnItsFilesAndTakesInputAfterTheOpeningAndTheCursorsAppearRun) {
  // Sounds no screen of the hub plays, sounding as the hub opens.
  constexpr int32_t kEarlierSound[2] = {63, 62};
  for (int32_t slot = 0; slot < 2; ++slot) SoundCommandPlay(slot, 0, kEarlierSound[slot], 0);
  Open();
  for (int32_t slot = 0; slot < 2; ++slot) {
    const std::vector<int32_t> sounding = sound_->Sounding(slot);
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), kEarlierSound[slot]), 0)
        << "the set-up stops every sound, slot " << slot;
  }
  EXPECT_TRUE(HubIn<&HubStateOpening>());
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);  // every file taken over, every request closed
  for (int32_t slot = 0; slot < kHubFileCount; ++slot) EXPECT_NE((*HubData)[slot], 0u) << slot;
  EXPECT_EQ(Heard("EffectSystemShutdown"), 1);
  EXPECT_EQ(*gFlowSignal, 1);
  EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("DialogOpen")[0]), hub::kSetupDialogKind);
  EXPECT_EQ((*HubPlayerRecords)[0], rex::GuestAddressOf(gDialog->record_area));
  EXPECT_EQ(HubTint->w, 1.0f);

  HubFrames(hub::kOpeningFrames - 1);
  EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("StreamPlay")[1]), hub::kMusicStream);
  EXPECT_TRUE(HubIn<&HubStateOpening>());
  HubFrame();
  ASSERT_TRUE(HubIn<&HubStateCursorIntro>());
  EXPECT_EQ(Work().countdown, kAppearFrames);
  HubFrames(kAppearFrames - 1);
  EXPECT_TRUE(HubIn<&HubStateCursorIntro>());
  HubFrame();
  EXPECT_TRUE(HubIn<&HubStateSelect>());
  EXPECT_EQ(Work().entry, 0);
}

TEST_F(HubTest, StepsAndWrapsItsEntriesWithTheMoveSound) {
  OpenToMenu();
  Sounds();
  struct Case {
    uint16_t repeat;
    int32_t entry;
    std::vector<int32_t> sounds;
  };
  const Case cases[] = {
      {kHubLeft, 4, {hub::kSoundMove}}, {kHubRight, 0, {hub::kSoundMove}}, {kHubRight, 1, {hub::kSoundMove}},
      {kHubLeft | kHubRight, 1, {}},    {kHubLeft, 0, {hub::kSoundMove}},
  };
  for (const Case& c : cases) {
    HubFrameWith(0, c.repeat);
    EXPECT_EQ(Work().entry, c.entry) << c.repeat;
    EXPECT_EQ(Sounds(), c.sounds) << c.repeat;
    HubFrames(hub::kMoveFrames);
    EXPECT_TRUE(HubIn<&HubStateSelect>());
    // The cursor stands on the entry's place: set 1 image 12 + entry.
    const SpriteAnimWork& cursor = Anim((*HubTasks)[hub::kCursorSlot]);
    EXPECT_EQ(rex::GuestPtr<SpriteElementWork>(cursor.target + kSpriteTaskWorkOffset)->position.x,
              10.0f * static_cast<float>(hub::kEntryFirstImage + c.entry));
  }
}

TEST_F(HubTest, ASecondMoveDuringAMoveChangesTheEntryWithoutRestartingTheCountdown) {
  OpenToMenu();
  HubFrameWith(0, kHubRight);
  HubFrames(3);
  HubFrameWith(0, kHubRight);
  EXPECT_EQ(Work().entry, 2);
  HubFrames(hub::kMoveFrames - 5);
  EXPECT_TRUE(HubIn<&HubStateMove>());
  HubFrame();
  EXPECT_TRUE(HubIn<&HubStateSelect>());
  EXPECT_EQ(HubPanelWorkOf((*HubTasks)[hub::kPanelSlot]).image, 2 + hub::kPanelFirstImage);
}

TEST_F(HubTest, HandsTheScreenToASubScreenAndTakesItBackOnItsEntry) {
  OpenToMenu();
  for (int step = 0; step < hub::kEntryShop; ++step) {  // to sub-screen E
    HubFrameWith(0, kHubRight);
    HubFrames(hub::kMoveFrames);
  }
  Sounds();
  HubFrameWith(kHubA);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{hub::kSoundConfirm});
  ASSERT_TRUE(HubIn<&HubStateLaunch>());
  HubFrames(kConfirmFrames - 1);
  EXPECT_TRUE(HubIn<&HubStateLaunch>());
  HubFrame();
  EXPECT_TRUE(HubIn<&StubNoOp>());

  // E's first state waits for files this archive lacks; the test stands in for
  // it: the first state suspends the hub, and the sub-screen's leaving re-creates it.
  const std::vector<uint32_t> live = qvr1::testing::LiveTaskPriorities();
  EXPECT_NE(std::find(live.begin(), live.end(), 0xA000u), live.end()) << "E's task";
  TaskKillGroup(hub::kGroupBits, hub::kSubScreenClassBits, 0);
  HubSuspend();
  HubFrame();
  EXPECT_TRUE(qvr1::testing::LiveTaskPriorities().empty());
  for (int32_t slot = 0; slot < kHubFileCount; ++slot) EXPECT_NE((*HubData)[slot], 0u) << slot;
  HubResume(hub::kEntryCatalogue);
  EXPECT_EQ(*HubMusicRestart, 1);
  HubFrames(hub::kReturnFrames - 1);
  EXPECT_TRUE(HubIn<&HubStateReturn>());
  HubFrame();
  ASSERT_TRUE(HubIn<&HubStateSelect>());
  EXPECT_EQ(Work().entry, hub::kEntryCatalogue);
  EXPECT_EQ(Heard("StreamPlay"), 0);  // back from D the music goes on as it was
  HubFrameWith(0, kHubRight);
  EXPECT_EQ(Work().entry, 1);

  HubScreenRelease();
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
}

TEST_F(HubTest, ReturningFromTheShopRestartsTheMusic) {
  OpenToMenu();
  HubSuspend();
  ForgetHeard();
  HubResume(hub::kEntryShop);
  HubFrames(hub::kReturnFrames);
  EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("StreamPlay")[1]), hub::kMusicStream);
  EXPECT_EQ(*HubMusicRestart, 0);
}

TEST_F(HubTest, LeavesToScene5WithYOrEntry4) {
  struct Case {
    uint16_t pressed;
    int dialog_closes;
  };
  for (const Case c : {Case{kHubY, 1}, Case{kHubA, 0}}) {
    *gSceneRequest = kNoScene;
    transition_->Reset();
    OpenToMenu();
    HubFrameWith(0, kHubLeft);
    HubFrames(hub::kMoveFrames);
    *HubStartEntry = 3;
    ForgetHeard();
    HubFrameWith(c.pressed);
    EXPECT_TRUE(HubIn<&StubNoOp>());
    EXPECT_EQ(Heard("DialogClose"), c.dialog_closes);
    EXPECT_EQ(*gSceneRequest, hub::kLeaveScene);
    EXPECT_TRUE(transition_->Covering());
    EXPECT_EQ(transition_->Record().type, hub::kTransitionType);
    EXPECT_EQ(transition_->Record().done_callback, transition_->FlowDone()) << "covered through the flow's word";
    EXPECT_EQ(*HubStartEntry, 0);
    HubScreenRelease();
    EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
  }
}

TEST_F(HubTest, LoadingTwiceClosesTheFirstRequestsAndResetForgetsWithoutReleasing) {
  HubScreenLoad();
  HubScreenLoad();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), kHubFileCount);
  HubScreenReset();
  for (const rex::be<uint32_t>& request : *HubRequests) EXPECT_EQ(request, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), kHubFileCount);
}

TEST_F(HubTest, PanelFadesOutAndInOverFifteenFramesEach) {
  OpenToMenu();
  HubPanelWork& panel = HubPanelWorkOf((*HubTasks)[hub::kPanelSlot]);
  EXPECT_EQ(panel.image, -1);  // the opening shows entry 0's image as the next one
  EXPECT_EQ(panel.next_image, hub::kPanelFirstImage);
  HubPanelShow(1);
  HubFrames(15);
  EXPECT_EQ(panel.fade, 0);
  HubPanelLeave();
  HubFrames(14);
  EXPECT_EQ(panel.fade, -15);
  EXPECT_EQ(panel.image, 6);
  HubFrame();
  EXPECT_EQ(panel.image, -1);  // faded out, nothing follows
  HubFrames(3);
  EXPECT_EQ(panel.fade, -15);
  HubPanelShow(2);
  HubFrames(15);
  EXPECT_EQ(panel.fade, 0);
  EXPECT_EQ(panel.image, 7);
}

TEST_F(HubTest, PanelImagesOutsideThePackageAreNotRead) {
  const uint32_t request = LoaderRequest(kPanelPackageEntry, 0, 1);
  qvr1::testing::LoaderRig::FramesUntilOut(request);
  const uint32_t handle = LoaderTakeHandle(request);
  const uint32_t package = LoadedDataAt(handle).data;
  int16_t w = 0, h = 0;
  EXPECT_TRUE(HubPackageImageSize(package, 5, w, h));
  EXPECT_EQ(w, 40);
  EXPECT_FALSE(HubPackageImageSize(package, 1 << 24, w, h));
  EXPECT_FALSE(HubPackageImageSize(package, -1, w, h));
  rex::Store<uint32_t>(package + 20, 0xFFFFFFF0u);
  EXPECT_FALSE(HubPackageImageSize(package, 5, w, h));
  LoaderReleaseData(handle);
}

TEST_F(HubTest, RefusedRequestsAreStoredAs0AndTheHubOpensWithoutItsFiles) {
  qvr1::testing::LogCapture log;
  recorder_.stand_ins["LoaderRequest"] = qvr1::testing::Gives(kLoaderNoRecord);
  Open();
  for (const rex::be<uint32_t>& request : *HubRequests) EXPECT_EQ(request, 0u);
  EXPECT_EQ(log.Count("menu hub: file 1375 could not be requested; it stays empty"), 1u);
  HubFrames(hub::kOpeningFrames + 1);
  EXPECT_TRUE(HubIn<&HubStateSelect>());
  EXPECT_EQ((*HubTasks)[hub::kCursorSlot], 0u);  // no sheet, no cursor
  HubFrameWith(0, kHubRight);
  EXPECT_EQ(Work().entry, 1);
}

TEST_F(HubTest, ARefusedLastRequestStillWaitsForTheOthersToLoad) {
  recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
    if (std::get<int32_t>(a[0]) == hub::kFileIds[kHubFileCount - 1]) return StepValue(kLoaderNoRecord);
    return std::nullopt;  // the real loader
  };
  Open();
  for (int32_t slot = 0; slot < kHubFileCount - 1; ++slot) EXPECT_NE((*HubData)[slot], 0u) << "slot " << slot;
  EXPECT_EQ((*HubData)[kHubFileCount - 1], 0u);
}

}  // namespace
