// Streak pairs and anchored sprites over the render core's recording renderer:
// the nodes a streak request makes with their directions and spin signs
// against an independent single-precision model, the streak quads facing the
// view, and the anchored sprite's place in front of its anchor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_anchored_sprite.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/state/node_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/sub_effect_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr uint32_t kSubEffectSeed = 91;

class SubEffectTest : public qvr1::testing::SubEffectDrawTest {
 protected:
  void SetUp() override {
    SubEffectDrawTest::SetUp();
    std::memset(rex::GuestPtr<uint8_t>(params_.address()), 0, kParamBytes);
  }

  template <typename Params>
  Params& ParamsAs() {
    return *rex::GuestPtr<Params>(params_.address());
  }

  static constexpr uint32_t kParamBytes = 144;
  qvr1::testing::GuestRegion params_{kParamBytes};
};

TEST_F(SubEffectTest, StreakRequestsMakeANodePerTwoStreaksAlongTheSinglePrecisionModelsTilts) {
  std::ifstream file(QVR1_SUB_EFFECT_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_SUB_EFFECT_REFERENCE;
  ParamsAs<FxSpawnCParams>().spin_speed = 90.0f;
  std::vector<uint32_t> nodes;
  std::string line;
  int32_t streaks_checked = 0;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string word, kind, spread;
    int32_t count = 0;
    in >> word >> kind >> count >> spread;
    if (word == "streaks") {
      FxListsReset();
      sdk::crt::srand(kSubEffectSeed);
      (kind == "B" ? FxSpawnB : FxSpawnC)(count, params_.address(), 0u, qvr1::testing::ReferenceBits(spread));
      nodes = Nodes();
      size_t expected = 0;
      in >> expected;
      ASSERT_EQ(nodes.size(), expected) << line;
      for (uint32_t node : nodes) {
        EXPECT_EQ(FxNodeAt(node).update, kind == "B" ? rex::GuestAddressOfFunction<&FxNodeTaskB>()
                                                     : rex::GuestAddressOfFunction<&FxNodeTaskC>());
      }
      continue;
    }
    if (word != "streak") continue;
    size_t node = 0;
    int32_t k = 0, sign = 0;
    std::string dx, dy, dz;
    in >> node >> k >> dx >> dy >> dz >> sign;
    ASSERT_LT(node, nodes.size()) << line;
    const Vec4& d = FxStreakPairWorkOf(nodes[node]).directions[k];
    EXPECT_EQ(d.x, qvr1::testing::ReferenceBits(dx)) << line;
    EXPECT_EQ(d.y, qvr1::testing::ReferenceBits(dy)) << line;
    EXPECT_EQ(d.z, qvr1::testing::ReferenceBits(dz)) << line;
    if (kind == "C") {
      EXPECT_EQ(FxSpinStreakWorkOf(nodes[node]).spin_speed, 90.0f * sign) << line;
    }
    ++streaks_checked;
  }
  EXPECT_GT(streaks_checked, 0);
}

TEST_F(SubEffectTest, AStraightStreakIsAQuadFacingTheViewThatMovesItsEnds) {
  // Along +x from the origin, seen from +z: the quad spreads in y, half width 1 near and 2 far.
  gFxSpawnContext->view_position = Vec4{0.0f, 0.0f, 100.0f, 1.0f};
  rex::GuestLocal<Vec4> along_x;
  *along_x = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
  FxSpawnBParams& p = ParamsAs<FxSpawnBParams>();
  p.near_distance = 1.0f;
  p.far_distance = 3.0f;
  p.far_speed = 2.0f;
  p.near_half_width = 1.0f;
  p.far_half_width = 2.0f;
  p.colour_a = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  p.colour_b = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  p.life = 0.5f;
  FxSpawnB(2, params_.address(), along_x.address(), 0.0f);
  ASSERT_EQ(Nodes().size(), 1u);
  FxNodeTaskB(Nodes()[0]);
  const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 2u);  // a batch per streak
  // The far end moved from 3 to 5 before the drawing; the near end stood still.
  float min_x = 1e9f, max_x = -1e9f, max_y_far = 0.0f;
  for (const auto& v : batches[0].vertices) {
    min_x = std::min(min_x, v.x);
    max_x = std::max(max_x, v.x);
    if (v.x == 5.0f) max_y_far = std::max(max_y_far, std::abs(v.y));
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.colour >> 24, 127u);  // each colour's alpha times the life 0.5
  }
  EXPECT_EQ(min_x, 1.0f);
  EXPECT_EQ(max_x, 5.0f);
  EXPECT_EQ(max_y_far, 2.0f);
}

TEST_F(SubEffectTest, ASpinningStreakSweepsItsFarEndRoundTheTurnedFramesUpAxis) {
  // Along +x, seen from above: a quarter turn takes the far end onto the z axis at the streak's length.
  gFxSpawnContext->view_position = Vec4{0.0f, 100.0f, 0.0f, 1.0f};
  rex::GuestLocal<Vec4> along_x;
  *along_x = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
  FxSpawnCParams& p = ParamsAs<FxSpawnCParams>();
  p.spin_speed = 90.0f;
  p.length = 4.0f;
  p.near_half_width = 0.5f;
  p.far_half_width = 0.5f;
  p.colour_a = p.colour_b = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  p.life = 1.0f;
  FxSpawnC(2, params_.address(), along_x.address(), 0.0f);
  ASSERT_EQ(Nodes().size(), 1u);
  const uint32_t node = Nodes()[0];
  FxNodeTaskC(node);
  EXPECT_EQ(std::abs(float{FxSpinStreakWorkOf(node).angle}), 90.0f);
  const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 2u);
  for (const auto& batch : batches) {
    float far_z = 0.0f;
    for (const auto& v : batch.vertices) {
      EXPECT_NEAR(v.x, 0.0f, 0.5f + 1e-5f);
      EXPECT_NEAR(v.y, 0.0f, 1e-5f);
      far_z = std::max(far_z, std::abs(v.z));
    }
    EXPECT_NEAR(far_z, 4.0f, 1e-5f);
  }
}

TEST_F(SubEffectTest, AnAnchoredSpriteSitsOnItsPointPulledTowardTheView) {
  gFxSpawnContext->view_position = Vec4{0.0f, 0.0f, 10.0f, 1.0f};
  const struct {
    Vec4 fixed;
    float pull;
    float z;  // of the drawn sprite's centre
  } cases[] = {
      {{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0.0f},
      {{0.0f, 0.0f, 0.0f, 1.0f}, 2.0f, 2.0f},
      {{0.0f, 0.0f, 0.0f, 1.0f}, -2.0f, -2.0f},
      {{0.0f, 0.0f, 10.0f, 1.0f}, 2.0f, 10.0f},  // on the view position: not moved
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pull << " " << c.fixed.z);
    FxListsReset();
    FxSpawnGBlock& b = ParamsAs<FxSpawnGBlock>();
    b.fixed_point = c.fixed;
    b.pull = c.pull;
    b.size = 2.0f;
    b.size_speed = 1.0f;
    b.life = 3.0f;
    b.texture_rect = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    FxSpawnG(0u, params_.address(), 5.0f);
    ASSERT_EQ(Nodes().size(), 1u);
    EXPECT_EQ(FxNodeAt(Nodes()[0]).lifetime, 5.0f);
    FxNodeRunAll();
    EXPECT_EQ(FxAnchoredSpriteWorkOf(Nodes()[0]).size, 3.0f);
    const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    float z_sum = 0.0f;
    for (const auto& v : batches[0].vertices) z_sum += v.z;
    EXPECT_FLOAT_EQ(z_sum / static_cast<float>(batches[0].vertices.size()), c.z);
  }
}

}  // namespace
