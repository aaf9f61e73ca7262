#include "game/core/camera/camera_record.h"

#include <limits>
#include <numbers>

#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {
namespace {

using ::testing::ElementsAre;

class CameraTest : public MathTest {
 protected:
  static constexpr uint32_t kCam = 0x82620000;
  static constexpr uint32_t kClipData = 0x82630000;

  static Floats4 Field(uint32_t offset) { return GetVec(kCam + offset); }
  static CameraRecord& Cam() { return *rex::GuestPtr<CameraRecord>(kCam); }

  // A camera data file with one clip of `frames` frames. The eye moves along x
  // (keys at frames 0, 10 and 20), the target stays, roll and view angle ramp.
  static void WriteClip(uint32_t kind, int32_t frames) {
    const uint32_t entries = kClipData + 0x100, tracks = kClipData + 0x200;
    const uint32_t eye = kClipData + 0x300, target = kClipData + 0x400, roll = kClipData + 0x500,
                   view = kClipData + 0x600;
    rex::Store(kClipData + 20, entries);
    rex::Store(entries + 0, kind);
    rex::Store(entries + 8, frames);
    rex::Store(entries + 12, tracks);
    for (uint32_t i = 0; i < 4; ++i) rex::Store(tracks + 4 * i, std::array{eye, target, roll, view}[i]);
    rex::Store(eye + 8, 3);
    rex::Store(target + 8, 1);
    rex::Store(roll + 8, 2);
    rex::Store(view + 8, 2);
    for (int32_t k = 0; k < 3; ++k) {
      rex::Store(eye + 12 + 16 * k, 10 * k);
      SetVec(eye + 16 + 16 * k, {static_cast<float>(k), 0, 0, 0});
    }
    rex::Store(target + 12, 0);
    SetVec(target + 16, {0, 0, -5, 0});
    for (int32_t k = 0; k < 2; ++k) {
      rex::Store(roll + 12 + 8 * k, 20 * k);
      rex::Store(roll + 16 + 8 * k, 2.0f * k);
      rex::Store(view + 12 + 8 * k, 20 * k);
      rex::Store(view + 16 + 8 * k, k == 0 ? 0.0f : 4.0f);  // both beyond the limits
    }
  }
};

TEST_F(CameraTest, InitAndApplyUseTheStoredOrientation) {
  CameraInit(kCam);
  EXPECT_THAT(Field(0), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(Field(16), ElementsAre(0, 0, core::kDefaultTargetDepth, 1));
  EXPECT_THAT(Field(32), ElementsAre(0, 1, 0, 0));
  EXPECT_EQ(Cam().view_angle, core::kDefaultViewAngle);
  EXPECT_EQ(Cam().flags, 0u);
  CameraApplyView(kCam);
  EXPECT_THAT(Field(32), ElementsAre(0, 1, 0, 0)) << "no rebuild with the flag clear";
  EXPECT_THAT(Current(), FloatsNear(Floats16{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, 0.0f));
}

TEST_F(CameraTest, ViewMovesByMinusEyeThenRotates) {
  CameraInit(kCam);
  SetVec(kCam, {1, 2, 3, 1});
  SetVec(kCam + 16, {1, 2, -7, 1});  // looking down -z: yaw 0, pitch 0
  Cam().flags = kCameraOrientationStale;
  Cam().roll = std::numbers::pi_v<float> / 2;
  CameraApplyView(kCam);
  EXPECT_EQ(Cam().flags, 0u);
  EXPECT_THAT(Field(32), FloatsNear(Floats4{0, 0, 0, 1}, 1e-7f));
  SetVec(V(0), {1, 3, 3, 1});  // one unit above the eye
  MatrixTransformPoint(V(1), V(0));
  EXPECT_THAT(GetVec(V(1)), FloatsNear(Floats4{1, 0, 0, 1}, 1e-6f)) << "rolled a quarter turn";
}

TEST_F(CameraTest, MoveLocalUsesCameraAxesAndKeepsTheMatrixState) {
  CameraInit(kCam);
  SetVec(kCam + 16, {0, 0, -1, 1});
  Cam().flags = kCameraOrientationStale;
  MatrixSetCurrent(SetMat(M(0), {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1}));
  MatrixPush(0);
  SetVec(V(0), {0, 0, -2, 0});  // forward in camera axes
  CameraMoveLocal(kCam, V(0));
  EXPECT_THAT(Field(0), FloatsNear(Floats4{0, 0, -2, 1}, 1e-6f));
  EXPECT_THAT(Field(16), FloatsNear(Floats4{0, 0, -3, 1}, 1e-6f));
  EXPECT_EQ(*gMatrixStackDepth, 1);
  EXPECT_EQ(Current(), GetMat(M(0)));

  // With a full stack the caller's entries survive as well.
  for (int i = 1; i < kMatrixStackCapacity; ++i) MatrixPush(0);
  CameraMoveLocal(kCam, V(0));
  EXPECT_EQ(*gMatrixStackDepth, kMatrixStackCapacity);
  EXPECT_EQ(Current(), GetMat(M(0)));

  SetVec(V(1), {1, 1, 1, 9});
  CameraMove(kCam, V(1));
  EXPECT_THAT(Field(0), FloatsNear(Floats4{1, 1, -3, 1}, 1e-6f));
}

TEST_F(CameraTest, RotateByNothingMovesTheTargetAlongTheOrientation) {
  CameraInit(kCam);
  SetVec(kCam + 16, {0, 0, -4, 1});
  CameraRotate(kCam, 0, 0, 0);
  EXPECT_THAT(Field(32), ElementsAre(0, 1, 0, 0));
  // The stored orientation turns (0, 0, depth) half a turn about y.
  EXPECT_THAT(Field(16), FloatsNear(Floats4{0, 0, -4 * core::kDefaultTargetDepth, 1}, 1e-6f));
  EXPECT_EQ(Cam().flags, kCameraOrientationStale);
}

TEST_F(CameraTest, ProjectionWritesOnlyTheScale) {
  CameraInit(kCam);
  constexpr uint32_t kView = 0x82640000;
  for (uint32_t i = 0; i < 32; ++i) rex::Store(kView + 4 * i, 0xA5A5A5A5u);
  CameraApplyWithProjection(kView, kCam, 480.0f);
  const double expected = 480.0 / (core::kProjectionFactor * std::tan(core::kAngleFactor * core::kDefaultViewAngle));
  EXPECT_EQ(rex::Load<float>(kView + 60), static_cast<float>(expected));
  for (uint32_t i = 0; i < 32; ++i) {
    if (i != 15) {
      EXPECT_EQ(rex::Load<uint32_t>(kView + 4 * i), 0xA5A5A5A5u) << i;
    }
  }
}

TEST_F(CameraTest, ClipEvaluationInterpolatesClampsAndFlags) {
  struct Case {
    uint32_t kind;
    float time;
    Floats4 eye;
    float roll;
    float view;
  };
  const float keep = core::kDefaultViewAngle;
  const Case cases[] = {
      {13, 10.0f, {1, 0, 0, 1}, 1.0f, keep},                        // on a key
      {13, 15.0f, {1.5f, 0, 0, 1}, 1.5f, keep},                     // between keys
      {13, 0.5f, {0.05f, 0, 0, 1}, 0.05f, keep},                    // below 1: from key 0
      {29, 20.0f, {2, 0, 0, 1}, 2.0f, core::kViewAngleUpperLimit},  // at the last frame
      {29, 0.0f, {0, 0, 0, 1}, 0.0f, core::kViewAngleLowerLimit},   // raised to the lower limit
  };
  WriteClip(0, 21);
  for (const Case& c : cases) {
    CameraInit(kCam);
    rex::Store<uint32_t>(0x82630100, c.kind);
    CameraTrackEvaluate(kCam, kClipData, 0, c.time);
    EXPECT_THAT(Field(0), FloatsNear(c.eye, 1e-6f)) << c.time;
    EXPECT_THAT(Field(16), ElementsAre(0, 0, -5, 1));
    EXPECT_NEAR(Cam().roll, c.roll, 1e-6f) << c.time;
    EXPECT_EQ(Cam().view_angle, c.view) << c.time;
    EXPECT_EQ(Cam().flags, kCameraOrientationStale);
  }
  // The next application rebuilds the orientation from the evaluated eye and target.
  CameraApplyView(kCam);
  EXPECT_EQ(Cam().flags, 0u);
}

TEST_F(CameraTest, FrameNumbersAtTheEndsOfTheIntegerRangeAreTakenAsTheyAre) {
  // Keys further apart than an integer holds still interpolate.
  WriteClip(0, 21);
  const uint32_t eye = kClipData + 0x300;
  rex::Store<int32_t>(eye + 12, -2000000000);
  rex::Store<int32_t>(eye + 28, 2000000000);
  CameraInit(kCam);
  CameraTrackEvaluate(kCam, kClipData, 0, 0.0f);
  EXPECT_THAT(Field(0), FloatsNear(Floats4{0.5f, 0, 0, 1}, 1e-6f));
  // A clip of the most negative frame count is past its end at every time: the last keys hold.
  WriteClip(0, std::numeric_limits<int32_t>::min());
  CameraInit(kCam);
  CameraTrackEvaluate(kCam, kClipData, 0, 0.0f);
  EXPECT_THAT(Field(0), FloatsNear(Floats4{2, 0, 0, 1}, 1e-6f));
}

}  // namespace
}  // namespace qvr1::testing
