// Scene light clips: sampling of the vector and falloff tracks at and
// between keys and at the clip's end, the fields each kind drives, and the
// clips that are refused before anything is read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "game/core/camera/camera_record.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"
#include "game/model/constants.h"
#include "game/model/light/light_clips.h"
#include "game/model/light/scene_lights.h"
#include "tests/game/model/support/light_clip_builder.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// A colour's w is its weighted brightness. For a grey the weights factor out, so the expected w is
// the grey value times this sum.
constexpr float kLumaSum = model::kLumaR + model::kLumaG + model::kLumaB;

// Clip 0: a point clip of 20 frames; clip 1: the same with a falloff track;
// clip 2: a directional clip; clip 3: kind 12.
std::vector<LightClipPlan> Clips() {
  // Each key is a frame number followed by three values: a position in the main track, red, green
  // and blue in the colour track.
  LightClipPlan point{.kind = kLightClipPoint,
                      .frames = 20,
                      .main = {{0, 0, 0, 0}, {10, 10, 20, 30}, {20, 20, 0, 0}},
                      .colour = {{0, 1, 1, 1}, {20, 0, 0, 0}}};
  LightClipPlan falloff = point;
  falloff.kind = kLightClipPointFalloff;
  // Falloff keys hold the start and end distances in their first two values; the expectations do
  // not touch the third.
  falloff.falloff = {{0, 2, 6, 0}, {10, 4, 10, 0}};
  LightClipPlan directional{.kind = kLightClipDirectional,
                            .frames = 10,
                            .main = {{0, 0, 0, 2}, {10, 3, 0, 0}},
                            .colour = {{0, 1, 1, 1}, {10, 1, 1, 1}}};
  LightClipPlan other = point;
  other.kind = 12;
  return {point, falloff, directional, other};
}

void ExpectVec(const Vec4& v, std::array<float, 4> expected, float time = 0.0f) {
  EXPECT_EQ((std::array<float, 4>{v.x, v.y, v.z, v.w}), expected) << "at time " << time;
}

// Holds a bank of the four clips in guest memory and one light from the pool. The accessors look
// up addresses on every call, so they keep working after a test has written a new bank.
class LightClipsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    file_.emplace(0x4000);
    bank_ = WriteLightClipBank(*file_, Clips());
    // The pool has to be set up before a light can be taken from it.
    SceneLightPoolInit();
    light_ = SceneLightAlloc();
  }
  void TearDown() override {
    file_.reset();
    ModelTest::TearDown();
  }
  SceneLight& Light() { return *rex::GuestPtr<SceneLight>(light_); }
  MotionClip& Entry(int clip) { return rex::GuestPtr<MotionClip>(rex::GuestPtr<CameraCurveFile>(bank_)->clips)[clip]; }
  LightClipTracks& Tracks(int clip) { return *rex::GuestPtr<LightClipTracks>(Entry(clip).tracks); }

  std::optional<GuestFile> file_;
  uint32_t bank_ = 0;
  uint32_t light_ = 0;
};

TEST_F(LightClipsTest, PointClipSamplesBetweenAtAndAfterKeys) {
  struct Case {
    float time;
    float x, y, z;  // position
    float grey;     // colour r = g = b
  };
  // Frame 5 is halfway from (0, 0, 0) to (10, 20, 30), and a quarter of the way from grey 1 to 0,
  // hence 0.75. Frame 19 is the last of 20 and jumps to the final keys; blending would have given
  // (19, 2, 3). Times far past the end do the same.
  const Case cases[] = {
      {5.0f, 5.0f, 10.0f, 15.0f, 0.75f},   // halfway to key 1
      {10.0f, 10.0f, 20.0f, 30.0f, 0.5f},  // exactly on key 1
      {0.5f, 0.5f, 1.0f, 1.5f, 0.975f},    // below 1.0: from key 0 as well
      {19.0f, 20.0f, 0.0f, 0.0f, 0.0f},    // the clip's last frame: the last keys
      {300.0f, 20.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Set again for each case because the call changes it: 0x0131 loses 0x10 and 0x20 and leaves
    // 0x0101.
    Light().flags = 0x0131;
    SceneLightClipApply(light_, bank_, 0, c.time);
    ExpectVec(Light().position, {c.x, c.y, c.z, 1.0f}, c.time);
    EXPECT_FLOAT_EQ(Light().colour.x, c.grey) << c.time;
    EXPECT_FLOAT_EQ(Light().colour.z, c.grey) << c.time;
    EXPECT_FLOAT_EQ(Light().colour.w, c.grey * kLumaSum) << c.time;
    EXPECT_EQ(Light().flags, 0x0101) << "the falloff bits go, the others stay";
    EXPECT_EQ(Light().type, kSceneLightPoint);
  }
}

TEST_F(LightClipsTest, FalloffClipBlendsItsDistancesAndSetsLinearFalloff) {
  struct Case {
    float time, start, end;
  };
  // At frame 5 the start is halfway from 2 to 4 and the end halfway from 6 to 10. The last falloff
  // key is at frame 10, so frame 15 holds its values although the clip goes on.
  const Case cases[] = {{5.0f, 3.0f, 8.0f}, {10.0f, 4.0f, 10.0f}, {15.0f, 4.0f, 10.0f}, {19.0f, 4.0f, 10.0f}};
  for (const Case& c : cases) {
    Light().flags = 0x0021;
    SceneLightClipApply(light_, bank_, 1, c.time);
    EXPECT_EQ(Light().falloff_start, c.start) << c.time;
    EXPECT_EQ(Light().falloff_end, c.end) << c.time;
    // Bit 0x20 is replaced by 0x10, the linear falloff, and bit 0x01 is left alone.
    EXPECT_EQ(Light().flags, 0x0011) << c.time;
  }
}

TEST_F(LightClipsTest, DirectionalClipNormalisesItsDirection) {
  Light().flags = 0x0201;
  // Halfway between the keys (0, 0, 2) and (3, 0, 0). The length is the square root of 3.25, about
  // 1.803.
  SceneLightClipApply(light_, bank_, 2, 5.0f);  // (1.5, 0, 1) before normalising
  const float length = std::sqrt(1.5f * 1.5f + 1.0f);
  EXPECT_FLOAT_EQ(Light().direction.x, 1.5f / length);
  EXPECT_EQ(Light().direction.y, 0.0f);
  EXPECT_FLOAT_EQ(Light().direction.z, 1.0f / length);
  EXPECT_FLOAT_EQ(Light().colour.w, kLumaSum);
  // Unlike a point clip, a directional clip leaves the flags as they were.
  EXPECT_EQ(Light().flags, 0x0201);
  EXPECT_EQ(Light().type, kSceneLightDirectional);

  // All-zero direction keys: the direction stays zero, the light is still directional.
  for (int key = 0; key < 2; ++key) {
    // A zero vector has no length to divide by, so this covers the path where normalising must be
    // skipped.
    VectorKey& k = *rex::GuestPtr<VectorKey>(TrackKeyAddress(Tracks(2).main, key, sizeof(VectorKey)));
    k.value[0] = k.value[1] = k.value[2] = 0.0f;
  }
  // The type is changed first, so that finding it directional afterwards shows that this second
  // call set it.
  Light().type = kSceneLightPoint;
  SceneLightClipApply(light_, bank_, 2, 5.0f);
  ExpectVec(Light().direction, {0.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(Light().type, kSceneLightDirectional);
}

TEST_F(LightClipsTest, ATimeBeforeTheFirstKeyTakesTheFirstKey) {
  // Key 0 at frame 4: the key search finds no key at frame 2.
  VectorKey& first = *rex::GuestPtr<VectorKey>(TrackKeyAddress(Tracks(0).main, 0, sizeof(VectorKey)));
  first.time = 4;
  // The 7 marks the first key, whose other values are 0. The position is exactly that key, not a
  // value extrapolated back to frame 2.
  first.value[0] = 7.0f;
  SceneLightClipApply(light_, bank_, 0, 2.0f);
  ExpectVec(Light().position, {7.0f, 0.0f, 0.0f, 1.0f});
}

TEST_F(LightClipsTest, OtherKindsAndRefusedClipsChangeNothing) {
  struct Case {
    const char* what;
    int32_t index;
    std::function<void()> damage;
    bool logged;
  };
  // The damage functions run inside the loop, on the bank just written. An unknown kind is ignored
  // silently, whereas a damaged clip is reported. In the last case the track list starts four
  // bytes before the end of the buffer, so its start is inside the data but the list runs past it.
  const Case cases[] = {
      {"kind 12", 3, [] {}, false},
      {"a negative clip index", -1, [] {}, true},
      {"a clip past the data", 0x1000, [] {}, true},
      {"a colour track without keys", 0, [this] { rex::GuestPtr<TrackHeader>(Tracks(0).colour)->key_count = 0; }, true},
      {"a track outside the data", 0, [this] { Tracks(0).main = 0x10; }, true},
      {"keys past the data", 0, [this] { rex::GuestPtr<TrackHeader>(Tracks(0).main)->key_count = 0x100000; }, true},
      {"a track list outside the data", 0, [this] { Entry(0).tracks = file_->address() + file_->capacity() - 4; },
       true},
  };
  for (const Case& c : cases) {
    // A fresh bank for each case keeps one case's damage out of the next.
    bank_ = WriteLightClipBank(*file_, Clips());
    c.damage();
    // Bit 0x20 and the falloff start are values a point clip or a falloff clip would change, so an
    // update stopped halfway would show up in the byte comparison of the whole light.
    Light().flags = 0x0121;
    Light().falloff_start = 9.0f;
    SceneLight before = Light();
    LogCapture log;
    SceneLightClipApply(light_, bank_, c.index, 5.0f);
    EXPECT_EQ(std::memcmp(&before, &Light(), sizeof(SceneLight)), 0) << c.what;
    EXPECT_EQ(log.ContainsPrefix("SceneLightClipApply: the light clip bank"), c.logged) << c.what;
  }
}

}  // namespace
}  // namespace qvr1::testing
