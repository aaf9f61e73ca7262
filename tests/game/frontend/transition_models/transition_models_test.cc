// The transition model set's lifecycle over the real loader: the start that
// builds at once or waits on a task that ends itself, the release that
// closes what is still loading and frees what was taken over, the reset that
// forgets without touching the loader, and the per-side packages, whose
// selections without a file request nothing and wait for nothing. The
// archive's model files are not models: the set-up takes them over and
// builds no instance from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/core/data/run_once.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/resources/pool.h"
#include "game/render/state/light_set.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_frustum.h"
#include "game/render/view/view_setup.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/live_tasks.h"

namespace {

// The archive must reach past the file numbers the set requests, of which the side packages' 1351
// and 1348 are two.
constexpr int32_t kEntries = 2420;

class TransitionModelsTest : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 protected:
  void SetUp() override {
    OptionsFixture<qvr1::testing::BatchTest>::SetUp();
    rig_.Start(16, 16, kEntries, false);
    RunOnceTable& table = *gRunOnceTable;
    table = RunOnceTable{};
    table.count = -1;
    table.entries[0].function = rex::GuestAddressOfFunction<&qvr1::testing::BracketTestPrepare>();
    std::copy_n("TST", 3, table.entries[0].tag);
    std::vector<std::vector<uint8_t>> entries(kEntries);
    for (auto& entry : entries) entry = qvr1::testing::BracketTestImages();
    rig_.OpenArchive(0, "data.afs", entries);
    *gSceneScreenCWork = SceneScreenCWork{};
    // Counted after the archive is open, so the tests compare against a level that already
    // includes whatever the rig itself holds.
    blocks_ = gPoolState->live_blocks;
  }
  void TearDown() override {
    // The release goes first because it closes open requests, which needs the loader the rig is
    // about to stop.
    SceneScreenRelease();
    rig_.Stop();
    OptionsFixture<qvr1::testing::BatchTest>::TearDown();
  }
  // Tasks run before the loader, so a file that comes in during one frame is first noticed by the
  // waiting task in the next.
  static void Frame() {
    TaskRunAll();
    qvr1::testing::LoaderRig::Frame();
  }
  // A non-zero word alone could be left over from a task that has ended, so the record must also
  // be among the live ones.
  static bool WaitingTaskLives() {
    const uint32_t task = gSceneScreenCWork->loader_task;
    const std::vector<uint32_t> live = qvr1::testing::LiveTaskRecords();
    return task != 0 && std::find(live.begin(), live.end(), task) != live.end();
  }
  qvr1::testing::LoaderRig rig_;
  int32_t blocks_ = 0;
};

TEST_F(TransitionModelsTest, TheStartWaitsOnATaskUntilTheFilesAreInOrBuildsAtOnce) {
  *gSceneLightVector = Vec4{0.5f, 0.5f, 0.5f, 1.0f};
  // The fill gives the later byte comparison its meaning: bytes the set-up did not write would
  // still be 0xAB.
  std::fill_n(rex::GuestPtr<uint8_t>(gTransitionLightSet.address()), sizeof(ViewParams), uint8_t{0xAB});
  SceneScreenCLoad();
  // Three slots with a model, a motion and a package each.
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 9);
  EXPECT_EQ(SceneScreenCLoadCheck(), 0u);
  SceneScreenCStart();
  ASSERT_TRUE(WaitingTaskLives());
  EXPECT_EQ(gSceneScreenCWork->ready, 0u);
  qvr1::testing::DriveUntil(
      Frame, [] { return gSceneScreenCWork->ready != 0; }, "the transition models");
  // A reference to the live block, not a copy: the checks after the release read it through the
  // same name and must see the cleared words.
  const SceneScreenCWork& w = *gSceneScreenCWork;
  EXPECT_EQ(w.loader_task, 0u) << "the task ends itself in the update that builds the set";
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  for (const TransitionModelSlot& slot : w.slots) {
    EXPECT_NE(slot.model_data, 0u);
    EXPECT_NE(slot.motion_data, 0u);
    EXPECT_NE(slot.package_data, 0u);
    EXPECT_EQ(slot.instance, 0u) << "no model in the file";
  }
  EXPECT_FLOAT_EQ(w.view_matrix.m[0], 1.0f);
  // The scene lights' sum white with alpha 0, and the set's light set the default one.
  const Vec4 sum = *gSceneLightVector;
  EXPECT_EQ((std::vector<float>{sum.x, sum.y, sum.z, sum.w}), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.0f}));
  rex::GuestLocal<ViewParams> standard;
  ViewParamsMakeDefault(standard.address());
  EXPECT_EQ(std::memcmp(standard.get(), gTransitionLightSet.get(), sizeof(ViewParams)), 0);
  {
    // The models' origin through the set's view, projected for a 1280 x 720
    // frame, lands ahead of the camera, at the frame's centre, inside the depth range.
    const ScreenState screen = *gScreenState;
    const float frame_width = *gFrameWidth;
    gScreenState->width_int = 1280;
    gScreenState->height_int = 720;
    *gFrameWidth = 1280.0f;
    // The changes go to a copy, so the set's own light set stays the default. The extents are half
    // the frame, 1280 / 2 = 640 and 720 / 2 = 360.
    rex::GuestLocal<ViewParams> frame;
    *frame = *gTransitionLightSet;
    frame->extent_x = 640.0f;
    frame->extent_y = 360.0f;
    frame->near_distance = 1.0f;
    LightSetApply(frame.address(), 0.0f, 0.0f);
    const Matrix44& projection = *gPlatformProjMatrix;
    // The origin is the row vector (0, 0, 0, 1), so its product with the view is just the view's
    // fourth row, elements 12 to 15. Each clip component is that row times one projection column.
    // LightSetApply has to run first, since it fills the projection read here.
    float clip[4] = {};
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) clip[c] += w.view_matrix.m[12 + k] * projection.m[4 * k + c];
    ASSERT_GT(clip[3], 0.0f) << "ahead of the camera";
    EXPECT_FLOAT_EQ(clip[0] / clip[3], 0.0f);
    EXPECT_FLOAT_EQ(clip[1] / clip[3], 0.0f);
    EXPECT_GT(clip[2] / clip[3], 0.0f);
    EXPECT_LT(clip[2] / clip[3], 1.0f);
    *gScreenState = screen;
    *gFrameWidth = frame_width;
  }
  SceneScreenRelease();
  for (const TransitionModelSlot& slot : w.slots) EXPECT_EQ(slot.package_data, 0u);
  EXPECT_EQ(gPoolState->live_blocks, blocks_) << "every block taken over is freed";

  // Loaded before the start: built in the call, with no task.
  SceneScreenCLoad();
  qvr1::testing::DriveUntil(
      Frame, [] { return SceneScreenCLoadCheck() != 0; }, "the transition models' files");
  SceneScreenCStart();
  EXPECT_EQ(gSceneScreenCWork->ready, 1u);
  EXPECT_EQ(gSceneScreenCWork->loader_task, 0u);
}

TEST_F(TransitionModelsTest, TheReleaseWhileLoadingClosesTheRequestsAndTheResetTouchesNothing) {
  SceneScreenCLoad();
  SceneScreenCStart();
  Frame();
  SceneScreenRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_FALSE(WaitingTaskLives());
  EXPECT_EQ(gSceneScreenCWork->loader_task, 0u);
  // A transfer closed under way keeps its block until the loader is done with it, so the block
  // count is waited for, not compared straight after the release.
  qvr1::testing::DriveUntil(
      Frame, [this] { return gPoolState->live_blocks == blocks_; }, "the loader to let the closed transfer's block go");

  SceneScreenCLoad();
  gSceneScreenCWork->view_matrix.m[5] = 7.0f;
  SceneScreenCReset();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 9) << "the reset closes nothing";
  EXPECT_EQ(gSceneScreenCWork->slots[0].model_request, 0u);
  EXPECT_FLOAT_EQ(gSceneScreenCWork->view_matrix.m[5], 7.0f) << "the view matrix stays";
  // The reset cleared the request words, so the fixture's release can no longer find these nine
  // requests; they are closed at the loader instead.
  LoaderCloseAll(1);
}

TEST_F(TransitionModelsTest, TheSidePackagesOfTheSelectionsAreTakenOverAndFreed) {
  struct Case {
    int32_t side0, side1;
    int32_t requests;  // of the two sides
  };
  // Selections 22, 23, 30 and -1 have no side file while 0, 24 and 5 do, so the rows cover two,
  // one and no requests.
  for (const Case c : {Case{0, 24, 2}, Case{22, 5, 1}, Case{23, 22, 0}, Case{-1, 30, 0}}) {
    SCOPED_TRACE(testing::Message() << c.side0 << " " << c.side1);
    gGameState->fighters[0] = c.side0;
    gGameState->fighters[1] = c.side1;
    SceneScreenCSideLoad();
    SceneScreenCWork& w = *gSceneScreenCWork;
    EXPECT_EQ(qvr1::testing::RequestsTaken(), c.requests);
    if (c.side0 == 0) {
      // The entry number sits in the low 16 bits of file_id, and the mask drops the rest.
      EXPECT_EQ(LoadRequestAt(w.side_requests[0]).file_id & 0xFFFF, 1351);
      EXPECT_EQ(LoadRequestAt(w.side_requests[1]).file_id & 0xFFFF, 1348);
    }
    SceneScreenCSideFinish();
    EXPECT_EQ(WaitingTaskLives(), c.requests != 0) << "a side with no file is not waited for";
    qvr1::testing::DriveUntil(
        Frame, [] { return gSceneScreenCWork->loader_task == 0; }, "the side packages");
    // A side counts 1 when it holds data, so the pair 22 and 5 gives 0 + 1, the same as its
    // requests.
    EXPECT_EQ((w.side_data[0] != 0) + (w.side_data[1] != 0), c.requests);
    EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
    SceneScreenCSideRelease();
    EXPECT_EQ(w.side_data[0] + w.side_data[1], 0u);
    EXPECT_EQ(gPoolState->live_blocks, blocks_);
  }
}

}  // namespace
