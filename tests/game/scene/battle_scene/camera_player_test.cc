// The battle scene's camera player: its curve time, its direct view, its file.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/motion/track_keys.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/loader_records.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/camera_constants.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/scene/battle_scene/sub_module_fixture.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

// The renderer's projection builder, for the lens test: the library's perspective.
void CameraTestBuildProjection(uint32_t, uint32_t out, float l, float r, float b, float t, float n, float f) {
  // The library writes the matrix straight to the guest address `out`. The first argument, the
  // renderer object, is not needed.
  sdk::gpu::GpuPerspectiveOffCenterRH(out, l, r, b, t, n, f);
}
// Does nothing, but its slot has to be filled; the test reads the projection from
// gPlatformProjMatrix instead.
void CameraTestSetProjection(uint32_t, uint32_t) {}
REX_FUNC(CameraTestBuildProjection);
REX_FUNC(CameraTestSetProjection);

namespace {

using qvr1::testing::Floats16;
using qvr1::testing::GuestFile;
using qvr1::testing::HandleReferences;
using qvr1::testing::LoaderPools;
using qvr1::testing::RequestsTaken;

// Fixture for the camera player on its own. A test either writes a curve file into guest memory
// and hands it to the player directly, or passes it through a loader request as the module does.
// file_ owns that memory, so curve addresses are valid only as long as it holds the region.
class CameraPlayerTest : public qvr1::testing::SubModuleTest {
 protected:
  void TearDown() override {
    file_.reset();
    SubModuleTest::TearDown();
  }

  // A prepared curve file with one clip of `frames` frames holding still; with
  // `keys` 0 its roll track has no keys.
  uint32_t CurveFile(int32_t frames, int32_t keys = 1) {
    // A second call drops the region of the first, so only one curve file exists at a time and
    // earlier addresses become stale.
    file_.emplace(0x400);
    // Each key is a frame number followed by a position: the eye stays at (0, 5, 50) and looks at
    // (0, 5, 0).
    qvr1::testing::CameraClipPlan clip{
        .frames = frames, .eye = {{0, 0.0f, 5.0f, 50.0f}}, .target = {{0, 0.0f, 5.0f, 0.0f}}};
    if (keys != 0) clip.roll = {{0, 0.0f}};
    return qvr1::testing::WriteCameraCurve(*file_, {clip});
  }

  // The curve is written after Bind and Start, since those two set the player up anew. This also
  // lets each case of the time test begin at time 0 and unfinished.
  void StartWithCurve(uint32_t file) {
    BattleSceneCameraBind();
    BattleSceneCameraStart();
    gSceneCameraPlayer->curve_data = file;
    gSceneCameraPlayer->curve = 0;
  }

  std::optional<GuestFile> file_;
};

struct TimeCase {
  float step;
  int32_t paused;
  std::vector<float> times;  // after each advance
  int16_t finished;
};

TEST_F(CameraPlayerTest, TheCurveTimeStopsOnTheLastFrameInsideTheCurve) {
  // With 4 frames the last one is 3. Step 1 reaches 3, and the next advance would give 4, so the
  // time stays and finished becomes 1. Step 2.5 stays at 2.5 because 5 lies outside. A zero step
  // or a pause neither moves nor finishes the curve.
  const TimeCase cases[] = {
      {1.0f, 0, {1.0f, 2.0f, 3.0f, 3.0f, 3.0f}, 1},
      {0.0f, 0, {0.0f, 0.0f}, 0},
      {1.0f, 1, {0.0f, 0.0f}, 0},
      {2.5f, 0, {2.5f, 2.5f}, 1},
  };
  const uint32_t file = CurveFile(4);
  for (const TimeCase& c : cases) {
    StartWithCurve(file);
    gBattleSceneWork->time_step = c.step;
    gBattleSceneWork->paused = c.paused;
    std::vector<float> times;
    for (size_t i = 0; i < c.times.size(); ++i) {
      BattleSceneCameraAdvance();
      times.push_back(gSceneCameraPlayer->time);
    }
    EXPECT_EQ(times, c.times) << "step " << c.step << " paused " << c.paused;
    EXPECT_EQ(gSceneCameraPlayer->finished, c.finished) << "step " << c.step;
  }
}

TEST_F(CameraPlayerTest, TheViewIsBuiltFromEyeAndTargetOrTheShiftedCurveAndTheCurrentMatrixIsKept) {
  BattleSceneCameraBind();
  BattleSceneCameraStart();
  gBattleSceneWork->time_step = 1.0f;
  // A scale of 2 with a shift of (1, 2, 3), unlike any view built here, so a frame that failed to
  // put the current matrix back would show.
  const Floats16 current = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  // Builds the expected view from an eye and a target with a camera record of its own. It
  // overwrites the current matrix, so `current` has to be set after each call and before the
  // frame.
  const auto reference = [&](qvr1::testing::Floats4 eye, qvr1::testing::Floats4 target) {
    rex::GuestLocal<CameraRecord> camera;
    CameraInit(camera.address());
    SetVec(camera.address(), eye);
    SetVec(camera.address() + 16, target);
    camera->flags = kCameraOrientationStale;
    MatrixIdentity(0);
    CameraApplyView(camera.address());
    MatrixGetCurrent(M(1));
    return GetMat(M(1));
  };
  // Direct mode: the eye and the target as written.
  SetVec(gSceneCameraPlayer.address() + 16, {3, 4, 30, 1});
  SetVec(gSceneCameraPlayer.address() + 32, {0, 4, 0, 1});
  const Floats16 direct = reference({3, 4, 30, 1}, {0, 4, 0, 1});
  SetMat(gMatrixCurrent.address(), current);
  RunFrame();
  EXPECT_THAT(GetMat(gSceneViewMatrix.address()), qvr1::testing::FloatsNear(direct, 1e-5f));
  EXPECT_EQ(GetMat(gMatrixCurrent.address()), current);
  // Curve mode: the curve's eye and target moved by the offset.
  gSceneCameraPlayer->curve_data = CurveFile(10);
  gSceneCameraPlayer->curve = 0;
  SetVec(gSceneCameraPlayer.address() + 16, {1, 0, 0, 0});
  // The curve's eye (0, 5, 50) and target (0, 5, 0), each moved by (1, 0, 0).
  const Floats16 curve = reference({1, 5, 50, 1}, {1, 5, 0, 1});
  SetMat(gMatrixCurrent.address(), current);
  RunFrame();
  EXPECT_THAT(GetMat(gSceneViewMatrix.address()), qvr1::testing::FloatsNear(curve, 1e-5f));
  EXPECT_EQ(GetMat(gMatrixCurrent.address()), current);
  EXPECT_EQ(gSceneCameraPlayer->time, 1.0f) << "the task advanced the curve after building the view";
}

TEST_F(CameraPlayerTest, TheLensProjectsWhatTheStartingCameraLooksAtIntoThePicture) {
  // The first 16 bytes are the renderer object, whose first word points to the slot table that
  // follows. Only the two slots filled below may be called.
  qvr1::testing::GuestRegion renderer{16 + 4 * kRenderSlotCount};
  const uint32_t table = renderer.address() + 16;
  rex::Store<uint32_t>(renderer.address(), table);
  rex::WriteOperationSlots(rex::GuestPtr<rex::OperationTable<kRenderSlotCount>>(table)->slots,
                           {rex::Operation<&CameraTestBuildProjection>(kRenderSlotBuildProjection),
                            rex::Operation<&CameraTestSetProjection>(kRenderSlotSetProjection)});
  gSystem->renderer.object = renderer.address();
  gScreenState->width_int = 1280;
  gScreenState->height_int = 720;
  *gFrameWidth = 1280.0f;
  BattleSceneCameraBind();
  BattleSceneCameraStart();
  ViewSetProjection(gSceneCameraPlayer->view_desc, 0.0f, 0.0f);
  // A point ahead of the camera, on its axis and a little to the right and up.
  struct Case {
    Vec4 at;
    float x, y;  // expected, in normalised device coordinates
  };
  const float depth = -kSceneCameraTargetDepth;
  // The second point lies 0.5 depth to the right and lands at x 0.5. It lies 0.25 depth up, and as
  // the picture is 720 / 1280 = 0.5625 as high as it is wide, y is 0.25 / 0.5625, about 0.444.
  const Case cases[] = {{{0.0f, 0.0f, -depth, 1.0f}, 0.0f, 0.0f},
                        {{0.5f * depth, 0.25f * depth, -depth, 1.0f}, 0.5f, 0.25f / 0.5625f}};
  const Matrix44& view = *gSceneViewMatrix;
  const Matrix44& projection = *gPlatformProjMatrix;
  for (const Case& c : cases) {
    float eye[4], clip[4];
    // Points are row vectors here: each result sums a column of the matrix, and the shift sits in
    // elements 12 to 14.
    for (int j = 0; j < 4; ++j)
      eye[j] = c.at.x * view.m[j] + c.at.y * view.m[4 + j] + c.at.z * view.m[8 + j] + view.m[12 + j];
    for (int j = 0; j < 4; ++j)
      clip[j] = eye[0] * projection.m[j] + eye[1] * projection.m[4 + j] + eye[2] * projection.m[8 + j] +
                eye[3] * projection.m[12 + j];
    // Checked first, because the lines below divide by it, and a point behind the camera could
    // otherwise still give matching x and y.
    ASSERT_GT(clip[3], 0.0f);
    EXPECT_NEAR(clip[0] / clip[3], c.x, 1e-4f);
    EXPECT_NEAR(clip[1] / clip[3], c.y, 1e-4f);
    EXPECT_GT(clip[2] / clip[3], 0.0f) << "beyond the near plane";
    EXPECT_LT(clip[2] / clip[3], 1.0f) << "before the far plane";
  }
  // The region ends with this test, so the system must not keep its address.
  gSystem->renderer.object = 0u;
}

TEST_F(CameraPlayerTest, TheCurveFileIsRequestedTakenOverAndReleased) {
  BattleSceneCameraLoad(1);
  EXPECT_EQ(requested_, (std::vector<int32_t>{kSceneCameraFileIds[1]}));
  EXPECT_EQ(recorder_.ArgumentsOf("LoaderRequest"), (std::vector<StepValue>{kSceneCameraFileIds[1], 0u, int32_t{1}}));
  EXPECT_EQ(gBattleSceneWork->camera_player, gSceneCameraPlayer.address());
  EXPECT_EQ(gBattleSceneWork->last_file_request, handed_.front());
  const uint32_t file = CurveFile(4);
  const uint32_t request = LoadedRequest(file);
  // Read while the request is still open, since Bind closes it and leaves only the handle in the
  // player.
  const uint32_t handle = rex::GuestPtr<LoadRequest>(request)->handle.address();
  const int32_t requests = RequestsTaken();
  // Replaces the made-up answer stored by the load with a request that really holds the curve
  // file, which Bind can then take over.
  gSceneCameraPlayer->handle = request;
  BattleSceneCameraBind();
  EXPECT_EQ(gSceneCameraPlayer->handle, handle);
  EXPECT_EQ(gSceneCameraPlayer->curve_data, file);
  EXPECT_EQ(gSceneCameraPlayer->view_matrix.address(), gSceneViewMatrix.address());
  EXPECT_EQ(RequestsTaken(), requests - 1) << "the request is closed";
  EXPECT_EQ(HandleReferences(handle), 2) << "the request's reference now belongs to the player, beside the file's own";
  BattleSceneCameraRelease();
  EXPECT_EQ(HandleReferences(handle), 1) << "the player's reference is released";
  EXPECT_EQ(gSceneCameraPlayer->handle, 0u);
  EXPECT_EQ(gSceneCameraPlayer->curve_data, 0u);
  EXPECT_EQ(gBattleSceneWork->camera_player, 0u);
  EXPECT_EQ(gSceneCameraPlayer->camera.address(), 0u);
}

TEST_F(CameraPlayerTest, ARefusedCurveFileIsReleasedAndACurveWithoutDataLeavesTheCameraStill) {
  qvr1::testing::LogCapture log;
  // A clip whose roll track has no keys is what makes Bind refuse this file.
  const uint32_t request = LoadedRequest(CurveFile(4, 0));
  const uint32_t handle = rex::GuestPtr<LoadRequest>(request)->handle.address();
  gSceneCameraPlayer->handle = request;
  BattleSceneCameraBind();
  EXPECT_EQ(gSceneCameraPlayer->curve_data, 0u);
  EXPECT_EQ(gSceneCameraPlayer->handle, 0u);
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(HandleReferences(handle), 1) << "the refused file's reference is released";
  EXPECT_TRUE(log.ContainsPrefix("BattleSceneCameraBind: the camera curve file at"));
  BattleSceneCameraStart();
  const Floats16 before = GetMat(gSceneViewMatrix.address());
  // The player has no curve data now, so curve 2 of 0 cannot be played. The view and the time must
  // stay as they were.
  gSceneCameraPlayer->curve = 2;
  gBattleSceneWork->time_step = 1.0f;
  RunFrame();
  // The second frame is there for the log: the message must appear once, not once per frame.
  RunFrame();
  EXPECT_EQ(GetMat(gSceneViewMatrix.address()), before);
  EXPECT_EQ(gSceneCameraPlayer->time, 0.0f);
  EXPECT_EQ(log.Count("the battle scene's camera plays curve 2 of a file with 0 curves; it stands still"), 1u);
}

}  // namespace
