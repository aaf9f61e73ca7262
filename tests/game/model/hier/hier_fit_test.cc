// The camera fit: the view built from a direction, the box its walkers
// measure in each kind of tree, and the fitted view matrix against one worked
// out by hand; the set's later calls, and the fits of a zero direction and of
// boxes without size.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/model/constants.h"
#include "game/model/create/instance_create.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/hier/hier_fit.h"
#include "game/model/instance/model_instance.h"
#include "game/render/view/render_settings.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

using Box = std::array<float, 4>;  // min x, min y, max x, max y

MeshPlan Sphere(float radius, Floats3 centre = {0, 0, 0}) {
  MeshPlan mesh;
  mesh.sphere_centre = centre;
  mesh.sphere_radius = radius;
  return mesh;
}

class HierFitTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    HierDrawDataInit();
    HierFitDataInit();
    *gFrameWidth = 640.0f;
    *gFrameHeight = 480.0f;
    file_.emplace(0x8000);
    fit_ = file_->Take(sizeof(FitView));
    direction_ = file_->Take(sizeof(Vec4));
    Direction(0.0f, 0.0f, -1.0f);
  }
  void TearDown() override {
    file_.reset();
    ModelTest::TearDown();
  }
  void Direction(float x, float y, float z) { *rex::GuestPtr<Vec4>(direction_) = {x, y, z, 1.0f}; }
  FitView& Fit() { return *rex::GuestPtr<FitView>(fit_); }
  Box BoxNow() { return {Fit().box.min_x, Fit().box.min_y, Fit().box.max_x, Fit().box.max_y}; }
  static std::array<float, 16> Elements(const Matrix44& m) {
    std::array<float, 16> e{};
    for (int i = 0; i < 16; ++i) e[i] = m.m[i];
    return e;
  }

  std::optional<GuestFile> file_;
  uint32_t fit_ = 0;
  uint32_t direction_ = 0;
};

// Looking along -z: view x is world y, view y is minus world x, the eye 100 behind.
constexpr std::array<float, 16> kViewAlongMinusZ = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, -100, 1};

TEST_F(HierFitTest, TheFitScalesTheMeasuredBoxOntoTheScreen) {
  // Spheres of radius 1 at the origin and at world x = 4 (view y = -4); the
  // excluded middle node's sphere is ignored but its child measured.
  std::vector<NodePlan> nodes = {
      {.mesh = Sphere(1.0f)},
      {.parent = 0, .translation = {2, 0, 0}, .flags = kNodeFitExcluded, .mesh = Sphere(50.0f)},
      {.parent = 1, .translation = {2, 0, 0}, .mesh = Sphere(1.0f)},
      {.parent = 0, .translation = {0, 9, 0}, .mesh = MeshPlan{}}};  // no sphere: not measured
  const uint32_t root = WriteNodeTree(*file_, nodes);
  const Matrix44 before = *gMatrixCurrent;
  const int32_t depth = *gMatrixStackDepth;

  HierFitA(fit_, direction_, root, 0);

  EXPECT_EQ(Elements(Fit().view), kViewAlongMinusZ);
  EXPECT_EQ(BoxNow(), (Box{-1, -5, 1, 1}));
  const float sx = 638.0f * (1.0f / 2.0f);
  const float sy = 478.0f * (1.0f / 6.0f);
  // Recentred by (0, -2), then x scaled by sx and y by sy.
  EXPECT_EQ(Elements(Fit().fitted), (std::array<float, 16>{0, -sy, 0, 0, sx, 0, 0, 0, 0, 0, 1, 0, 0, 2 * sy, -100, 1}));
  EXPECT_EQ(Fit().fit_scale_x, 320.0f);
  EXPECT_EQ(Fit().fit_scale_y, 480.0f * (1.0f / 6.0f));
  EXPECT_EQ(Fit().virtual_width, 640.0f);
  EXPECT_EQ(Fit().virtual_height, 480.0f);
  EXPECT_EQ(std::memcmp(&before, &*gMatrixCurrent, sizeof(Matrix44)), 0);
  EXPECT_EQ(*gMatrixStackDepth, depth);

  // A later call of the set keeps the view (its direction is ignored) and widens the box.
  Direction(1.0f, 0.0f, 0.0f);
  HierFitA(fit_, direction_, WriteNodeTree(*file_, {{.translation = {0, 10, 0}, .mesh = Sphere(1.0f)}}), 1);
  EXPECT_EQ(Elements(Fit().view), kViewAlongMinusZ);
  EXPECT_EQ(BoxNow(), (Box{-1, -5, 11, 1}));
}

TEST_F(HierFitTest, TheViewStandsBehindTheTargetAlongAnyDirection) {
  // The target is the current matrix's origin; the axes are d x u and d x (d x u).
  MatrixTranslateXYZ(0.0f, 0.0f, 5.0f);
  Direction(0.0f, -2.0f, 0.0f);  // d = (0, 1, 0); u = x; s = (0, 0, -1); t = (-1, 0, 0)
  FitViewFromDirection(rex::GuestAddressOf(&Fit().view), direction_);
  EXPECT_EQ(Elements(Fit().view), (std::array<float, 16>{0, -1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 5, 0, -100, 1}));
}

TEST_F(HierFitTest, PosedWalksMeasureNodesWithoutSpheresByTheirDefaultRadius) {
  *gFitInnerRadius = 2.0f;
  *gFitLeafRadius = 0.5f;
  // A root with a sphere of radius 0 and a child 3 up (view x = 3) without one.
  const std::vector<NodePlan> nodes = {{.name = "root", .mesh = Sphere(0.0f)},
                                       {.name = "child", .parent = 0, .translation = {0, 3, 0}, .mesh = MeshPlan{}}};
  const uint32_t plain = ModelInstanceCreate(WriteModelData(*file_, nodes), 0, 0);
  GuestFile model_file(0x4000);
  const uint32_t file =
      WriteModelFile(model_file, nodes, {{.alternatives = {nodes[0]}}, {.parent = 0, .alternatives = {nodes[1]}}}, 1);
  const uint32_t switched = ModelInstanceFromFile(SwitchSelectionCreate(file, 0), 0, 0);
  struct Case {
    const char* what;
    uint32_t instance;
    Box box;
  };
  const Case cases[] = {
      // The sphere of radius 0 is a point; the child a leaf's radius around its position.
      {"node tree", plain, {0.0f, -0.5f, 3.5f, 0.5f}},
      // A sphere needs a radius: the root (with a child) takes the inner radius.
      {"switch tree", switched, {-2.0f, -2.0f, 3.5f, 2.0f}},
  };
  for (const Case& c : cases) {
    HierFitC(fit_, direction_, c.instance, 0);
    EXPECT_EQ(BoxNow(), c.box) << c.what;
  }
  // The rest walker of the same switch tree skips the child without a sphere.
  HierFitB(fit_, direction_, InstanceAt(switched).selection, 0);
  EXPECT_EQ(BoxNow(), (Box{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(HierFitTest, DegenerateDirectionsAndBoxesGiveADefinedFit) {
  // A zero direction looks along -z, as (0, 0, -1) does.
  Direction(0.0f, 0.0f, 0.0f);
  LogCapture log;
  HierFitA(fit_, direction_, WriteNodeTree(*file_, {{.mesh = Sphere(0.0f)}}), 0);
  EXPECT_EQ(Elements(Fit().view), kViewAlongMinusZ);
  EXPECT_TRUE(log.ContainsPrefix("camera fit: the direction"));
  // A box of one point: recentred and unscaled; its fit scales are infinite.
  EXPECT_EQ(Elements(Fit().fitted), kViewAlongMinusZ);
  EXPECT_EQ(Fit().fit_scale_x, std::numeric_limits<float>::infinity());
  EXPECT_EQ(Fit().fit_scale_y, std::numeric_limits<float>::infinity());
  // A set without a measured mesh keeps its empty box and the view unscaled.
  HierFitA(fit_, direction_, WriteNodeTree(*file_, {{.mesh = MeshPlan{}}}), 0);
  EXPECT_EQ(BoxNow(), (Box{model::kFitBoundsInitMin, model::kFitBoundsInitMin, model::kFitBoundsInitMax,
                           model::kFitBoundsInitMax}));
  EXPECT_EQ(Elements(Fit().fitted), kViewAlongMinusZ);
  EXPECT_EQ(Fit().fit_scale_x, 0.0f) << "the width of the empty box is -infinity";
}

}  // namespace
}  // namespace qvr1::testing
