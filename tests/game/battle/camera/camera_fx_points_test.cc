// The fighter-point requests and the random directions: a request at a
// fighter's point passes mode 0 or 3 the point (or its blend toward the
// opponent's) and the unit direction toward the opponent, refusing players and
// points the fighters do not have; the random direction is a unit vector of
// three draws; the tilt takes six draws for any limit but 0 and turns nothing
// for a limit below one step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_fighter_point.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_random.h"
#include "game/battle/camera/camera_switch.h"
#include "game/battle/camera/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

struct CameraFxPointSeen {
  int32_t mode;
  Vec4 position;
  Vec4 direction;
};
std::vector<CameraFxPointSeen> g_camera_fx_point_seen;

}  // namespace

void CameraFxPointEntry(uint32_t params) {
  const CameraPointParams& p = *rex::GuestPtr<CameraPointParams>(params);
  g_camera_fx_point_seen.push_back(
      {*gCameraModeRequest, *rex::GuestPtr<Vec4>(uint32_t{p.position}), *rex::GuestPtr<Vec4>(uint32_t{p.direction})});
}
REX_FUNC(CameraFxPointEntry);

namespace {

uint64_t Words(int32_t high, int32_t low) {
  return static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
}

void ExpectVec(const Vec4& v, float x, float y, float z, float w, const char* what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
  EXPECT_FLOAT_EQ(v.z, z) << what;
  EXPECT_FLOAT_EQ(v.w, w) << what;
}

class CameraFxPointsTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    g_camera_fx_point_seen.clear();
    CameraStartTasks();
    CameraModes();
    for (int32_t mode : {kCameraModeAtPoint0, kCameraModeAtPoint3}) {
      rex::WriteOperationSlots(gCameraModeTable->slots,
                               {rex::Operation<&CameraFxPointEntry>(static_cast<uint32_t>(mode))});
    }
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Work().fighters[p];
      f.opponent = rex::GuestAddressOf(&Work().fighters[1 - p]);
      for (int32_t i = 0; i < kFighterRefPointCount; ++i) {
        f.ref_points_prev[i] = Vec4{static_cast<float>(100 * p + i), static_cast<float>(i), 0.0f, 2.0f};
      }
    }
    // Fighter 1 stands 3 along x and 4 along z from fighter 0.
    Work().fighters[1].ref_points_prev[0] = Vec4{3.0f, 0.0f, 4.0f, 1.0f};
  }
};

TEST_F(CameraFxPointsTest, FighterPointRequestsPassAPositionAndTheDirectionToTheOpponent) {
  struct Case {
    const char* what;
    int32_t entry;
    int32_t point, other;
    int32_t mode;
    Vec4 position;
  };
  const Case cases[] = {
      {"point 0 entry, own point only", kCameraModeFighterPoint0, 7, -1, kCameraModeAtPoint0, {7, 7, 0, 2}},
      {"point 0 entry, blended", kCameraModeFighterPoint0, 7, 5, kCameraModeAtPoint0, {56, 6, 0, 2}},
      {"point 3 entry blends from point 0", kCameraModeFighterPoint3, 7, 5, kCameraModeAtPoint3, {52.5f, 2.5f, 0, 2}},
      {"point 3 entry, own point only", kCameraModeFighterPoint3, 7, -1, kCameraModeAtPoint3, {7, 7, 0, 2}},
  };
  for (const Case& c : cases) {
    g_camera_fx_point_seen.clear();
    CameraSetMode(c.entry, Words(0, c.point), Words(c.other, 0));
    ASSERT_EQ(g_camera_fx_point_seen.size(), 1u) << c.what;
    const CameraFxPointSeen& seen = g_camera_fx_point_seen[0];
    EXPECT_EQ(seen.mode, c.mode) << c.what;
    ExpectVec(seen.position, c.position.x, c.position.y, c.position.z, c.position.w, c.what);
    EXPECT_FLOAT_EQ(seen.direction.x, 0.6f) << c.what;
    EXPECT_FLOAT_EQ(seen.direction.z, 0.8f) << c.what;
    EXPECT_EQ(*gCameraModeCurrent, c.entry) << c.what;
  }
  EXPECT_EQ(gCameraLastFocus->player, 0);
  EXPECT_EQ(gCameraLastFocus->point, 7);
  ExpectVec(gCameraLastFocus->position, 56, 6, 0, 2, "last focus of the point 0 entry");
}

TEST_F(CameraFxPointsTest, RequestsNamingNoFighterOrPointAreRefused) {
  const struct {
    int32_t player, point, other;
  } cases[] = {{2, 0, -1}, {-1, 0, -1}, {0, 20, -1}, {0, -1, -1}, {1, 0, 20}, {1, 0, -2}};
  for (const auto& c : cases) {
    CameraSetMode(kCameraModeFighterPoint0, Words(c.player, c.point), Words(c.other, 0));
    CameraSetMode(kCameraModeFighterPoint3, Words(c.player, c.point), Words(c.other, 0));
  }
  EXPECT_TRUE(g_camera_fx_point_seen.empty());
}

// The draws a routine took: the generator is reseeded, the routine runs, and
// the next draw is looked up in a fresh run of the same seed.
template <typename Routine>
int32_t DrawsTaken(Routine routine) {
  sdk::crt::srand(77);
  routine();
  const int32_t next = sdk::crt::rand();
  sdk::crt::srand(77);
  for (int32_t n = 0; n < 16; ++n) {
    if (sdk::crt::rand() == next) return n;
  }
  return -1;
}

TEST_F(CameraFxPointsTest, RandomDirectionsAreUnitVectorsOfThreeDraws) {
  rex::GuestLocal<Vec4> out;
  for (uint32_t seed = 1; seed < 40; ++seed) {
    sdk::crt::srand(seed);
    VecRandomDirection(out.address());
    EXPECT_NEAR(std::sqrt(out->x * out->x + out->y * out->y + out->z * out->z), 1.0f, 1e-6f) << seed;
    EXPECT_EQ(out->w, 1.0f);
  }
  EXPECT_EQ(DrawsTaken([&] { VecRandomDirection(out.address()); }), 3);
}

TEST_F(CameraFxPointsTest, TiltsTakeSixDrawsAndNoTiltBelowOneStep) {
  rex::GuestLocal<Vec4> dir;
  rex::GuestLocal<Vec4> out;
  *dir = Vec4{0.0f, 0.6f, 0.8f, 1.0f};
  struct Case {
    const char* what;
    uint32_t dir;
    float limit;
    int32_t draws;
    Vec4 untilted;
  };
  const Case cases[] = {
      {"limit 0", dir.address(), 0.0f, 0, {0, 0.6f, 0.8f, 1}},
      {"limit 1: every step count 0", dir.address(), 1.0f, 6, {0, 0.6f, 0.8f, 1}},
      {"limit below one step", dir.address(), 0.5f, 6, {0, 0.6f, 0.8f, 1}},
      {"limit above minus one step", dir.address(), -0.5f, 6, {0, 0.6f, 0.8f, 1}},
      {"no direction: +z", 0u, 0.0f, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawsTaken([&] { VecRandomTilt(out.address(), c.dir, c.limit); }), c.draws) << c.what;
    EXPECT_FLOAT_EQ(out->x, c.untilted.x) << c.what;
    EXPECT_FLOAT_EQ(out->y, c.untilted.y) << c.what;
    EXPECT_FLOAT_EQ(out->z, c.untilted.z) << c.what;
  }
  // A limit and its negative make the same step counts; the result may be the direction itself.
  for (uint32_t seed = 1; seed < 20; ++seed) {
    sdk::crt::srand(seed);
    VecRandomTilt(out.address(), dir.address(), 3.7f);
    const Vec4 positive = *out;
    sdk::crt::srand(seed);
    *out = *dir;
    VecRandomTilt(out.address(), out.address(), -3.7f);
    EXPECT_EQ(out->x, positive.x) << seed;
    EXPECT_EQ(out->y, positive.y) << seed;
    EXPECT_EQ(out->z, positive.z) << seed;
    EXPECT_NEAR(out->x * out->x + out->y * out->y + out->z * out->z, 1.0f, 1e-5f) << seed;
  }
}

}  // namespace
