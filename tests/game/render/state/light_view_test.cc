/*
 * Exercises light matrices, view and frustum culling, depth projection, axis normalisation and
 * draw colour selection through guest memory. Inputs live in guest stack records and are passed by
 * address, while many results are read back from shared globals such as gDrawContext and
 * gMatrixCurrent. In several of these calls an address of 0 selects the stored or current object.
 * The order of calls matters for lights, because the selected mode decides when a change reaches
 * the live matrices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "game/core/constants.h"
#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/state/draw_colour.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_axes.h"
#include "game/render/state/light_modes.h"
#include "game/render/view/view_frustum.h"
#include "game/render/view/view_frustum_queries.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/render_state_record.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/guest/test_image.h"

namespace {

using rex::GuestLocal;

// Rows are contiguous, so row 1, column 2 is m[6].
float Element(const Matrix44& m, int row, int column) { return m.m[4 * row + column]; }

// Owns eight guest vectors for use as call arguments. They sit in an optional because a guest
// stack record can be made only once the base SetUp has run, and must be released before the base
// TearDown.
class LightViewTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    vectors_.emplace();
  }
  void TearDown() override {
    vectors_.reset();
    GuestTest::TearDown();
  }
  // Hands out the next vector and returns its guest address, 16 bytes after the last one. Vectors
  // are not recycled within a test and there is no bounds check, so eight calls is the limit; the
  // four-slot test uses exactly eight.
  uint32_t Vec(float x, float y, float z, float w) {
    (**vectors_)[used_] = {x, y, z, w};
    return vectors_->address() + 16 * used_++;
  }
  std::optional<GuestLocal<Vec4[8]>> vectors_;
  uint32_t used_ = 0;
};

// Follows slot data from the stored table into the live matrices. A direction takes one column per
// slot, with x in row 0, while a colour takes one row per slot, with red in column 0.
TEST_F(LightViewTest, FourSlotsLoadByEnableByteAndSlotThreeWeighsItsColour) {
  LightSelectMode(1);
  for (int i = 0; i < 4; ++i) {
    LightSetSlot(i, i == 2 ? 0 : 1, Vec(1.0f + i, 2.0f, 3.0f, 0.5f), Vec(0.1f * i, 0.2f, 0.3f, 0.9f));
  }
  const Matrix44& dir = gDrawContext->light_dir_matrix;
  const Matrix44& colour = gDrawContext->light_color_matrix;
  EXPECT_EQ(Element(dir, 0, 1), 2.0f * kLightDirectionScale);
  EXPECT_EQ(Element(dir, 3, 0), 0.5f * kLightDirectionScale);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(Element(dir, row, 2), 0.0f) << "slot 2 is off";
  EXPECT_EQ(Element(colour, 2, 1), 0.0f);
  EXPECT_EQ(Element(colour, 1, 3), 0.9f) << "slots 0-2 copy the colour whole";
  // Slot 3 was given red 0.1 x 3 = 0.3 and a direction w of 0.5, so its live red is 0.15.
  EXPECT_EQ(Element(colour, 3, 0), 0.5f * 0.3f) << "slot 3 weighs its colour by dir.w";
  EXPECT_EQ(Element(colour, 3, 3), 0.0f) << "and keeps the table's alpha";
  EXPECT_EQ(Element(gDrawContext->light_dir_table, 1, 2), 2.0f * kLightDirectionScale)
      << "the table keeps a disabled slot";

  // Zero addresses leave the slot's stored direction and colour in place; x returns as the 1 + 2 =
  // 3 given in the loop, times the direction scale.
  LightSetSlot(2, 1, 0, 0);  // switched on from the stored values
  EXPECT_EQ(Element(dir, 0, 2), 3.0f * kLightDirectionScale);
  EXPECT_EQ(Element(colour, 2, 3), 0.9f);
  // Writing the byte alone does not touch the live matrices. They follow at the next LightSetSlot
  // for that slot or the next LightSelectMode(1).
  gDrawContext->light_enable.slot[2] = 0;
  LightSetSlot(2, -1, 0, 0);  // -1 takes the stored byte
  EXPECT_EQ(Element(dir, 0, 2), 0.0f);
  EXPECT_FALSE(gDrawContext->light_enable.slot[2]);

  gDrawContext->light_enable.slot[2] = 1;
  LightSelectMode(1);  // reloads every slot from its byte
  EXPECT_EQ(Element(dir, 0, 2), 3.0f * kLightDirectionScale);
  EXPECT_TRUE(LightAnyEnabled());
}

// LightBuildSingle writes light_single_matrix in each mode used here. Under mode 0 the live
// direction matrix waits for another LightSelectMode(0), while under mode 2 the build updates it
// at once.
TEST_F(LightViewTest, SingleLightBecomesLiveOnlyThroughModeZero) {
  LightSelectMode(0);
  const Matrix44 before = gDrawContext->light_dir_matrix;
  // Each of the first three rows is the colour times one negated direction component. With y = -1,
  // row 1 is the colour itself, (1, 0.5, 0.25).
  LightBuildSingle(Vec(0.0f, -1.0f, 0.0f, 0.0f), Vec(1.0f, 0.5f, 0.25f, 1.0f), Vec(0.1f, 0.1f, 0.1f, 1.0f));
  EXPECT_EQ(std::memcmp(&before, &gDrawContext->light_dir_matrix, sizeof before), 0) << "mode 0 keeps the live matrix";
  EXPECT_EQ(Element(gDrawContext->light_single_matrix, 1, 1), 0.5f) << "row 1 = colour x -dir.y";
  EXPECT_EQ(Element(gDrawContext->light_single_matrix, 0, 0), -0.0f);
  EXPECT_EQ(Element(gDrawContext->light_single_matrix, 3, 0), 0.1f) << "row 3 = ambient";
  LightSelectMode(0);
  EXPECT_EQ(Element(gDrawContext->light_dir_matrix, 1, 2), 0.25f);

  LightSelectMode(2);  // stored, loads nothing, counts as non-zero
  EXPECT_EQ(gDrawContext->light_mode, 2);
  // Row 0 is the colour times -(-2), so the live matrix shows 2.0 without a further mode
  // selection.
  LightBuildSingle(Vec(-2.0f, 0.0f, 0.0f, 0.0f), Vec(1.0f, 1.0f, 1.0f, 1.0f), Vec(0, 0, 0, 0));
  EXPECT_EQ(Element(gDrawContext->light_dir_matrix, 0, 0), 2.0f);
  // Inputs inside the light globals are copied before the matrix is written.
  LightBuildSingle(rex::GuestAddressOf(&gDrawContext->light_single_matrix),
                   rex::GuestAddressOf(&gDrawContext->light_single_matrix) + 16,
                   rex::GuestAddressOf(&gDrawContext->light_single_matrix));
  // Row 0 held 2.0 and served as both direction and ambient, while row 1, the colour, held zeros.
  // The new row 0 is therefore zero, and row 3 can be 2.0 only if the ambient was read before row
  // 0 was overwritten.
  EXPECT_EQ(Element(gDrawContext->light_single_matrix, 3, 0), 2.0f);
}

TEST_F(LightViewTest, SphereCullingAndDepthOfTheCurrentView) {
  ViewParams& v = *gViewCurrent;
  // Clears what earlier code left in the current view, so the result depends only on the fields
  // set here.
  v = {};
  v.near_distance = 1.0f;
  v.far_distance = 100.0f;
  v.far_depth = 1.0f;
  v.near_depth = 0.0f;
  v.cull_scale_x = 1.0f;
  v.cull_scale_y = 1.0f;
  v.radius_factor = 1.0f;
  // The two factors satisfy depth = b + a / distance. With near 1 and far 100, a is -100/99 and b
  // is 100/99, giving 0 at distance 1 and 1 at distance 100.
  v.depth_factor_a = (0.0f - 1.0f) * 100.0f * 1.0f / 99.0f;
  v.depth_factor_b = (100.0f * 1.0f - 1.0f * 0.0f) / 99.0f;
  struct Case {
    float x, y, z, radius;
    int32_t culled;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The view looks down negative z, so z = 10 is behind it. A sphere is kept if it reaches into
  // the volume: centre -101 with radius 2 extends to -99, inside the far distance of 100. A NaN
  // centre fails the comparisons and is kept.
  const Case cases[] = {
      {0, 0, -50, 1, 0},   {0, 0, 10, 1, 1},   {30, 0, -10, 1, 1}, {0, -30, -10, 1, 1}, {10, 0, -10, 1, 0},
      {0, 0, -0.5f, 1, 0}, {0, 0, -101, 2, 0}, {0, 0, -200, 2, 1}, {nan, 0, -10, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << "," << c.z << " r " << c.radius);
    GuestLocal<Vec4> centre;
    *centre = {c.x, c.y, c.z, 1.0f};
    // Address 0 stands for the current view, so both calls must agree.
    EXPECT_EQ(ViewSphereCulled(0, centre.address(), c.radius), c.culled);
    EXPECT_EQ(ViewSphereCulled(gViewCurrent.address(), centre.address(), c.radius), c.culled);
  }
  EXPECT_EQ(ViewProjectDepth(0, 0.0f), 0.0f);
  // Distances of zero or less, and NaN, give 0 instead of going through the division; at -3 the
  // formula would yield about 1.35, beyond the far depth.
  EXPECT_EQ(ViewProjectDepth(0, -3.0f), 0.0f);
  EXPECT_EQ(ViewProjectDepth(0, nan), 0.0f);
  EXPECT_NEAR(ViewProjectDepth(0, 1.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(ViewProjectDepth(0, 100.0f), 1.0f, 1e-6f);
}

// Row 0 has axis (3, 0, 4) of length 5 and becomes (0.6, 0, 0.8) with its w of 7 kept. Row 1 has
// zero length and must stay zero, since dividing by that length would give NaN. Row 3 is the
// translation and is not scaled.
TEST_F(LightViewTest, NormalizeAxesKeepsTranslationWAndZeroRows) {
  qvr1::testing::TestImage().Float(qvr1::core::kImageZeroAddress, 0.0f).Float(qvr1::core::kImageOneAddress, 1.0f);
  GuestLocal<Matrix44> m;
  *m = {{3, 0, 4, 7, 0, 0, 0, 9, 0, 2, 0, 1, 5, 6, 7, 8}};
  MatrixNormalizeAxes(m.address());
  const float expected[16] = {0.6f, 0, 0.8f, 7, 0, 0, 0, 9, 0, 1, 0, 1, 5, 6, 7, 8};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m->m[i], expected[i], 1e-7f) << "element " << i;
  *gMatrixCurrent = {{0, 2, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}};
  // Address 0 normalises the current matrix in place.
  MatrixNormalizeAxes(0);
  EXPECT_EQ(Element(*gMatrixCurrent, 0, 1), 1.0f);
}

// The six cull planes of the work block as doubles.
std::array<std::array<double, 4>, 6> Planes(uint32_t work) {
  std::array<std::array<double, 4>, 6> planes{};
  for (int i = 0; i < 6; ++i) {
    const CullPlane& p = SystemWorkAt(work).cull_planes[i];
    planes[i] = {p.a, p.b, p.c, p.d};
  }
  return planes;
}
// Evaluates the plane equation at a point: negative is inside, positive outside. The value is a
// true distance only if the normal has unit length.
double Side(const std::array<double, 4>& p, double x, double y, double z) {
  return p[0] * x + p[1] * y + p[2] * z + p[3];
}

// Reserves guest memory for the six planes and nothing else of a work block. The address from
// work() is good only for code that stays within cull_planes, because the other fields would fall
// outside the record.
class FrustumTest : public LightViewTest {
 protected:
  void SetUp() override {
    LightViewTest::SetUp();
    planes_.emplace();
  }
  void TearDown() override {
    planes_.reset();
    LightViewTest::TearDown();
  }
  // A work block address whose cull planes lie on the planes record.
  uint32_t work() const { return planes_->address() - static_cast<uint32_t>(offsetof(SystemWork, cull_planes)); }
  std::optional<GuestLocal<uint8_t[6 * 32]>> planes_;
};

// The window is given at near distance 1 and grows with depth, so at far distance 100 its half
// sizes of 1 and 0.5 become 100 and 50. These corner points must lie on the side planes.
TEST_F(FrustumTest, CentredWindowPlanesFaceOutAndCullSpheres) {
  ViewFrustumPlanesBuild(work(), -1.0f, 1.0f, -0.5f, 0.5f, 1.0f, 100.0f);
  const auto planes = Planes(work());
  for (int i = 0; i < 6; ++i) EXPECT_LT(Side(planes[i], 0, 0, -50), 0) << "plane " << i << " has the inside negative";
  EXPECT_GT(Side(planes[0], 0, 0, -0.5), 0) << "in front of the near plane";
  EXPECT_GT(Side(planes[1], 0, 0, -101), 0);
  EXPECT_NEAR(Side(planes[2], -100, 0, -100), 0, 1e-3) << "far corners at u x far / near";
  EXPECT_NEAR(Side(planes[3], 100, 0, -100), 0, 1e-3);
  EXPECT_NEAR(Side(planes[5], 0, 50, -100), 0, 1e-3);
  EXPECT_NEAR(Side(planes[2], 0, 0, 0), 0, 1e-6) << "centred side planes pass through the eye";

  struct Case {
    float x, y, z, radius;
    int32_t culled;
  };
  // The last case straddles a side plane: at z = -50 that plane is at x = -50, and a centre at x =
  // -51 is 1 / sqrt(2), about 0.71, outside it. That is less than the radius of 1, so the sphere
  // is kept.
  const Case cases[] = {{0, 0, -50, 1, 0}, {200, 0, -50, 1, 1}, {0, 0, 5, 1, 1}, {-51, 0, -50, 1, 0}};
  for (const Case& c : cases) {
    GuestLocal<Vec4> centre;
    *centre = {c.x, c.y, c.z, 0.0f};
    EXPECT_EQ(ModelSphereCulled(work(), centre.address(), c.radius), c.culled) << c.x << "," << c.z;
  }
}

// The far window keeps the near window's sideways offset of 2 instead of scaling it with depth.
// Plane 2 therefore runs through x = 1 at z = -1 and x = -8 at z = -10, and meets z = 0 at x = 2,
// about 1.41 from the eye.
TEST_F(FrustumTest, OffCentreWindowMovesTheSymmetricFrustumSideways) {
  ViewFrustumPlanesBuild(work(), 1.0f, 3.0f, -0.5f, 0.5f, 1.0f, 10.0f);
  const auto planes = Planes(work());
  // The far window is the centred one (half width 1 x far) moved by cx = 2: x from -8 to 12.
  EXPECT_NEAR(Side(planes[2], -8, 0, -10), 0, 1e-4);
  EXPECT_NEAR(Side(planes[3], 12, 0, -10), 0, 1e-4);
  EXPECT_NEAR(Side(planes[2], 1, 0, -1), 0, 1e-5) << "the near window is kept";
  EXPECT_GT(std::fabs(Side(planes[2], 0, 0, 0)), 0.5) << "the side planes miss the eye";
  EXPECT_LT(Side(planes[3], 2, 0, -5), 0);
}

TEST_F(FrustumTest, SphereTestOrderThresholdAndDegeneratePlane) {
  CullPlane* planes = SystemWorkAt(work()).cull_planes;
  // Zeroed planes have no normal to divide by. The first check relies on them not culling a sphere
  // of radius 3, so that plane 0 alone decides.
  std::fill_n(planes, kCullPlaneCount, CullPlane{});
  planes[0].a = 2.0;  // plane 0: 2x - 4 = 0, distance x - 2; planes 1-5 degenerate
  planes[0].d = -4.0;
  GuestLocal<Vec4> centre;
  *centre = {5.0f, 0.0f, 0.0f, 0.0f};
  // Plane 0 gives (2 x 5 - 4) / 2 = 3. Without the division by the normal's length the value would
  // be 6 and this sphere would be culled.
  EXPECT_EQ(ModelSphereCulled(work(), centre.address(), 3.0f), 0) << "touching is not culled";
  EXPECT_EQ(ModelSphereCulled(work(), centre.address(), 2.5f), 1);
  EXPECT_EQ(ModelSphereCulled(work(), centre.address(), -0.5f), 1) << "a degenerate plane gives the fixed distance";
  *centre = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f};
  // Comparisons with NaN are false, so a sphere with an unknown centre is drawn rather than
  // dropped.
  EXPECT_EQ(ModelSphereCulled(work(), centre.address(), 1.0f), 0);
}

// Modes 0, 1, 5 and 7 pass the input through, 2 takes the global colour, 3 multiplies the two and
// 4 gives white. The global blue of 2.0 makes the mode 3 product 1.2, which shows that results are
// not clamped to 1.
TEST_F(LightViewTest, ColourModeSelectsTheShaderColour) {
  DrawSetGlobalColor(0.5f, 0.25f, 2.0f, 1.0f);
  const uint32_t in = Vec(0.2f, 0.4f, 0.6f, 0.8f);
  GuestLocal<RenderStateBlock> block;
  GuestLocal<Vec4> out;
  struct Case {
    uint32_t mode;
    Vec4 expected;
  };
  const Case cases[] = {{0, {0.2f, 0.4f, 0.6f, 0.8f}},  {1, {0.2f, 0.4f, 0.6f, 0.8f}},
                        {2, {0.5f, 0.25f, 2.0f, 1.0f}}, {3, {0.2f * 0.5f, 0.4f * 0.25f, 0.6f * 2.0f, 0.8f}},
                        {4, {1.0f, 1.0f, 1.0f, 1.0f}},  {5, {0.2f, 0.4f, 0.6f, 0.8f}},
                        {7, {0.2f, 0.4f, 0.6f, 0.8f}}};
  for (const Case& c : cases) {
    // The mode occupies bits 8 to 10, which 0xF8FF leaves clear while setting the other low bits;
    // mode 2 gives 0xFAFF. A selector that failed to mask out the neighbouring bits would pick the
    // wrong mode.
    block->flags = (c.mode << 8) | 0xF8FF;
    *out = {-1.0f, -1.0f, -1.0f, -1.0f};
    DrawColorSelect(out.address(), block.address(), in);
    EXPECT_EQ(std::memcmp(out.get(), &c.expected, sizeof(Vec4)), 0) << "mode " << c.mode;
  }
}

}  // namespace
