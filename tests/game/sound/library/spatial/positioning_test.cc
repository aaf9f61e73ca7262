// 3D positioning: the vector operations, the arctangent, the azimuths of the
// listed directions, the distance curves' segments, volumes and cone levels,
// the silent result, the spread from the curve, the Doppler factor and its
// limits, and the refusals of bad inputs.
#include "game/sound/library/spatial/positioning.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "game/sound/library/spatial/distance_level.h"
#include "game/sound/library/spatial/positioning_records.h"
#include "game/sound/library/spatial/vector3d.h"
#include "rex/cpu/guest_stack.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"

namespace {

using qvr1::testing::GuestBuffer;
using V3 = std::array<float, 3>;
// Serves both as a vector component and as a scale factor; each use asks that NaN never spreads
// into a result.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Holds the library's records in guest buffers and reaches them through host references, so what a
// case writes is what the library reads by address. SetUp gives every case the same scene, and a
// case then changes only the value it is about.
class PositioningTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    SoundLibSpeakerLayoutConstruct(gSoundLibSpeakerLayout.address());
    SoundLib3DState& s = State();
    s.doppler_scale = 1.0f;
    s.doppler_limit = 2.0f;
    s.sound_speed = 340.0f;
    s.distance_scale = 1.0f;
    s.level_slope = 1.0f;
    s.elapsed_time = 16.0f;
    // Every curve gets the same shape, so a case may alter one curve and leave the others as a
    // reference. Point 0 has volume 1 and point 1, at 20, already 0.8; from there the volume is 1
    // - d / 100, such as 0.6 at 40 and 0.5 at 50.
    for (SoundLib3DCurve& curve : s.curves) {
      // Full volume to 10, falling to silence at 100; lfe and curve values follow the distance.
      for (int i = 0; i < kSound3DCurvePoints; ++i) {
        const float d = 10.0f * static_cast<float>(i + 1);
        curve.points[i] = {
            d, i == kSound3DCurvePoints - 1 ? 0.0f : (i == 0 ? 1.0f : 1.0f - d / 100.0f), d, 0.5f, 2 * d, 3 * d, 4 * d};
      }
      // An angle up to the inner one costs no level, so 360 on both sides keeps the cone out of
      // the cases that do not set it.
      curve.cone_inner = 360.0f;
      curve.cone_outer = 360.0f;
      // Only levels above the knee are bent. Full volume is 0 dB, far below 100, so the bend stays
      // out of play until a case lowers the knee.
      curve.level_knee = 100.0f;
    }
    *gSoundLib3DState = state_.address();
    // The listener looks along -z with +y up, so the emitter starts 5 units straight ahead.
    SetListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    SetEmitter({0, 0, -5});
  }

 public:  // for the cases' own functions
  SoundLib3DState& State() { return *rex::GuestPtr<SoundLib3DState>(state_); }
  SoundLib3DListener& Listener() { return *rex::GuestPtr<SoundLib3DListener>(listener_); }
  SoundLib3DEmitter& Emitter() { return *rex::GuestPtr<SoundLib3DEmitter>(emitter_); }
  SoundLib3DResult& Result() { return *rex::GuestPtr<SoundLib3DResult>(result_); }
  void SetListener(V3 position, V3 front, V3 top) {
    Listener().position = {position[0], position[1], position[2]};
    Listener().front = {front[0], front[1], front[2]};
    Listener().top = {top[0], top[1], top[2]};
  }
  void SetEmitter(V3 position) { Emitter().position = {position[0], position[1], position[2]}; }
  // The defaults give a mono source on curve 0, and the two arguments fixed at 0 are not varied by
  // any case.
  uint32_t Calculate(int32_t channels = 1, int32_t curve = 0, float spread = 1.0f) {
    return SoundLib3DCalculate(channels, listener_, emitter_, curve, 0.0f, spread, 0.0f, result_);
  }
  // Takes the next 12 bytes of the scratch buffer and never gives them back. There is room for 16
  // vectors per case, and VectorOperations uses 14 of them.
  uint32_t Vector(V3 v) {
    const uint32_t at = scratch_.address() + 12 * used_++;
    *rex::GuestPtr<SoundLib3DVector>(at) = {v[0], v[1], v[2]};
    return at;
  }

  GuestBuffer state_{sizeof(SoundLib3DState)};
  GuestBuffer listener_{sizeof(SoundLib3DListener)};
  GuestBuffer emitter_{sizeof(SoundLib3DEmitter)};
  GuestBuffer result_{sizeof(SoundLib3DResult)};
  GuestBuffer scratch_{12 * 16};
  uint32_t used_ = 0;
};

TEST_F(PositioningTest, VectorOperations) {
  // Starts at 9 in each component, so a component the cross product failed to write would not pass
  // for 0 or 1.
  const uint32_t out = Vector({9, 9, 9});
  SoundLib3DVecCross(out, Vector({1, 0, 0}), Vector({0, 1, 0}));
  EXPECT_EQ(rex::GuestPtr<SoundLib3DVector>(out)->z, 1.0f);
  EXPECT_EQ(rex::GuestPtr<SoundLib3DVector>(out)->x, 0.0f);
  // The root of 9 + 16 + 144 = 169.
  EXPECT_EQ(SoundLib3DVecLength(Vector({3, 4, 12})), 13.0f);
  // The sum 4 + 10 + 18.
  EXPECT_EQ(SoundLib3DVecDot(Vector({1, 2, 3}), Vector({4, 5, 6})), 32.0f);

  GuestBuffer matrix(64), point(16);
  const uint32_t eye = Vector({0, 0, 0});
  SoundLib3DBuildViewMatrix(matrix, eye, Vector({0, 0, -1}), Vector({0, 1, 0}));
  // The untouched view must be the identity. In a 4 by 4 matrix the indices 0, 5, 10 and 15 are
  // the diagonal, which i % 5 == 0 picks.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rex::Load<float>(matrix + 4 * i), i % 5 == 0 ? 1.0f : 0.0f) << i;
  // No axis is aligned here, so rotation and translation both take part. The comparison is exact:
  // the translation has to cancel the rotated eye to the last bit.
  const uint32_t odd_eye = Vector({1.3f, -2.7f, 5.1f});
  SoundLib3DBuildViewMatrix(matrix, odd_eye, Vector({0.2f, 0.1f, -3.3f}), Vector({0.1f, 1, 0.2f}));
  SoundLib3DTransformPoint(point, odd_eye, matrix);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rex::Load<float>(point + 4 * i), i == 3 ? 1.0f : 0.0f) << "the eye maps to 0";

  // Address 0 stands for no vector and counts as free of NaN.
  EXPECT_EQ(SoundLib3DVec3HasNan(0), 0u);
  EXPECT_EQ(SoundLib3DVec3HasNan(Vector({kNan, kNan, 1})), 1u);
  EXPECT_EQ(SoundLib3DVec3HasNan(Vector({1, 2, 3})), 0u);
}

TEST_F(PositioningTest, TheArctangentIsASinglePrecisionArctangent) {
  EXPECT_EQ(SoundLib3DAtan(0.0f), 0.0f);
  // The odd symmetry is exact, not merely close.
  EXPECT_EQ(SoundLib3DAtan(-2.0f), -SoundLib3DAtan(2.0f));
  // The step lands on about 2,150 uneven values on both sides of 0 and of 1. Near the ends, where
  // the result approaches 1.57, the tolerance is about two and a half steps of a float.
  for (float x = -40.0f; x <= 40.0f; x += 0.0371f) {
    EXPECT_NEAR(SoundLib3DAtan(x), std::atan(x), 3e-7f) << x;
  }
  EXPECT_NEAR(SoundLib3DAtan(1.0f), 0.7853982f, 1e-7f);
  EXPECT_TRUE(std::isnan(SoundLib3DAtan(kNan)));
}

TEST_F(PositioningTest, AzimuthsOfTheListedDirections) {
  struct Case {
    V3 emitter;
    float azimuth;
  };
  // Angles grow towards +x, the listener's right. An emitter straight behind reads -180 rather
  // than 180, and one at the listener's own position reads 0. The tolerance is under two float
  // steps at 180.
  for (const Case& c :
       {Case{{0, 0, -5}, 0.0f}, Case{{5, 0, 0}, 90.0f}, Case{{0, 0, 5}, -180.0f}, Case{{-5, 0, 0}, -90.0f},
        Case{{0, 0, 0}, 0.0f}, Case{{3, 0, -3}, 45.0f}, Case{{3, 0, 3}, 135.0f}}) {
    SetEmitter(c.emitter);
    ASSERT_EQ(Calculate(), kSoundLibOk);
    EXPECT_NEAR(Result().azimuth, c.azimuth, 2e-5f) << c.emitter[0] << " " << c.emitter[2];
  }
  SetListener({0, 0, 0}, {1, 0, 0}, {0, 1, 0});  // facing +x: what lies at -z is to the left
  SetEmitter({0, 0, -5});
  ASSERT_EQ(Calculate(), kSoundLibOk);
  EXPECT_NEAR(Result().azimuth, -90.0f, 2e-5f);
}

TEST_F(PositioningTest, SegmentsVolumesAndConesOfTheDistanceCurves) {
  // Four adjacent guest words. The last one is written as an integer, so it is read back with an
  // integer load in spite of the array's type.
  rex::GuestLocal<std::array<rex::be<float>, 4>> out;  // gain, level, distance, segment
  const uint32_t gain = out.address(), level = gain + 4, distance = gain + 8, segment = gain + 12;
  const auto evaluate = [&](int32_t curve) {
    return SoundLib3DEvaluateLevel(state_, listener_, emitter_, curve, gain, level, distance, segment);
  };
  struct Case {
    float z;
    int32_t segment;
    float volume;
  };
  // The segment is the number of points at or before the distance: 40 lies exactly on the fourth
  // point and so opens segment 4. At 45 the volume is halfway from 0.6 to 0.5. Before the first
  // point its volume holds, and past the last, at 150, the segment is 10 and the volume 0.
  for (const Case& c : {Case{-5, 0, 1.0f}, Case{-40, 4, 0.6f}, Case{-45, 4, 0.55f}, Case{-150, 10, 0.0f}}) {
    SetEmitter({0, 0, c.z});
    ASSERT_EQ(evaluate(0), kSoundLibOk);
    EXPECT_EQ(rex::Load<int32_t>(segment), c.segment) << c.z;
    EXPECT_NEAR(rex::Load<float>(gain), c.volume, 1e-6f) << c.z;
  }
  // Depends on the loop ending with the silent case at 150.
  EXPECT_EQ(rex::Load<float>(distance), 0.0f) << "a silent end of the curve leaves the distance unmeasured";
  // After a refused curve the outputs read as silence, so a caller that ignores the code gets no
  // stray gain.
  EXPECT_EQ(evaluate(32), kSoundLib3DBadCurve);
  EXPECT_EQ(rex::Load<float>(gain), 0.0f);
  EXPECT_EQ(rex::Load<float>(level), kSoundLibMinLevel);
  EXPECT_EQ(rex::Load<int32_t>(segment), 10);

  SoundLib3DCurve& curve = State().curves[1];
  curve.cone_inner = 30.0f;
  curve.cone_outer = 90.0f;
  curve.cone_outer_level = -12.0f;
  struct Cone {
    float angle, level;
  };
  // Between the two angles the level runs linearly: 60 is halfway from 30 to 90 and gets half of
  // -12. Beyond the outer angle the outer level holds.
  for (const Cone& c : {Cone{60, -6}, Cone{30, 0}, Cone{90, -12}, Cone{200, -12}}) {
    ASSERT_EQ(SoundLib3DConeLevel(state_, 1, c.angle, level), kSoundLibOk);
    EXPECT_EQ(rex::Load<float>(level), c.level) << c.angle;
  }
  curve.level_knee = -10.0f;
  State().level_slope = 0.5f;
  // An emitter at 5 is nearer than the first point and takes its volume, here -4 dB. The bend
  // keeps half of the 6 dB above the knee: -10 + 6 * 0.5 = -7.
  curve.points[0].volume = std::pow(10.0f, -4.0f / 20.0f);
  SetEmitter({0, 0, -5});
  ASSERT_EQ(evaluate(1), kSoundLibOk);
  EXPECT_NEAR(rex::Load<float>(level), -7.0f, 1e-5f) << "-4 dB bent above a knee of -10 with slope 0.5";
}

TEST_F(PositioningTest, ASilentEmitterGivesASilentResult) {
  // Five times the distance of the curve's last point, where the volume is 0.
  SetEmitter({0, 0, -500});
  ASSERT_EQ(Calculate(1), kSoundLibOk);
  for (const auto& gain : Result().matrix) EXPECT_EQ(gain, 0.0f);
  EXPECT_EQ(Result().doppler, 1.0f);
  EXPECT_EQ(Result().curve_a, kSoundLibMinLevel);
  EXPECT_EQ(Result().gain, 0.0f);
}

TEST_F(PositioningTest, TheMatrixOfEachLayoutWithTheCurvesLfeAndValues) {
  // Halfway between the points at 40 and 50, so the values that follow the distance come out as 45
  // and 4 * 45 = 180.
  SetEmitter({0, 0, -45});
  ASSERT_EQ(Calculate(1), kSoundLibOk);
  // The matrix has six entries per row, so entry (row, column) is at row * 6 + column.
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(Result().matrix[row * 6 + 0], Result().matrix[0]) << "a mono source's rows are alike";
    EXPECT_EQ(Result().matrix[row * 6 + 3], 0.5f) << "the lfe column holds the curve's lfe";
  }
  EXPECT_EQ(Result().curve_a, 45.0f);
  EXPECT_EQ(Result().curve_d, 180.0f);
  for (const int32_t channels : {4, 8}) EXPECT_EQ(Calculate(channels), kSoundLibOk) << channels;
  for (const int32_t channels : {0, 3, 5, 7}) {
    // A marker value: it survives only if the channel count is checked before the result is
    // touched.
    Result().gain = 7.0f;
    EXPECT_EQ(Calculate(channels), kSoundLibBadChannels) << channels;
    EXPECT_EQ(Result().gain, 7.0f) << "nothing is written";
  }
}

TEST_F(PositioningTest, TheSpreadComesFromTheCurvesSpreadDistance) {
  // A spread of 0 puts an emitter straight ahead on all four ring speakers alike.
  struct Case {
    float reach, z;
    bool even;
  };
  // With a reach of -10 the spread has run out at distance 10 but not yet at 4. The 1.0 passed to
  // Calculate does not decide it, since the same argument gives both outcomes.
  for (const Case& c : {Case{-10, -4, false}, Case{-10, -10, true}, Case{10, -25, false}}) {
    State().curves[0].spread_distance = c.reach;
    SetEmitter({0, 0, c.z});
    ASSERT_EQ(Calculate(1, 0, 1.0f), kSoundLibOk);
    // Compares two of the ring speakers in the first row; equal gains mean that direction no
    // longer matters.
    EXPECT_EQ(std::abs(Result().matrix[0] - Result().matrix[4]) < 1e-6f, c.even) << c.reach << " " << c.z;
  }
}

TEST_F(PositioningTest, DopplerFactorsStayFiniteAndWithinTheirLimits) {
  SetEmitter({0, 0, -5});
  Emitter().velocity = {0, 0, 1};  // towards the listener
  ASSERT_EQ(Calculate(), kSoundLibOk);
  const float approaching = Result().doppler;
  EXPECT_GT(approaching, 1.0f);
  Emitter().velocity = {0, 0, -1};
  ASSERT_EQ(Calculate(), kSoundLibOk);
  EXPECT_LT(Result().doppler, 1.0f) << "a receding emitter lowers the factor";
  Emitter().velocity = {0, 0, 1000};
  ASSERT_EQ(Calculate(), kSoundLibOk);
  EXPECT_EQ(Result().doppler, 2.0f) << "the upper limit";
  // With no velocity the factor starts at 1. The upper limit cuts it to 0.5, then the lower limit,
  // 1 / 0.5, raises it to 2.
  State().doppler_limit = 0.5f;
  Emitter().velocity = {0, 0, 0};
  ASSERT_EQ(Calculate(), kSoundLibOk);
  EXPECT_EQ(Result().doppler, 2.0f) << "a limit below 1 ends at its inverse: the upper limit applies first";

  State().doppler_limit = 2.0f;
  Emitter().velocity = {0, 0, 1};
  // Each field is put back before the next is zeroed, so every pass tests one zero alone.
  for (const auto zero : {&SoundLib3DState::elapsed_time, &SoundLib3DState::sound_speed}) {
    const float kept = State().*zero;
    State().*zero = 0.0f;
    ASSERT_EQ(Calculate(), kSoundLibOk);
    EXPECT_EQ(Result().doppler, 1.0f) << "a zero factor gives no Doppler shift";
    State().*zero = kept;
  }
  State().doppler_scale = kNan;
  ASSERT_EQ(Calculate(), kSoundLibOk);
  EXPECT_EQ(Result().doppler, 1.0f) << "never NaN";

  // A refused time leaves the stored one as it was.
  EXPECT_EQ(SoundLib3DSetElapsedTime(0.0f), kSoundLibFailed);
  EXPECT_EQ(State().elapsed_time, 16.0f);
  EXPECT_EQ(SoundLib3DSetElapsedTime(17.0f), kSoundLibOk);
  EXPECT_EQ(State().elapsed_time, 17.0f);
}

TEST_F(PositioningTest, BadInputsAreRefused) {
  struct Case {
    V3 front, top;
    uint32_t code;
  };
  // The first case has no top either, yet reports the missing front, so that code takes
  // precedence. The third has parallel vectors of different lengths: it is the shared direction
  // that is refused, not equality.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, kSoundLib3DNoFront}, Case{{0, 1, 0}, {0, 1, 0}, kSoundLibFailed},
                        Case{{0, 0, 1}, {0, 0, 2}, kSoundLibFailed}, Case{{0, 0, -1}, {0, 0, 0}, kSoundLibFailed},
                        Case{{0, 0, -1}, {0, kNan, 0}, kSoundLibFailed}}) {
    SetListener({0, 0, 0}, c.front, c.top);
    EXPECT_EQ(Calculate(), c.code) << c.front[2] << " " << c.top[2];
  }
  // A valid listener is needed again, or its refusal could stand in for the curve's.
  SetListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  EXPECT_EQ(Calculate(1, 32), kSoundLib3DBadCurve);
  *gSoundLib3DState = 0;
  // The library finds its state through this global pointer, and 0 there means it was never set
  // up.
  EXPECT_EQ(Calculate(), kSoundLib3DNotSetUp);
  EXPECT_EQ(SoundLib3DSetElapsedTime(16.0f), kSoundLib3DNotSetUp);
}

}  // namespace
