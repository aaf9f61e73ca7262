// The large menu module's frame over a real renderer, sprite group and task
// manager, its files handed over as finished loads: the fifteen requests, the
// way from the load wait to the top menu, the top menu's moves, refusals and
// leaving (through the save dialog when a setting changed), and a release that
// gives back every request, task and block.
#include "game/frontend/options/frame/big_menu_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/options/options_frame_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::FlowCoverDone;
using qvr1::testing::Gives;
using qvr1::testing::LoaderPools;
using qvr1::testing::LogCapture;
using qvr1::testing::StepArguments;

using OptionsFrameTest = qvr1::testing::OptionsFrameFixture;
using qvr1::testing::kOptionsFrameFiles;

TEST_F(OptionsFrameTest, LoadQueuesItsFifteenFilesAndKeepsARefusalAsEmpty) {
  steps_.stand_ins["LoaderRequest"] = [this](StepArguments a) {
    requested_.push_back(std::get<int32_t>(a[0]));
    return StepValue(std::get<int32_t>(a[0]) == 1699 ? kLoaderNoRecord : LoaderPools::Finished());
  };
  LogCapture log;
  qvr1::testing::CallsHeard calls_heard(steps_);
  BigMenuLoad();
  // The full list also shows that the refusal of 1699 does not stop the files queued after it.
  EXPECT_EQ(requested_, kOptionsFrameFiles);
  // The loader's refusal value is not kept; the field holds 0, the same value as a request that
  // has been closed.
  EXPECT_EQ(gBigMenuWork->request_1699, 0u);
  EXPECT_NE(gBigMenuWork->request_1700, 0u);
  EXPECT_TRUE(log.ContainsPrefix("large menu: file 1699 could not be requested"));
}

TEST_F(OptionsFrameTest, ReachesTheTopMenuWithItsFilesInstalledAndMusicPlaying) {
  // Set before the menu runs, because the value is expected back in the StreamSetVolume call made
  // on the way to the top menu.
  gGameState->settings.volumes[0] = 0.5f;
  LogCapture log;
  RunToTopMenu();
  const std::vector<std::string> states = {"large menu: BigMenuStateFadeIn", "large menu: BigMenuStateBuild",
                                           "large menu: BigMenuStateShowTop", "large menu: BigMenuStateIntroWait",
                                           "large menu: BigMenuTopMenu"};
  std::vector<std::string> logged;
  // Keeps only the lines that name a state. The module's other log lines share the first part of
  // the prefix and would upset the comparison.
  std::ranges::copy_if(log.messages(), std::back_inserter(logged),
                       [](const std::string& m) { return m.starts_with("large menu: Big"); });
  EXPECT_EQ(logged, states) << "each state named once as the menu enters it";
  const BigMenuWork& w = *gBigMenuWork;
  // The OR is zero only if each of the five fields is, so one line checks that these requests were
  // closed once their files were taken.
  EXPECT_EQ(w.request_1697 | w.request_1696 | w.request_1700 | w.request_1699 | w.request_2573, 0u);
  EXPECT_NE(w.texture_package, 0u);
  EXPECT_NE(w.preview_sound, 0u);
  EXPECT_NE(*gBigMenuBgTask, 0u);
  EXPECT_NE(w.group, 0u);
  EXPECT_NE(w.anim_sprites[0], 0u);
  EXPECT_EQ(steps_.ArgumentsOf("StreamSetVolume"), (std::vector<StepValue>{0, 0.5f}));
  EXPECT_EQ(steps_.ArgumentsOf("StreamPlay"), (std::vector<StepValue>{0, 1262u, 0}));
  EXPECT_EQ(ImageOf(5), 81) << "item 0 highlighted";
  // An item's plate is element 2 * item + 5, so items 1 to 5 are elements 7, 9, 11, 13 and 15.
  for (int32_t item = 1; item < 6; ++item) EXPECT_EQ(ImageOf(2 * item + 5), 77) << "normal, run on to its frame";
}

TEST_F(OptionsFrameTest, TopMenuWrapsDownWinsAndRefusesDataWithoutAUser) {
  gSaveState->active_user = kNoActiveUser;
  RunToTopMenu();
  ForgetHeard();
  // The menu has six items, so up from item 0 wraps to 5. Moves are read from the repeat word and
  // confirming from the pressed word, which is why the arguments differ below.
  Press(0, PadBtnUp);
  EXPECT_EQ(gBigMenuWork->cursor, 5);
  // From item 5 down wraps to 0, whereas up would have given 4, so the result tells which
  // direction won.
  Press(0, PadBtnDown | PadBtnUp);
  EXPECT_EQ(gBigMenuWork->cursor, 0) << "down is tested first";
  Press(0, PadBtnDown);
  EXPECT_EQ(gBigMenuWork->cursor, 1);
  EXPECT_EQ(ImageOf(7), 81);
  EXPECT_EQ(ImageOf(5), 83) << "item 0 leaving the highlight";
  // Item 1 needs an active user. The refusal leaves the main task in the top menu and plays sound
  // 6 after the three move sounds.
  Press(PadBtnBottom);
  EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuTopMenu>());
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{2, 2, 2, 6}));
}

TEST_F(OptionsFrameTest, LeavingWithoutChangesExitsAndWithChangesOffersTheSaveDialog) {
  struct Case {
    int32_t unsaved;
    int32_t opened;  // DialogOpen's result
    std::vector<std::string> flow;
  };
  // The last case has DialogOpen return 0. The expected flow is the same as when it returns 1:
  // leaving must not get stuck on a dialog that did not open.
  const Case cases[] = {
      {0, 1, {"flow cover"}},
      {1, 1, {"DialogOpen", "flow cover"}},
      {1, 0, {"DialogOpen", "flow cover"}},
  };
  RunToTopMenu();
  const uint32_t top = Main().update;
  // The flow flag as the dialog opens, and the scene requested as the cover starts.
  int32_t flag_at_dialog = 0;
  int32_t request_at_cover = 0;
  // Reads the scene request at the moment the cover starts, since a look after the frame could not
  // tell which of the two came first.
  steps_.stand_ins["TransitionStartCover"] = [&request_at_cover](StepArguments) -> std::optional<StepValue> {
    request_at_cover = *gSceneRequest;
    return std::monostate{};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unsaved * 10 + c.opened);
    // The menu is loaded once for all cases. Each case ends with the main task idle, so its update
    // is put back to the top menu here.
    Main().update = top;
    gBigMenuWork->unsaved = c.unsaved;
    steps_.stand_ins["DialogOpen"] = [&flag_at_dialog, opened = c.opened](StepArguments) -> std::optional<StepValue> {
      flag_at_dialog = gGameState->flow_flag;
      EXPECT_EQ(*gSceneRequest, kNoScene) << "the scene is requested after the dialog";
      return opened;
    };
    // The value -1 stands apart from the 0 and 1 that the menu writes, so a flag still at -1 was
    // never touched.
    gGameState->flow_flag = -1;
    flag_at_dialog = -1;
    request_at_cover = kNoScene;
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    ForgetHeard();
    // Both buttons arrive in one frame. Leaving takes precedence over confirming the highlighted
    // item.
    Press(PadBtnTop | PadBtnBottom);
    for (int frame = 0; frame < 4; ++frame) {
      // The dialog reports no outcome for two frames and then 1 in the third, so the menu has to
      // wait for it before it requests the scene.
      gDialog->outcome = frame == 2 ? 1 : 0;
      Press(0);
    }
    std::vector<std::string> flow;
    for (const auto& step : steps_.heard) {
      if (step.name == "DialogOpen") flow.push_back(step.name);
      // Other covers may start as well; only one carrying the flow's done callback counts as
      // leaving the scene.
      if (step.name == "TransitionStartCover" && step.arguments[1] == StepValue{FlowCoverDone()}) {
        flow.push_back("flow cover");
      }
    }
    EXPECT_EQ(flow, c.flow);
    EXPECT_EQ(Main().update, kTaskIdle);
    EXPECT_EQ(request_at_cover, 5) << "scene 5 is requested before the cover";
    EXPECT_EQ(*gScenePending, kNoScene) << "one request";
    EXPECT_EQ(flag_at_dialog, c.unsaved != 0 ? 0 : -1) << "the flow flag is cleared before the dialog opens";
    EXPECT_EQ(gGameState->flow_flag, c.unsaved != 0 ? 1 : -1) << "and set once it has closed";
    if (c.unsaved != 0) {
      const std::vector<StepValue> args = steps_.ArgumentsOf("DialogOpen");
      EXPECT_EQ(args[0], StepValue(4));
      EXPECT_EQ(args[1], StepValue(gBigMenuWork->dialog_sheet_a.Get()));
      EXPECT_EQ(args[2], StepValue(gBigMenuWork->dialog_sheet_b.Get()));
      EXPECT_EQ(args[8], StepValue(gGameState.address() + 0xD0));
      EXPECT_EQ(args[9], StepValue(34));
      // The fixture gives every request a total of 64 bytes, and that size is kept beside the
      // file.
      EXPECT_EQ(gBigMenuWork->size_1277, 64u);
    }
  }
  // The stand-ins read this test's locals.
  steps_.stand_ins.erase("TransitionStartCover");
  steps_.stand_ins.erase("DialogOpen");
}

TEST_F(OptionsFrameTest, AFailedLoadIsAnEmptyFileAndTheMenuStillComesUp) {
  const auto finished = steps_.stand_ins["LoaderRequest"];
  steps_.stand_ins["LoaderRequest"] = [finished](StepArguments a) {
    const std::optional<StepValue> request = finished(a);
    // The request still owns a block of data, so the empty message_data below comes from the
    // failed state alone.
    if (std::get<int32_t>(a[0]) == 2573) LoadRequestAt(std::get<uint32_t>(*request)).state = kLoadFailed;
    return request;
  };
  LogCapture log;
  RunToTopMenu();
  EXPECT_EQ(gBigMenuWork->message_data, 0u);
  EXPECT_EQ(gBigMenuWork->request_2573, 0u) << "closed";
  EXPECT_TRUE(log.Contains("large menu: file 2573 did not load; it stays empty"));
}

TEST_F(OptionsFrameTest, ReleaseGivesBackEveryRequestTaskAndBlock) {
  RunToTopMenu();
  BigMenuRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(gPoolState->live_blocks, blocks_before_);
  EXPECT_EQ(gBigMenuWork->main_task, 0u);
  // The fixture's TearDown releases once more, so BigMenuRelease has to cope with a module that is
  // already gone.
  BigMenuRelease();  // a second release finds nothing
}

}  // namespace
