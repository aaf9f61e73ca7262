// The fades, the star wipe and the screen split over a real renderer: what
// reaches the device at the edges of the progress, per type and layout, and
// the 2D offset they leave as they found it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/ui/transition/screen_split.h"
#include "game/ui/transition/star_wipe.h"
#include "game/ui/transition/transition.h"
#include "game/ui/transition/transition_drawings.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "tests/game/render/batch_fixture.h"

// The transition task whose state the split reads.
REX_GLOBAL(TaskRecord, gTdTestTask);

namespace {

using qvr1::testing::DrawnBatch;
using qvr1::testing::DrawnVertex;

constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

class TransitionDrawingsTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    gTransition->task = gTdTestTask.address();
    // The screen's own record, which the split applies again after its copy.
    RenderSettings& screen = *gDefaultRenderSettings;
    screen.width = screen.virtual_width = static_cast<int16_t>(kFrameWidth);
    screen.height = screen.virtual_height = static_cast<int16_t>(kFrameHeight);
    RenderSettingsApply(0);
    RenderSetScreenOffset(work_, 12.0f, 34.0f);
  }

  std::vector<DrawnBatch> Draw(void (*drawing)(float), float progress) {
    TakeDrawnBatches();
    drawing(progress);
    return TakeDrawnBatches();
  }
  static std::vector<size_t> Sizes(const std::vector<DrawnBatch>& batches) {
    std::vector<size_t> sizes;
    for (const DrawnBatch& batch : batches) sizes.push_back(batch.vertices.size());
    return sizes;
  }
  void ExpectOffsetKept() {
    rex::GuestLocal<rex::be<float>> x;
    rex::GuestLocal<rex::be<float>> y;
    RenderGetScreenOffset(work_, x.address(), y.address());
    EXPECT_EQ(static_cast<float>(*x), 12.0f);
    EXPECT_EQ(static_cast<float>(*y), 34.0f);
  }
  void Covering(bool covering) {
    gTdTestTask->update = covering ? rex::GuestAddressOfFunction<&TransitionCoverState>()
                                   : rex::GuestAddressOfFunction<&TransitionUncoverState>();
  }
};

TEST_F(TransitionDrawingsTest, AFadeIsOneRectangleOverTheScreenInItsColourWithNoStencilTest) {
  struct Case {
    void (*drawing)(float);
    uint32_t colour;
  };
  for (const Case c : {Case{&TransitionDrawFadeBlack, kOpaqueBlack}, Case{&TransitionDrawFadeWhite, kOpaqueWhite}}) {
    const std::vector<DrawnBatch> batches = Draw(c.drawing, 1.0f);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 6u);
    for (const DrawnVertex& v : batches[0].vertices) EXPECT_EQ(v.colour, c.colour);
    EXPECT_EQ(batches[0].vertices[5].x - batches[0].vertices[0].x, kFrameWidth);
    EXPECT_EQ(batches[0].vertices[5].y - batches[0].vertices[0].y, kFrameHeight);
    // The screen quads' stencil mode is not the fade's.
    EXPECT_EQ(device().states[sdk::gpu::kStateStencilEnable], 0u);
    ExpectOffsetKept();
  }
}

TEST_F(TransitionDrawingsTest, TheStarWipeTurnsAtEveryCallAndDrawsNothingAtZero) {
  gTransition->type = 3;
  gTransition->spin_angle = 1.0f;
  EXPECT_TRUE(Draw(&TransitionDrawB, 0.0f).empty());
  Draw(&TransitionDrawB, 0.5f);
  Draw(&TransitionDrawB, 0.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(gTransition->spin_angle), 1.0f - 3 * 0.02f) << "never reset";
  ExpectOffsetKept();
}

TEST_F(TransitionDrawingsTest, AFullyCoveredStarWipeDrawsOnlyTheRectangleInTheColourOfItsType) {
  struct Case {
    int32_t type;
    uint32_t colour;
  };
  for (const Case c : {Case{3, kOpaqueBlack}, Case{8, kOpaqueBlack}, Case{12, kOpaqueWhite}, Case{19, kOpaqueWhite}}) {
    gTransition->type = c.type;
    const std::vector<DrawnBatch> batches = Draw(&TransitionDrawB, 1.0f);
    ASSERT_EQ(batches.size(), 1u) << "type " << c.type;
    ASSERT_FALSE(batches[0].vertices.empty());
    for (const DrawnVertex& v : batches[0].vertices) EXPECT_EQ(v.colour, c.colour) << "type " << c.type;
    ExpectOffsetKept();
  }
}

TEST_F(TransitionDrawingsTest, TheLayoutChoosesStarsOrTheSixteenCorneredShape) {
  gTransition->type = 8;
  const std::vector<size_t> shape = Sizes(Draw(&TransitionDrawB, 0.5f));
  gTransition->type = 3;
  const std::vector<size_t> three_stars = Sizes(Draw(&TransitionDrawB, 0.5f));
  gTransition->type = 14;
  const std::vector<size_t> white_three = Sizes(Draw(&TransitionDrawB, 0.5f));
  ASSERT_FALSE(shape.empty());
  EXPECT_EQ(shape.front(), 16u) << "one shape of 16 corners";
  // Each star is its centre and eleven rim points, a run of its own.
  EXPECT_EQ(three_stars.size(), shape.size() + 2) << "two more runs for three stars than for one shape";
  EXPECT_EQ(three_stars.front(), 12u);
  EXPECT_EQ(white_three, three_stars) << "type 14 is layout 3 in white";
  EXPECT_EQ(three_stars.back(), 6u) << "the full-screen rectangle, two triangles, comes last";
  ExpectOffsetKept();
}

TEST_F(TransitionDrawingsTest, TheStarWipesShapesCloseOnTheirCentreAsTheCoverRises) {
  // At half cover (q = 0.5), with the centred 960-wide layout 160 units left of the 640-wide frame: a star's
  // centre turns by the spin angle about the wipe's centre, its rim alternates between the outer radius
  // (q x size x scale x 900) and 0.4 of it from the point straight up, the glow ring's rim starts 700 q to the
  // right of the centre, and the disc sits (1 + q) q s (60, 40) up and left of it with a radius of 120 q s.
  constexpr float kLeft = -160.0f;
  struct Case {
    const char* what;
    int32_t type;
    float spin;    // before the call, which lowers it by 0.02
    float cx, cy;  // the wipe's centre at half cover
    float scale;   // s
    float star_x;  // the first star's layout position (y 0)
    float size;    // the layout's size factor
  };
  const Case cases[] = {
      {"one black star on the centre", 1, 0.02f, 480.0f, 224.0f, 1.0f, 0.0f, 1.0f},
      {"two stars, the first turned a quarter", 2, std::numbers::pi_v<float> / 2 + 0.02f, 480.0f, 224.0f, 1.0f, -0.4f,
       0.6f},
      // From type 12 the centre spirals in: two turns over the cover put it straight below at half cover.
      {"two white stars, larger, spiralling in", 13, 0.02f, 480.0f, 224.0f + 0.5f * 224.0f, 1.25f, -0.4f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gTransition->type = c.type;
    gTransition->spin_angle = c.spin;
    const std::vector<DrawnBatch> batches = Draw(&TransitionDrawB, 0.5f);
    const float w = c.spin - 0.02f;
    const float reach = 0.5f * 900.0f * c.scale;
    const float x = kLeft + c.cx + reach * c.star_x * std::cos(w);
    const float y = c.cy + reach * c.star_x * std::sin(w);
    const float outer = 0.5f * c.size * c.scale * 900.0f;
    ASSERT_GE(batches.size(), 4u);
    const std::vector<DrawnVertex>& star = batches[0].vertices;
    ASSERT_EQ(star.size(), 12u);
    EXPECT_NEAR(star[0].x, x, 0.01f);
    EXPECT_NEAR(star[0].y, y, 0.01f);
    EXPECT_NEAR(star[1].x, x, 0.01f) << "the first rim point straight up";
    EXPECT_NEAR(star[1].y, y - outer, 0.01f);
    const float a = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> / 5;
    EXPECT_NEAR(star[2].x, x + 0.4f * outer * std::cos(a), 0.01f) << "the next one inside";
    EXPECT_NEAR(star[2].y, y + 0.4f * outer * std::sin(a), 0.01f);
    const std::vector<DrawnVertex>& ring = batches[batches.size() - 3].vertices;
    ASSERT_EQ(ring.size(), 66u);
    EXPECT_NEAR(ring[0].x, kLeft + c.cx, 0.01f);
    EXPECT_NEAR(ring[0].y, c.cy, 0.01f);
    EXPECT_NEAR(ring[1].x, kLeft + c.cx + 350.0f, 0.01f);
    EXPECT_NEAR(ring[1].y, c.cy, 0.01f);
    const std::vector<DrawnVertex>& disc = batches[batches.size() - 2].vertices;
    ASSERT_EQ(disc.size(), 34u);
    const float m = 1.5f * 0.5f * c.scale;
    EXPECT_NEAR(disc[0].x, kLeft + c.cx - 60.0f * m, 0.01f);
    EXPECT_NEAR(disc[0].y, c.cy - 40.0f * m, 0.01f);
    EXPECT_NEAR(disc[1].x - disc[0].x, 120.0f * 0.5f * c.scale, 0.01f);
  }
  ExpectOffsetKept();
}

TEST_F(TransitionDrawingsTest, TheSplitDrawsLinesOnlyWhileCoveringThenFourPiecesEitherWay) {
  struct Case {
    const char* what;
    float progress;
    bool covering;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {"below 20 nothing", 0.19f, true, {}},
      {"rows while covering", 0.3f, true, {3, 3}},
      {"the diagonal from 41", 0.45f, true, {3, 3, 3}},
      {"no lines while uncovering", 0.45f, false, {}},
  };
  for (const Case& c : cases) {
    Covering(c.covering);
    EXPECT_EQ(Sizes(Draw(&TransitionDrawC, c.progress)), c.sizes) << c.what;
    ExpectOffsetKept();
  }
  Covering(true);
  const std::vector<DrawnBatch> covering = Draw(&TransitionDrawC, 0.8f);
  Covering(false);
  const std::vector<DrawnBatch> uncovering = Draw(&TransitionDrawC, 0.8f);
  ASSERT_FALSE(covering.empty());
  EXPECT_EQ(Sizes(covering), Sizes(uncovering));
  for (size_t i = 0; i < covering.size() && i < uncovering.size(); ++i) {
    EXPECT_EQ(covering[i].vertices, uncovering[i].vertices);
  }
  ExpectOffsetKept();
}

TEST_F(TransitionDrawingsTest, TheSplitStopsMovingAtTheEnd) {
  Covering(true);
  const std::vector<DrawnBatch> end = Draw(&TransitionDrawC, 1.0f);
  const std::vector<DrawnBatch> beyond = Draw(&TransitionDrawC, 1.25f);
  ASSERT_EQ(Sizes(end), Sizes(beyond));
  for (size_t i = 0; i < end.size(); ++i) EXPECT_EQ(end[i].vertices, beyond[i].vertices);
  EXPECT_NE(Draw(&TransitionDrawC, 0.9f).back().vertices, end.back().vertices);
}

}  // namespace
