// The battle camera's records: the anchors, the default view record and the
// three cameras from the image's values, the follow camera active and shown;
// the selection task shows the free camera from debug level 2 on and resets
// the shake offset only while the fight runs; the view build leaves the shown
// camera's look-at, moved by the shake along its own axes, with its
// projection scale, as a double-precision numpy model has them, and the
// current matrix as it was; the battle's two lights and the
// scene light vector from the stage's lighting record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_camera/constants.h"
#include "game/battle/control/battle_start.h"
#include "game/battle/control/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/light/scene_lights.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/view/view_params.h"
#include "game/render/view/view_setup.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/test_image.h"
#include "tests/support/image_tables/battle_image_tables.h"

namespace {

// The tests read and write the battle work block directly and compare camera addresses. recorder_
// comes first because watch_ and sound_calls_ are built on it, and members are destroyed in
// reverse order, so it outlives them both.
class BattleCameraTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Held in an optional so that it is built only after the base set-up has run, not when the
    // fixture is constructed.
    noted_.emplace();
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    // The renderer record answers the lens's projection operations with its own table.
    rex::GuestPtr<Renderer>(PlatformRenderer())->table = RendererTable();
  }
  void TearDown() override {
    *gBattleWork = 0u;
    SceneTest::TearDown();
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
  // Gives the guest address of record n, the form in which active_camera and shown_camera hold a
  // camera. The tests use record 0 for the event camera, 1 for the follow camera and 2 for the
  // free camera.
  static uint32_t Camera(int32_t n) { return rex::GuestAddressOf(&Work().camera_records[n][0]); }
  static const CameraRecord& CameraAt(int32_t n) { return *rex::GuestPtr<CameraRecord>(Camera(n)); }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

using qvr1::testing::kBattleViewRecordScaleAt;
using qvr1::testing::kBattleViewRecordSize;
using qvr1::testing::kTestBattleViewScale;
using qvr1::testing::kTestBattleViewSize;
using qvr1::testing::kTestCameraTargetY;
using qvr1::testing::kTestFollowEyeY;
using qvr1::testing::kTestFollowEyeZ;
using qvr1::testing::kTestFreeEyeSide;
using qvr1::testing::kTestFreeEyeY;

// A cleared test image holding the battle's words.
void WriteBattleImage() {
  // Call this before a test places its own values in the image range, since those would be lost.
  qvr1::testing::TestImage image;
  for (const qvr1::testing::ImageWord& word : qvr1::testing::BattleImageWords()) image.Word(word.address, word.value);
}

// Compares exactly, without a tolerance, so it suits values that are copied or scaled once, not
// the results of longer arithmetic.
void ExpectVec(const Vec4& v, float x, float y, float z, float w, const char* what) {
  EXPECT_EQ(static_cast<float>(v.x), x) << what;
  EXPECT_EQ(static_cast<float>(v.y), y) << what;
  EXPECT_EQ(static_cast<float>(v.z), z) << what;
  EXPECT_EQ(static_cast<float>(v.w), w) << what;
}

TEST_F(BattleCameraTest, InitPlacesTheCamerasFromTheImageAndShowsTheFollowCamera) {
  WriteBattleImage();
  *gBattleWork = gBattleWorkBlock.address();  // the image range holds the battle work's word too
  // The two anchors differ in sign, so swapping the fighters would fail the checks below.
  Work().fighters[0].camera_anchor = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  Work().fighters[1].camera_anchor = Vec4{-1.0f, -2.0f, -3.0f, 1.0f};
  // SetUp has already zeroed this word. Filling it with ones means the zero expected at the end
  // can only come from the init.
  rex::Store<uint32_t>(gBattleWorkBlock.address() + 416, 0xFFFFFFFFu);
  BattleFxCameraInit();
  ExpectVec(Work().camera_anchors[0], 1.0f, 2.0f, 3.0f, 1.0f, "anchor 0");
  ExpectVec(Work().camera_anchors[1], -1.0f, -2.0f, -3.0f, 1.0f, "anchor 1");
  // This shows only that the two copies agree; the scale checked next ties the record to a known
  // value.
  EXPECT_EQ(std::memcmp(Work().light_desc, rex::GuestPtr<uint8_t>(kBattleFxViewDefaultAddress), kBattleViewRecordSize),
            0)
      << "the default view record";
  EXPECT_EQ(rex::Load<float>(gBattleWorkBlock.address() + kBattleViewRecordScaleAt), kTestBattleViewScale);
  EXPECT_EQ(Work().active_camera, Camera(1));
  EXPECT_EQ(Work().shown_camera, Camera(1));
  ExpectVec(CameraAt(1).eye, 0.0f, kTestFollowEyeY, kTestFollowEyeZ, 1.0f, "follow eye");
  ExpectVec(CameraAt(1).target, 0.0f, kTestCameraTargetY, 0.0f, 1.0f, "follow target");
  ExpectVec(CameraAt(2).eye, kTestFreeEyeSide, kTestFreeEyeY, kTestFreeEyeSide, 1.0f, "free eye");
  ExpectVec(CameraAt(2).target, 0.0f, kTestCameraTargetY, 0.0f, 1.0f, "free target");
  EXPECT_EQ(CameraAt(1).flags & kCameraOrientationStale, kCameraOrientationStale);
  EXPECT_EQ(CameraAt(2).flags & kCameraOrientationStale, kCameraOrientationStale);
  EXPECT_EQ(CameraAt(0).flags, 0u) << "the event camera is only initialised";
  EXPECT_EQ(rex::Load<uint32_t>(gBattleWorkBlock.address() + 416), 0u) << "the request block is cleared";
}

TEST_F(BattleCameraTest, TheTaskShowsTheFreeCameraFromDebugLevelTwoAndResetsTheShakeWhileRunning) {
  struct Case {
    int32_t debug;
    int32_t pause;
    int32_t shown;  // camera record shown
    bool shake_reset;
  };
  // Levels 1 and 2 sit on either side of the threshold. In the last row, debug 3 shows record 2,
  // and pause owner 1 leaves the shake's x at 5 where the other rows expect 0.
  for (const Case c : {Case{0, 0, 1, true}, Case{1, 0, 1, true}, Case{2, 0, 2, true}, Case{3, 1, 2, false}}) {
    // The follow camera is active in every row, so the rows below level 2 expect the shown camera
    // to be the active one.
    Work().active_camera = Camera(1);
    Work().camera_selection = c.debug;
    Work().pause_owner = c.pause;
    *gBattleFxShakeOffset = Vec4{5.0f, 6.0f, 7.0f, 1.0f};
    // Each row gets its own distance, 1000 to 1003, so a value left over from the row before could
    // not pass.
    const float far_distance = 1000.0f + static_cast<float>(c.debug);
    // The bytes of light_desc are read here as the battle's ViewParams, the same block the init
    // fills with the default view record.
    rex::GuestPtr<ViewParams>(rex::GuestAddressOf(&Work().light_desc[0]))->far_distance = far_distance;
    *gViewCurrent = ViewParams{};
    BattleFxCameraTask(0);
    EXPECT_EQ(Work().shown_camera, Camera(c.shown)) << "debug " << c.debug;
    EXPECT_EQ(static_cast<float>(gBattleFxShakeOffset->x), c.shake_reset ? 0.0f : 5.0f) << "pause " << c.pause;
    EXPECT_EQ(float{gViewCurrent->far_distance}, far_distance) << "the view record is applied every frame";
  }
}

TEST_F(BattleCameraTest, ViewParamsLightTheBattleFromTheStageRecordAndLeaveTheLightsWithoutOne) {
  // The pool is set up before the two lights are taken from it.
  SceneLightPoolInit();
  BattleWork& work = Work();
  work.scene_light0 = SceneLightAlloc();
  work.scene_light1 = SceneLightAlloc();
  SceneLight& light0 = *rex::GuestPtr<SceneLight>(work.scene_light0);
  SceneLight& light1 = *rex::GuestPtr<SceneLight>(work.scene_light1);
  // The starting flags show which bits change and which are kept. Light 0 goes from 0x0010 to
  // 0x0311, gaining 0x0301 and keeping 0x0010; light 1 goes from 0xFFFF to 0xEFFF, losing only
  // 0x1000.
  light0.flags = 0x0010;
  light1.flags = 0xFFFF;
  work.active_camera = Camera(1);
  *rex::GuestPtr<CameraRecord>(Camera(1)) = CameraRecord{};
  rex::GuestPtr<CameraRecord>(Camera(1))->eye = Vec4{10.0f, 20.0f, 30.0f, 1.0f};
  StageLightRecord& record = (*gStageLightRecords)[0];
  // Every w here is a value of its own, to show where it ends up. The direction keeps its 5, the
  // two colours have 9 and 7 replaced by constants, and the scene light vector drops 8 for 0.
  record.scene_light = Vec4{2.0f, 4.0f, 6.0f, 8.0f};
  record.direction = Vec4{0.0f, -1.0f, 0.0f, 5.0f};
  record.colour = Vec4{0.5f, 0.625f, 0.75f, 9.0f};
  record.point_colour = Vec4{0.125f, 0.25f, 0.375f, 7.0f};
  // Stage and index are both 0 to match the entry whose light_record is switched between the two
  // builds, first -1 for no record and then 0 for the record filled above.
  gEffectWork->installed.stage = 0;
  gEffectWork->current_index = 0u;
  (*gStageInfo)[0].variants[0].light_record = -1;
  BattleSetupViewParams();
  // Lighting this light would clear 0x1000, so the untouched flags show that the build skipped it.
  EXPECT_EQ(light1.flags, 0xFFFF) << "no record: the lights stay as they are";
  (*gStageInfo)[0].variants[0].light_record = 0;
  BattleSetupViewParams();
  EXPECT_EQ(light0.type, kSceneLightDirectional);
  ExpectVec(light0.direction, 0.0f, -1.0f, 0.0f, 5.0f, "light 0 direction");
  ExpectVec(light0.colour, 0.5f, 0.625f, 0.75f, kBattleLight0ColourW, "light 0 colour");
  EXPECT_EQ(light0.flags, 0x0311);
  EXPECT_EQ(light1.type, kSceneLightPoint);
  ExpectVec(light1.position, 10.0f, 20.0f, 30.0f, 1.0f, "light 1 position: the camera's eye");
  ExpectVec(light1.colour, 0.125f, 0.25f, 0.375f, kBattleLight1ColourW, "light 1 colour");
  EXPECT_EQ(static_cast<float>(light1.falloff_start), kBattleLight1FalloffStart);
  EXPECT_EQ(static_cast<float>(light1.falloff_end), kBattleLight1FalloffEnd);
  EXPECT_EQ(light1.flags, 0xEFFF);
  ExpectVec(*gSceneLightVector, 2.0f * kBattleSceneLightScale, 4.0f * kBattleSceneLightScale,
            6.0f * kBattleSceneLightScale, 0.0f, "the scene light vector");
}

TEST_F(BattleCameraTest, TheViewBuildIsTheShownCamerasLookAtMovedByTheShakeAsTheDoublePrecisionModel) {
  // Each line of the reference holds a leading word, eleven inputs, the sixteen matrix elements in
  // order and the projection scale.
  std::ifstream file(QVR1_VIEW_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_VIEW_REFERENCE;
  MatrixStackInit();
  WriteBattleImage();
  *gBattleWork = gBattleWorkBlock.address();
  Work().shown_camera = Camera(1);
  rex::GuestLocal<Matrix44> before, after;
  // Taken once, after the stack is set up; every view is compared with this same copy, so a change
  // left by an earlier line would show too.
  MatrixGetCurrent(before.address());
  std::string line;
  int32_t views = 0;
  while (std::getline(file, line)) {
    SCOPED_TRACE(line);
    std::istringstream in(line);
    std::string word;
    float v[11];
    in >> word;
    // The inputs are the eye in 0 to 2, the target in 3 to 5, the view angle in 6, the shake in 7
    // to 9 and the view size in 10.
    for (float& x : v) in >> x;
    // The record is initialised again for each line, so nothing carries over from the previous
    // view.
    CameraInit(Camera(1));
    CameraRecord& c = *rex::GuestPtr<CameraRecord>(Camera(1));
    c.eye = Vec4{v[0], v[1], v[2], 1.0f};
    c.target = Vec4{v[3], v[4], v[5], 1.0f};
    c.view_angle = v[6];
    // The eye and target were written straight into the record, so the orientation has to be
    // marked stale by hand. This assigns rather than adds the flag, dropping any other flag.
    c.flags = kCameraOrientationStale;
    *gBattleFxShakeOffset = Vec4{v[7], v[8], v[9], 1.0f};
    rex::Store<float>(kBattleViewSizeAddress, v[10]);
    BattleFxBuildMatrices();
    double expected[16];
    for (double& e : expected) in >> e;
    // The translation row is the eye's distance along each axis: its error scales with that distance.
    const double reach = std::hypot(expected[12], expected[13], expected[14]);
    for (int32_t k = 0; k < 16; ++k) {
      // The added 1.0 keeps a small absolute allowance where the expected element is 0. An axis
      // element of 0.5 may be off by 1.5e-5, while a translation element with a reach of 99 may be
      // off by 1e-3, even if that element itself is near 0.
      const double tolerance = 1e-5 * (1.0 + (k >= 12 ? reach : std::abs(expected[k])));
      EXPECT_NEAR(Work().view_matrix.m[k], expected[k], tolerance) << "m" << k;
    }
    double scale = 0.0;
    in >> scale;
    // This tolerance is purely relative, so the reference scale must be positive.
    EXPECT_NEAR(rex::Load<float>(gBattleWorkBlock.address() + kBattleViewRecordScaleAt), scale, 1e-5 * scale);
    MatrixGetCurrent(after.address());
    // Compared byte for byte, unlike the view matrix: restoring must bring back the same bits, not
    // a recomputed matrix.
    EXPECT_EQ(std::memcmp(&*before, &*after, sizeof(Matrix44)), 0) << "the current matrix is restored";
    ++views;
  }
  // A reference without lines would skip the loop and pass without checking anything.
  EXPECT_GT(views, 0);
}

}  // namespace
