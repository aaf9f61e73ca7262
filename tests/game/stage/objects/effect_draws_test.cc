// The effects' primitive draws over the recording renderer: where an
// effect-id particle's box lies after its flight, and its size, shrinking with
// age for one of the draws; a drift particle's box at its own width and
// height; the flat triangle of the parameter-block kind C; a burst's streak
// segment and its disc of eighteen triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_burst.h"
#include "game/stage/objects/effect_id_group_c.h"
#include "game/stage/objects/effect_id_groups.h"
#include "game/stage/objects/effect_param_blocks.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_spawn_hooks.h"
#include "game/stage/records/constants.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;
namespace gpu = sdk::gpu;

// The box's full width for the plain draw. The shrinking draw multiplies it by kShrink and, from
// age 1.0 on, divides by the age.
constexpr float kParticleSize = 4.0f;
constexpr float kShrink = 3.0f;  // the shrinking draw's factor over the age

// One record serves every test. Its draws are called directly on it rather than through the task
// list, and each test views the work area as the type its draw expects, so it must fill in the
// fields that draw reads.
class EffectDrawsTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    EffectTaskInit();
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, the multiples of 5. With the
    // view also set to the identity, the vertices come out in the coordinates the tests write.
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    *gMatrixCurrent = *gMatrixIdentity;                                             // the box's sides along x and y
    *gViewMatrix = *gMatrixIdentity;
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kEffectIdDrift, 2.0f},
             {st::kHalf, 0.5f},
             {st::kRootLinearFactor, kShrink},
             {st::kEffectIdParticleSize, kParticleSize},
             {st::kRootFactor, 1.0f},
             {st::kRandomAngleScale, 1.0f},
         }) {
      rex::Store<float>(address, value);
    }
    // The priority and name are only there to obtain a record, whatever effect a test then draws
    // from it.
    record_ = EffectTaskCreate(kEffectIdGroupAPriority, st::kEffectIdGroupAName, 0, 0, 0);
  }

  EffectIdParticleWork& Work() { return *rex::GuestPtr<EffectIdParticleWork>(EffectWorkArea(record_)); }

  uint32_t record_ = 0;
};

TEST_F(EffectDrawsTest, AParticlesBoxLiesAlongItsFlightAtItsSize) {
  struct Case {
    const char* name;
    void (*draw)(uint32_t);
    float age;
    float centre_x, centre_y, width;
  };
  // Start (10, 20), direction (1, 0): the centre is 10 + speed x age.
  const Case cases[] = {
      {"speed 2.0", &EffectParticleDrawA, 3.0f, 16.0f, 20.0f, kParticleSize},
      {"at the start", &EffectParticleDrawA, 0.0f, 10.0f, 20.0f, kParticleSize},
      {"shrinking, not before age 1.0", &EffectParticleDrawB, 0.5f, 10.25f, 20.0f, kParticleSize * kShrink},
      {"shrinking as 1 / age", &EffectParticleDrawB, 4.0f, 12.0f, 20.0f, kParticleSize * kShrink / 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Work().age = c.age;
    Work().colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    Work().start = Vec4{10.0f, 20.0f, 0.0f, 1.0f};
    Work().direction = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
    // Drops the commands of the previous case, so that the single batch taken below can only be
    // this draw's.
    gpu::GpuClearFrameCommands(device_);
    c.draw(record_);
    const std::vector<DrawnBatch> batches = TakeDrawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    const std::vector<DrawnVertex>& v = batches[0].vertices;
    ASSERT_FALSE(v.empty());
    // The extremes of x give the centre as their midpoint and the width as their difference,
    // whatever order the draw emits its vertices in.
    const auto [low, high] =
        std::minmax_element(v.begin(), v.end(), [](const DrawnVertex& a, const DrawnVertex& b) { return a.x < b.x; });
    EXPECT_FLOAT_EQ((low->x + high->x) * 0.5f, c.centre_x);
    EXPECT_FLOAT_EQ(high->x - low->x, c.width);
  }
}

TEST_F(EffectDrawsTest, ADriftParticlesBoxHasItsWidthAndHeightAtItsPosition) {
  auto& drift = *rex::GuestPtr<EffectDriftParticleWork>(EffectWorkArea(record_));
  // The record has no type of its own, so the whole work area is reset as a drift particle before
  // single fields are set.
  drift = EffectDriftParticleWork{};
  drift.position = Vec4{-3.0f, 7.0f, 0.0f, 1.0f};
  drift.colour = Vec4{1.0f, 0.5f, 1.0f, 1.0f};
  // Width and height differ on purpose: with equal values a draw that swapped the two would pass.
  drift.width = 6.0f;
  drift.height = 2.0f;
  gpu::GpuClearFrameCommands(device_);
  EffectDriftParticleDraw(record_);
  const std::vector<DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 1u);
  const std::vector<DrawnVertex>& v = batches[0].vertices;
  ASSERT_FALSE(v.empty());
  const auto by_x = [](const DrawnVertex& a, const DrawnVertex& b) { return a.x < b.x; };
  const auto by_y = [](const DrawnVertex& a, const DrawnVertex& b) { return a.y < b.y; };
  const auto [left, right] = std::minmax_element(v.begin(), v.end(), by_x);
  const auto [low, high] = std::minmax_element(v.begin(), v.end(), by_y);
  EXPECT_FLOAT_EQ(right->x - left->x, 6.0f);
  EXPECT_FLOAT_EQ(high->y - low->y, 2.0f);
  // The box is centred on the stored position as it stands. There is no start and age to combine
  // as for the effect-id particles, since the drift update moves the position itself.
  EXPECT_FLOAT_EQ((right->x + left->x) * 0.5f, -3.0f);
  EXPECT_FLOAT_EQ((high->y + low->y) * 0.5f, 7.0f);
}

// The start, velocity and acceleration are non-zero, yet the expected corners do not contain them:
// the vertices are in the triangle's own space, and its place in the world is not part of them.
TEST_F(EffectDrawsTest, ATriangleDrawsItsThreeCornersInItsFadingColour) {
  auto& c = *rex::GuestPtr<EffectParamBlockC>(EffectWorkArea(record_));
  c = EffectParamBlockC{};
  c.start = Vec4{1.0f, 2.0f, 0.0f, 1.0f};
  c.velocity = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
  c.acceleration = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
  c.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  c.colour_fall = Vec4{0.25f, 0.0f, 0.0f, 0.25f};
  c.size = 4.0f;
  c.elapsed = 2.0f;
  gpu::GpuClearFrameCommands(device_);
  EffectParamDrawC(record_);
  const std::vector<DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 1u);
  // Asserted before the loop, which indexes three vertices.
  ASSERT_EQ(batches[0].vertices.size(), 3u);
  // The corners (0, a), (a, b) and (b, b) with a = 0.5 and b = 1.0, in the triangle's own space.
  const std::vector<std::pair<float, float>> corners = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(batches[0].vertices[i].x, corners[i].first) << i;
    EXPECT_FLOAT_EQ(batches[0].vertices[i].y, corners[i].second) << i;
  }
  // Only the alpha byte is compared. An alpha of 0.5 is 127.5 of 255, and the fraction is cut,
  // which gives 0x7F rather than 0x80.
  EXPECT_EQ(batches[0].vertices[0].colour & 0xFF000000u, 0x7F000000u) << "alpha 1.0 - 0.25 x 2";
}

// The colour has two sources: the alpha is the intensity, 0.5 x 255 cut to 0x7F, and the three
// colour bytes are the stored 0.75, 0.75 x 255 = 191.25 cut to 0xBF.
TEST_F(EffectDrawsTest, AFlashDrawsOneSquareInItsIntensityAndNothingWithoutIt) {
  rex::Store<float>(st::kFlashStart, 0.75f);
  rex::Store<float>(st::kFlashCornerA, -2.0f);
  rex::Store<float>(st::kFlashCornerB, 3.0f);
  // The draw-flag words are shared render state. They are noted before the loop so that each pass
  // can check that the draw left them as they were, also when it drew nothing.
  const uint32_t values = *gDrawFlagValues;
  const uint32_t mask = *gDrawFlagMask;
  auto& flash = *rex::GuestPtr<FlashWork>(EffectWorkArea(record_));
  for (const float intensity : {0.0f, -1.0f, 0.5f}) {
    SCOPED_TRACE(intensity);
    flash = FlashWork{0.0f, intensity};
    gpu::GpuClearFrameCommands(device_);
    EffectFlashDraw(record_);
    const std::vector<DrawnBatch> batches = TakeDrawnBatches();
    EXPECT_EQ(*gDrawFlagValues, values);
    EXPECT_EQ(*gDrawFlagMask, mask);
    // Zero and negative intensities both draw nothing, so only 0.5 reaches the vertex checks.
    if (!(intensity > 0.0f)) {
      EXPECT_TRUE(batches.empty());
      continue;
    }
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 4u);
    // The corners come row by row: x runs from -2.0 to 3.0 at the lower y, then again at the upper
    // y.
    const std::vector<std::pair<float, float>> corners = {{-2.0f, -2.0f}, {3.0f, -2.0f}, {-2.0f, 3.0f}, {3.0f, 3.0f}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(batches[0].vertices[i].x, corners[i].first) << i;
      EXPECT_FLOAT_EQ(batches[0].vertices[i].y, corners[i].second) << i;
      EXPECT_EQ(batches[0].vertices[i].colour, 0x7FBFBFBFu) << i;
    }
  }
}

// The head of the streak is (1, 0) + (0, 2) x 3.0 = (1, 6). The streak is a line of two vertices,
// head first.
TEST_F(EffectDrawsTest, ABurstDrawsItsStreakSegmentAndItsClosedDisc) {
  auto& streak = *rex::GuestPtr<BurstStreakWork>(EffectWorkArea(record_));
  streak = BurstStreakWork{};
  streak.start = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
  streak.velocity = Vec4{0.0f, 2.0f, 0.0f, 0.0f};
  streak.age = 3.0f;
  gpu::GpuClearFrameCommands(device_);
  EffectStreakDraw(record_);
  std::vector<DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].vertices.size(), 2u);
  EXPECT_EQ(batches[0].vertices[0].y, 6.0f);  // the head: start + velocity x age
  EXPECT_EQ(batches[0].vertices[1].x, 0.0f);  // the tail at the block's origin while the tail factor is 0.0

  auto& disc = *rex::GuestPtr<BurstDiscWork>(EffectWorkArea(record_));
  // The same record now becomes a disc, so the streak's fields are wiped first. The aim set next
  // is the identity quaternion, which leaves the disc unturned.
  disc = BurstDiscWork{};
  disc.aim = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  disc.lifetime = 4.0f;
  disc.colour = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  gpu::GpuClearFrameCommands(device_);
  EffectDiscDraw(record_);
  batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 1u);
  // Eighteen separate triangles of three vertices each. The centre is repeated in each of them
  // instead of being shared.
  ASSERT_EQ(batches[0].vertices.size(), 54u);
  // Each triangle is rim, centre, next rim, so its third vertex must equal the first of the
  // following triangle. For the last one, i = 51, vertex 53 is compared with 54 % 54 = 0, which
  // closes the circle.
  for (size_t i = 0; i < 54; i += 3) {
    EXPECT_EQ(batches[0].vertices[i + 1].colour, batches[0].vertices[1].colour) << "the centre of triangle " << i / 3;
    EXPECT_EQ(batches[0].vertices[i + 2], batches[0].vertices[(i + 3) % 54]) << "the rim closes, triangle " << i / 3;
  }
}

}  // namespace
}  // namespace qvr1::testing
