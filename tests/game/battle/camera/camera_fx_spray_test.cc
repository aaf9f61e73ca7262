// The spray, the streak cone and the puff burst: a puff then the spray's
// template and five clones sharing its start points, each spark splitting
// once into a continuation and four sub-bursts as far as the pool allows; the
// cone's streaks start at the point and leave the current matrix as it was;
// the same generator state makes the same nodes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_spray.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/matrix_stack.h"
#include "rex/cpu/guest_call.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/camera_fx_fixture.h"

namespace {

// Each test aims at the fixture's point (1, 2, 3) along (0, 0.6, 0.8) and reads the nodes back in
// list order, so an index such as 0 for the puff rests on the order in which an effect makes its
// nodes.
class CameraFxSprayTest : public qvr1::testing::CameraFxTest {
 protected:
  void SetUp() override {
    CameraFxTest::SetUp();
    CameraStartTasks();
    // A fixed seed keeps the generated directions and sizes the same whichever tests ran before.
    sdk::crt::srand(99);
  }
  static float Length(const Vec4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
};

TEST_F(CameraFxSprayTest, TheSprayThrowsATemplateAndFiveClonesFromOneBase) {
  RequestAimed(kCameraModeSparkSpray);
  const std::vector<uint32_t> nodes = Nodes(kCameraSpriteKind);
  ASSERT_EQ(nodes.size(), 7u);
  const CameraNode& puff = CameraNodeAt(nodes[0]);
  EXPECT_EQ(puff.count, 1);
  EXPECT_EQ(puff.colour0_start.w, kCameraSprayPuffOpacity);
  EXPECT_EQ(puff.sprites[0].position.z, 3.0f);
  const CameraNode& first = CameraNodeAt(nodes[1]);
  const uint32_t split = rex::GuestAddressOfFunction<&CameraSparkSplit>();
  // Starts at 1 because node 0 is the puff, which has one sprite and none of the spark settings.
  for (size_t i = 1; i < nodes.size(); ++i) {
    const CameraNode& n = CameraNodeAt(nodes[i]);
    EXPECT_EQ(n.flags, 0x0054) << i;
    EXPECT_EQ(n.count, 4) << i;
    EXPECT_EQ(n.on_remove, split) << i;
    EXPECT_EQ(n.colour0_end.w, kCameraSprayEndOpacity) << i;
    for (int k = 0; k < 4; ++k) {
      const CameraSprite& s = n.sprites[k];
      // Exact equality holds although the directions differ: a clone keeps the template's start
      // points and does not work them out again from its own direction.
      EXPECT_EQ(s.position.x, first.sprites[k].position.x) << i;
      EXPECT_EQ(s.position.y, first.sprites[k].position.y) << i;
      EXPECT_NEAR(Length(s.direction), 1.0f, 1e-5f) << i;
      EXPECT_EQ(s.speed_end, s.speed_start * kCameraSpraySpeedRatio) << i;
      EXPECT_GE(s.size_start, kCameraSpraySizeStart) << i;
      // The template is left out here, as the node before it is the puff. From the first clone on,
      // each node must have directions other than its predecessor's.
      if (i > 1) {
        EXPECT_NE(s.direction.x, CameraNodeAt(nodes[i - 1]).sprites[k].direction.x) << i;
      }
    }
  }
  // The template's start points lie its speed along its direction from the base behind P.
  const CameraSprite& s = first.sprites[0];
  const float back = kCameraSprayBackOff;
  // The point's z is 3 and the direction's z is 0.8, so the base lies at 3 - 0.8 * back. The
  // sprite then starts speed_start along its own direction from there. This holds for the template
  // only, since the clones share its points but not its directions.
  EXPECT_NEAR(s.position.z, 3.0f - 0.8f * back + s.direction.z * s.speed_start, 1e-5f);
}

// The first request only supplies a real spark. The loop then replants that spark in a pool of
// known size and removes it, so the number of nodes made depends on the free blocks alone.
TEST_F(CameraFxSprayTest, ASparkSplitsOnceAsFarAsThePoolAllows) {
  LeaveFree(2);
  RequestAimed(kCameraModeSparkSpray);
  std::vector<uint32_t> nodes = Nodes(kCameraSpriteKind);
  ASSERT_EQ(nodes.size(), 2u);  // the puff and the template, no clone
  const uint32_t spark = nodes[1];
  // Taken by value, because the loop frees the nodes and resets the pool that the spark lives in.
  const CameraNode src = CameraNodeAt(spark);
  struct Case {
    int32_t extra_free;
    size_t made;
  };
  // The removal frees the spark only after the split: with 3 free blocks the
  // continuation and two sub-bursts; with 6 all five.
  for (const Case& c : {Case{3, 3}, Case{6, 5}}) {
    // The lists are emptied before the pool is reset, so that none still points into it. The reset
    // also takes back the blocks that LeaveFree used up, which are in no list.
    CameraNodeFreeAll();
    NodePoolInit();
    // The extra block is for the copy itself. For 3, four blocks are left, the copy takes one, and
    // the split finds three: one continuation and two sub-bursts.
    LeaveFree(c.extra_free + 1);
    const uint32_t copy = CameraNodeCreate(kCameraSpriteKind);
    // The whole-node assignment below also overwrites the list links with those of the old spark,
    // so the new node's own link is kept and put back. Its next link is 0 because it is the last
    // in its list.
    const uint32_t prev = CameraNodeAt(copy).prev;
    CameraNodeAt(copy) = src;
    CameraNodeAt(copy).prev = prev;
    CameraNodeAt(copy).next = 0u;
    // An age equal to the lifetime makes the spark one that has run its full time.
    CameraNodeAt(copy).age = src.lifetime;
    CameraNodeRemove(copy);
    nodes = Nodes(kCameraSpriteKind);
    ASSERT_EQ(nodes.size(), c.made) << c.extra_free;
    const CameraNode& a = CameraNodeAt(nodes[0]);
    EXPECT_EQ(a.lifetime, src.lifetime * kCameraSprayContinuation);
    EXPECT_EQ(a.on_remove, 0u);
    // The continuation takes over where the spark ended, so its start size is the spark's end
    // size, and its speed runs down to 0.
    EXPECT_EQ(a.sprites[2].size_start, src.sprites[2].size_end);
    EXPECT_EQ(a.sprites[2].speed_end, 0.0f);
    for (size_t k = 1; k < nodes.size(); ++k) {
      const CameraNode& b = CameraNodeAt(nodes[k]);
      // Sub-burst k comes from sprite k - 1 of the spark, as node 0 is the continuation: node 1
      // from sprite 0, node 4 from sprite 3.
      const CameraSprite& from = src.sprites[k - 1];
      EXPECT_EQ(b.on_remove, 0u);
      // Only an upper bound is checked, with a small allowance for rounding.
      EXPECT_LT(b.lifetime, kCameraSplitLifetimeRatio * src.lifetime + 1e-4f);
      for (const CameraSprite& s : b.sprites) {
        // Each new sprite starts one unit along its own direction from the sprite it came from.
        EXPECT_NEAR(s.position.x - from.position.x, s.direction.x, 1e-5f);
        EXPECT_EQ(s.size_start, from.size_end * kCameraSplitSizeRatio[0]);
        EXPECT_EQ(s.speed_end, from.speed_end * kCameraSplitSpeedRatio[1]);
      }
    }
  }
}

TEST_F(CameraFxSprayTest, TheConeStartsItsStreaksAtThePointAndKeepsTheMatrix) {
  std::array<float, 16> before{};
  for (int i = 0; i < 16; ++i) before[i] = gMatrixCurrent->m[i];
  RequestAimed(kCameraModeStreakCone);
  ASSERT_EQ(Nodes(kCameraSpriteKind).size(), 1u);
  const std::vector<uint32_t> pairs = Nodes(kCameraStreakKind);
  ASSERT_EQ(pairs.size(), 6u);
  for (uint32_t node : pairs) {
    const CameraNode& n = CameraNodeAt(node);
    EXPECT_EQ(n.flags, 0x104C);
    EXPECT_EQ(n.streak.colour1_start.w, kCameraConeOpacity[1]);
    for (const CameraStreak& s : n.streak.streaks) {
      EXPECT_EQ(s.end_a.x, 1.0f);
      EXPECT_EQ(s.end_a.z, 3.0f);
      EXPECT_NEAR(Length(s.axis), 1.0f, 1e-5f);
      // Pulled half-way toward the direction from across it.
      EXPECT_NEAR(s.axis.y * 0.6f + s.axis.z * 0.8f, std::sqrt(0.5f), 1e-4f);
      // End b lies out along the axis by the speed of end a times the ratio twice, while end a
      // stays on the point itself.
      const float out = s.speed_a_end * kCameraConeSpeedRatio * kCameraConeSpeedRatio;
      EXPECT_FLOAT_EQ(s.speed_b_end, out);
      EXPECT_NEAR(s.end_b.z - 3.0f, s.axis.z * out, 1e-5f);
    }
  }
  // Compared exactly: the effect has to leave the very same values, not a matrix that is merely
  // close.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(gMatrixCurrent->m[i], before[i]) << i;
}

TEST_F(CameraFxSprayTest, ThePuffBurstAddsThePuffToTheSparkBurstAndTheSameStateRepeats) {
  RequestAimed(kCameraModePuffBurst);
  EXPECT_EQ(Nodes(kCameraSpriteKind).size(), 13u);
  EXPECT_EQ(Nodes(kCameraStreakKind).size(), 8u);
  EXPECT_EQ(CameraNodeAt(Nodes(kCameraSpriteKind)[0]).colour0_start.w, kCameraBurstPuffColour[3]);

  for (int32_t mode : {kCameraModeSparkSpray, kCameraModeStreakCone}) {
    std::vector<std::vector<uint8_t>> runs[2];
    for (auto& run : runs) {
      // Both runs need the same lists, pool and seed. The pool matters as well as the seed,
      // because the number of free blocks limits how many nodes are made.
      CameraNodeFreeAll();
      NodePoolInit();
      sdk::crt::srand(1234);
      RequestAimed(mode);
      for (int32_t kind = 0; kind < kCameraNodeKinds; ++kind) {
        for (uint32_t n : Nodes(kind)) {
          const uint8_t* b = rex::GuestPtr<uint8_t>(n);
          // The first eight bytes of a node are left out and the rest is compared bit for bit, so
          // even a rounding difference between the runs would show.
          run.emplace_back(b + 8, b + sizeof(CameraNode));
        }
      }
    }
    EXPECT_EQ(runs[0], runs[1]) << mode;
  }
}

}  // namespace
