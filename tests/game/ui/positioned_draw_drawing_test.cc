// How a positioned draw request reaches the device: the three styles (the
// gradient strip, the rotated strip, the axis-aligned rectangle with its halo
// copies), what selects each (the gradient flag before the angle, a NaN angle
// rotating), the 0x800 draw flag of a render state of 0, and the colours of
// the gradient's shaded edge and of the halo copies.
#include "game/ui/draw_list/positioned_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/render/batch/prim_batch.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/batch_fixture.h"

namespace {

using qvr1::testing::DrawnVertex;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr uint32_t kOpaque = 0xFFFF7F00;  // the record's colour (1, 0.5, 0, 1) as the device gets it
constexpr uint32_t kShaded = 0xFF7F3F00;  // red, green and blue halved, alpha kept
constexpr uint32_t kFaded = 0x7FFF7F00;   // alpha halved

// A 20 by 10 quad at (100, 50), textured from (0, 0) to (32, 16).
class PositionedDrawingTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    record_ = sdk::crt::calloc(1, sizeof(PositionedDrawRecord));
    PositionedDrawRecord& r = Record();
    r.colour = Vec4{1.0f, 0.5f, 0.0f, 1.0f};
    r.position = Vec4{100.0f, 50.0f, 0.25f, 1.0f};
    r.x0 = -10.0f;
    r.x1 = 10.0f;
    r.y0 = -5.0f;
    r.y1 = 5.0f;
    r.u_b = 32.0f;
    r.v_b = 16.0f;
  }
  void TearDown() override {
    sdk::crt::free(record_);
    BatchTest::TearDown();
  }
  PositionedDrawRecord& Record() { return *rex::GuestPtr<PositionedDrawRecord>(record_); }
  // The vertices of the one batch a request draws.
  std::vector<DrawnVertex> Draw(uint32_t flags, float angle, uint64_t state) {
    Record().flags = flags;
    Record().angle = angle;
    Record().render_state = state;
    DrawListPositionedDraw(record_, 0);
    const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
    EXPECT_EQ(batches.size(), 1u);
    return batches.empty() ? std::vector<DrawnVertex>{} : batches[0].vertices;
  }

  uint32_t record_ = 0;
};

TEST_F(PositionedDrawingTest, TheFlagsAndTheAngleChooseTheStyle) {
  struct Case {
    const char* what;
    uint32_t flags;
    float angle;
    uint64_t state;
    uint32_t draw_flags;
    size_t vertices;
    float first_x, first_y;  // the first corner as drawn
  };
  const Case cases[] = {
      {"axis-aligned: the two corners make a rectangle", 0, 0.0f, 5, 0x60000926, 6, 90.0f, 45.0f},
      {"axis-aligned with halo copies; state 0 adds 0x800", 2, 0.0f, 0, 0x60001126, 18, 90.0f, 45.0f},
      {"rotated a quarter turn about the position", 0, 90.0f, 5, 0x60000924, 4, 105.0f, 40.0f},
      {"rotated, the halo flag has no effect; state 0 adds 0x800", 2, 90.0f, 0, 0x60001124, 4, 105.0f, 40.0f},
      {"a NaN angle rotates", 0, kNaN, 5, 0x60000924, 4, kNaN, kNaN},
      {"the gradient is never rotated", 4, 90.0f, 5, 0x60000936, 4, 90.0f, 45.0f},
      {"the gradient without halo copies; state 0 adds 0x800", 6, 0.0f, 0, 0x60001136, 4, 90.0f, 45.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DrawnVertex> drawn = Draw(c.flags, c.angle, c.state);
    EXPECT_EQ(static_cast<uint32_t>(*gPrimBatchDrawFlags), c.draw_flags);
    ASSERT_EQ(drawn.size(), c.vertices);
    if (std::isnan(c.first_x)) {
      EXPECT_TRUE(std::isnan(drawn[0].x) && std::isnan(drawn[0].y));
    } else {
      EXPECT_EQ(drawn[0].x, c.first_x);
      EXPECT_EQ(drawn[0].y, c.first_y);
    }
    EXPECT_EQ(drawn[0].z, 0.25f);
  }
}

TEST_F(PositionedDrawingTest, TheGradientShadesItsLowerEdgeAndHaloCopiesAreFadedAndShifted) {
  const std::vector<DrawnVertex> gradient = Draw(4, 0.0f, 5);
  ASSERT_EQ(gradient.size(), 4u);
  EXPECT_EQ((std::vector<uint32_t>{gradient[0].colour, gradient[1].colour, gradient[2].colour, gradient[3].colour}),
            (std::vector<uint32_t>{kOpaque, kShaded, kOpaque, kShaded}));
  EXPECT_EQ(gradient[3].u, 32.0f);
  EXPECT_EQ(gradient[3].v, 16.0f);

  const std::vector<DrawnVertex> halo = Draw(2, 0.0f, 5);
  ASSERT_EQ(halo.size(), 18u);
  // Each copy is two triangles; the copies' first corners: in place, 1.0 up, then the halo offset (2.0) down.
  EXPECT_EQ(halo[0].colour, kOpaque);
  EXPECT_EQ(halo[6].colour, kFaded);
  EXPECT_EQ(halo[12].colour, kFaded);
  EXPECT_EQ((std::vector<float>{halo[0].y, halo[6].y, halo[12].y}), (std::vector<float>{45.0f, 44.0f, 46.0f}));
}

}  // namespace
