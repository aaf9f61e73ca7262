// The drawing of a sequence's trail over the recording renderer: two ribbons
// through the trail points, each point a pair of vertices across the flight
// and the view, tapering in width and alpha toward the oldest point.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_draw.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

class EffectDrawTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    rex::Store<float>(qvr1::fx::kImageOne, 1.0f);
    rex::Store<float>(qvr1::fx::kRefPointBlend, 0.5f);
    FxContextClear();
    FxListsReset();
    gFxSpawnContext->view_position = Vec4{0.0f, 100.0f, 0.0f, 1.0f};
  }
  void TearDown() override {
    FxListsReset();
    BatchTest::TearDown();
  }

  // A sequence node (in a region of its own) flying along +z with trail points at z = 0, -10, -20...
  uint32_t Trail(int32_t points, float width_factor, float alpha_factor) {
    FxSequenceSlot& s = gFxSequenceSlots->slot[0];
    s.state = 3;
    s.velocity = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
    const uint32_t node = region_.address();
    std::memset(rex::GuestPtr<uint8_t>(node), 0, sizeof(FxNode));
    FxSequenceWork& w = FxSequenceWorkOf(node);
    w.slot = rex::GuestAddressOf(&s);
    w.ribbon_width = 8.0f;
    w.width_factor = width_factor;
    w.alpha_factor = alpha_factor;
    w.colour_a = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
    w.colour_b = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    rex::GuestLocal<Vec4> p;
    for (int32_t k = 0; k < points; ++k) {
      *p = Vec4{0.0f, 0.0f, -10.0f * static_cast<float>(points - 1 - k), 1.0f};
      w.ring[k] = FxVecPoolTake(p.address());
    }
    w.head = points - 1;
    w.count = points;
    return node;
  }

  qvr1::testing::GuestRegion region_{0x1000};
};

TEST_F(EffectDrawTest, ATrailDrawsTwoRibbonsOfAPairPerPointTaperingTowardTheOldest) {
  const struct {
    int32_t points;
    float width_factor;
    float alpha_factor;
  } cases[] = {{2, 1.0f, 1.0f}, {3, 1.0f, 0.5f}, {3, 0.5f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    FxListsReset();
    FxSequenceDrawTrail(Trail(c.points, c.width_factor, c.alpha_factor));
    const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
    ASSERT_EQ(batches.size(), 2u);
    for (int32_t ribbon = 0; ribbon < 2; ++ribbon) {
      // The ribbon width 8 at the blend weight 0.5 is the outer half-width 4; the inner ribbon takes half.
      const float share = ribbon == 0 ? 1.0f : qvr1::fx::kSequenceInnerShare;
      const uint32_t rgb = ribbon == 0 ? 0x00FF0000u : 0x000000FFu;
      std::vector<qvr1::testing::DrawnVertex> expected;
      float half = 4.0f * share;
      float alpha = 1.0f;
      for (int32_t j = 0; j < c.points; ++j) {
        half = half * c.width_factor;
        const float z = -10.0f * static_cast<float>(j);
        const uint32_t colour = (static_cast<uint32_t>(alpha * 255.0f) << 24) | rgb;
        const float u = qvr1::fx::kSequenceTrailStepU * static_cast<float>(j);
        expected.push_back({-half, 0.0f, z, colour, u, 0.0f});
        expected.push_back({half, 0.0f, z, colour, u, 1.0f});
        alpha = alpha * c.alpha_factor;
      }
      EXPECT_EQ(batches[ribbon].vertices, expected) << "ribbon " << ribbon;
    }
  }
}

TEST_F(EffectDrawTest, AnEntryWithoutAVectorIsLeftOutOfTheRibbons) {
  const uint32_t node = Trail(3, 1.0f, 1.0f);
  FxSequenceWorkOf(node).ring[1] = 0u;
  FxSequenceDrawTrail(node);
  const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].vertices.size(), 4u);
}

}  // namespace
