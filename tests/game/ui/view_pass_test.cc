// The view silhouette pass over a real renderer, the render core's view slot
// and the model code's camera fit: the claim of the off-screen target once per
// reset, the blocks it is given, the fit by each block's first object into the
// target record and the render state it leaves. The words of gViewPassLinks
// hold the test's own functions, which note what the pass reaches through them.
#include "game/ui/view/view_pass.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/model/create/instance_create.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/hier/hier_fit.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/core/math_test_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/host/log_capture.h"

using VpTestScratch = uint8_t[kDrawScratchBytes];
REX_GLOBAL(VpTestScratch, gVpTestScratch);

namespace {
std::vector<std::string>& LinkCalls() {
  static std::vector<std::string> calls;
  return calls;
}
}  // namespace

void VpTestLightSetMakeDefault(uint32_t /*light*/) { LinkCalls().push_back("LightSetMakeDefault"); }
void VpTestLightSetApply(uint32_t /*light*/, float /*a*/, float /*b*/) { LinkCalls().push_back("LightSetApply"); }
void VpTestLightSetApplyB(uint32_t /*light*/, float /*a*/, float /*b*/) { LinkCalls().push_back("LightSetApplyB"); }
void VpTestViewTextureMatrix(uint32_t /*destination*/, uint32_t /*view*/) {
  LinkCalls().push_back("ViewTextureMatrix");
}
void VpTestHierDrawD(uint32_t /*object*/) { LinkCalls().push_back("HierDrawD"); }
REX_FUNC(VpTestLightSetMakeDefault);
REX_FUNC(VpTestLightSetApply);
REX_FUNC(VpTestLightSetApplyB);
REX_FUNC(VpTestViewTextureMatrix);
REX_FUNC(VpTestHierDrawD);

namespace {

using qvr1::testing::GuestFile;
using qvr1::testing::MeshPlan;
using qvr1::testing::NodePlan;
using Box = std::array<float, 4>;  // min x, min y, max x, max y

class ViewPassTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    qvr1::testing::SetUpMathImage();  // the fit's vector operations read the image's constants
    DrawInit(gVpTestScratch.address(), 0);
    PoolCreate(0x10000);
    HierDrawDataInit();
    HierFitDataInit();
    loader_.emplace();
    file_.emplace(0x4000);
    point_ = Block(sizeof(Vec4));
    *rex::GuestPtr<Vec4>(point_) = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    auto& links = gViewPassLinks->slots;
    links[kLinkLightSetMakeDefault] = rex::GuestAddressOfFunction<&VpTestLightSetMakeDefault>();
    links[kLinkLightSetApply] = rex::GuestAddressOfFunction<&VpTestLightSetApply>();
    links[kLinkLightSetApplyB] = rex::GuestAddressOfFunction<&VpTestLightSetApplyB>();
    links[kLinkViewTextureMatrix] = rex::GuestAddressOfFunction<&VpTestViewTextureMatrix>();
    links[kLinkHierDrawD] = rex::GuestAddressOfFunction<&VpTestHierDrawD>();
  }
  void TearDown() override {
    *gViewPassLinks = ViewPassLinkTable{};
    file_.reset();
    loader_.reset();
    sdk::crt::free(gPoolState->buffer);
    BatchTest::TearDown();
  }

  uint32_t Block(uint32_t size) { return DrawScratchAlloc(static_cast<int32_t>(size)); }
  // An array of block pointers in the draw scratch.
  uint32_t Array(const std::vector<uint32_t>& blocks) {
    const uint32_t array = Block(static_cast<uint32_t>(4 * blocks.size()));
    for (size_t i = 0; i < blocks.size(); ++i) rex::Store<uint32_t>(array + 4 * static_cast<uint32_t>(i), blocks[i]);
    return array;
  }
  // What one pass reached through the link words.
  static std::vector<std::string> Pass(uint32_t array, int32_t count) {
    LinkCalls().clear();
    ViewRender3D(array, count);
    return LinkCalls();
  }
  // A block of a bare node tree (an invalid one: its fit and drawing are refused, logged).
  uint32_t TreeBlock() { return ViewParamBlockCreateA(point_, point_); }
  RegionRecord& Target() { return SystemWorkAt(work_).region; }

  std::optional<qvr1::testing::LoaderPools> loader_;
  std::optional<GuestFile> file_;
  uint32_t point_ = 0;
};

TEST_F(ViewPassTest, ABlockRecordsThePlacementAndItsObjectOrIsNotMadeWithoutOne) {
  EXPECT_EQ(ViewParamBlockCreate(0, point_), 0u);
  const uint32_t b = ViewParamBlockCreateB(0x1234, point_);
  ASSERT_NE(b, 0u);
  const ViewBlock& block = *rex::GuestPtr<ViewBlock>(b);
  EXPECT_EQ(block.object_b, 0x1234u);
  EXPECT_EQ(block.object_a, 0u);
  EXPECT_EQ(block.object_c, 0u);
  EXPECT_EQ(block.fit_point.y, 2.0f);
  EXPECT_EQ(block.shade.w, 1.0f);
  EXPECT_EQ(block.placement.m[0], 1.0f) << "the current matrix (identity)";
}

TEST_F(ViewPassTest, TheTargetTakesOnePassBetweenResets) {
  qvr1::testing::LogCapture log;
  const uint32_t array = Array({TreeBlock()});
  ViewTargetReset();
  const std::vector<std::string> first = Pass(array, 1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), "LightSetMakeDefault");
  EXPECT_EQ(Target().slot_count, 1) << "the view slot is claimed";
  EXPECT_TRUE(Pass(array, 1).empty()) << "claimed already: nothing else";
  EXPECT_EQ(Target().slot_count, 1);
  ViewTargetReset();
  EXPECT_EQ(Target().slot_count, 0) << "the reset frees the view slot";
  EXPECT_EQ(Pass(array, 1), first);
  EXPECT_EQ(static_cast<float>(*gFitLeafRadius), 0.0f) << "cleared after the fit";
  const SystemWork& work = *rex::GuestPtr<SystemWork>(work_);
  EXPECT_EQ(work.switches.view_pass_active, 0);
  EXPECT_EQ(DrawSwapStateFlag(0, 0), 0u);
}

TEST_F(ViewPassTest, NothingHappensWithoutBlocks) {
  qvr1::testing::LogCapture log;
  DrawSwapStateFlag(0, 7);
  EXPECT_TRUE(Pass(0, 1).empty());
  EXPECT_EQ(DrawSwapStateFlag(0, 0), 7u) << "a null array leaves the state flag alone";
  ViewTargetReset();
  EXPECT_TRUE(Pass(Array({TreeBlock(), 0u}), 2).empty()) << "a null block refuses the pass";
  EXPECT_TRUE(log.ContainsPrefix("the view pass's block 1 of 2 is null"));
  EXPECT_TRUE(Pass(Array({TreeBlock()}), 0).empty());
  EXPECT_TRUE(log.ContainsPrefix("the view pass was given 0 blocks"));
  EXPECT_EQ(Target().slot_count, 0) << "a refused pass claims no slot";
}

TEST_F(ViewPassTest, EachBlockIsFittedByItsFirstObjectAndLaterBlocksWidenTheFit) {
  // Looking along -z, view x is world y and view y is minus world x.
  *rex::GuestPtr<Vec4>(point_) = Vec4{0.0f, 0.0f, -1.0f, 1.0f};
  // An instance whose one node has no sphere: a leaf's radius around the origin.
  const uint32_t instance =
      ModelInstanceCreate(qvr1::testing::WriteModelData(*file_, {{.name = "leaf", .mesh = MeshPlan{}}}), 0, 0);
  // A tree of one sphere of radius 1 at world y = 20.
  MeshPlan sphere;
  sphere.sphere_centre = qvr1::testing::Floats3{0, 0, 0};
  sphere.sphere_radius = 1.0f;
  const uint32_t tree = qvr1::testing::WriteNodeTree(*file_, {{.translation = {0, 20, 0}, .mesh = sphere}});
  const uint32_t far_tree = qvr1::testing::WriteNodeTree(*file_, {{.translation = {0, -50, 0}, .mesh = sphere}});
  // A block without an object neither fits nor changes the continue flag.
  const uint32_t empty = ViewParamBlockCreateA(tree, point_);
  rex::GuestPtr<ViewBlock>(empty)->object_a = 0;
  // The block of the instance also carries a far tree, which it is not fitted by.
  const uint32_t posed = ViewParamBlockCreate(instance, point_);
  rex::GuestPtr<ViewBlock>(posed)->object_a = far_tree;
  // A box a first fit resets and a later one keeps.
  FitView& fit = *rex::GuestPtr<FitView>(rex::GuestAddressOf(&Target().space_matrix));
  fit.box = {-1000.0f, -1000.0f, 1000.0f, 1000.0f};
  ViewTargetReset();
  ViewRender3D(Array({empty, posed, ViewParamBlockCreateA(tree, point_)}), 3);
  EXPECT_EQ((Box{fit.box.min_x, fit.box.min_y, fit.box.max_x, fit.box.max_y}), (Box{-8.0f, -8.0f, 21.0f, 8.0f}))
      << "the leaf radius while fitting is 8; the tree widens the fit";
  EXPECT_EQ(fit.view.m[14], -100.0f) << "the view stands the fit distance behind the first block's origin";
  EXPECT_EQ(fit.virtual_width, 4.0f) << "fitted to the target's virtual size";
  EXPECT_EQ(static_cast<float>(*gFitLeafRadius), 0.0f);
}

}  // namespace
