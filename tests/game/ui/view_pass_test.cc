// The view silhouette pass over a real renderer: the claim of the off-screen
// target once per reset, the blocks it is given, the fit by each block's first
// object and the render state it leaves. The model and view code it links to
// are test functions here, heard as steps.
#include "game/ui/view/view_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/step_recorder.h"

using VpTestScratch = uint8_t[kDrawScratchBytes];
REX_GLOBAL(VpTestScratch, gVpTestScratch);
REX_GLOBAL(rex::be<float>, gVpTestFitParam);

namespace {

// The claim counter follows the target record (its 337th word).
constexpr uint32_t kClaimCounter = 336;

}  // namespace

int32_t VpTestClaim(uint32_t target) {
  const int32_t old = rex::Load<int32_t>(target + kClaimCounter);
  if (old >= 1) return -1;
  rex::Store<int32_t>(target + kClaimCounter, old + 1);
  return old;
}
void VpTestRelease(uint32_t target) { rex::Store<int32_t>(target + kClaimCounter, 0); }
void VpTestFit(uint32_t, uint32_t, uint32_t, uint32_t) {
  EXPECT_EQ(static_cast<float>(*gVpTestFitParam), 8.0f) << "the fit parameter is set while fitting";
}
REX_FUNC(VpTestClaim);
REX_FUNC(VpTestRelease);
REX_FUNC(VpTestFit);

namespace {

using qvr1::testing::StepRecorder;

class ViewPassTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    DrawInit(gVpTestScratch.address(), 0);
    using rex::Operation;
    rex::WriteOperationSlots(gViewPassLinks->slots,
                             {Operation<&VpTestClaim>(kLinkViewTargetClaim),
                              Operation<&VpTestRelease>(kLinkViewTargetRelease),
                              Operation<&VpTestFit>(kLinkViewFitModelA), Operation<&VpTestFit>(kLinkViewFitModelC),
                              {kLinkViewFitParam, gVpTestFitParam.address()}});
    point_ = Block(sizeof(Vec4));
    *rex::GuestPtr<Vec4>(point_) = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  }

  uint32_t Block(uint32_t size) { return DrawScratchAlloc(static_cast<int32_t>(size)); }
  // An array of block pointers in the draw scratch.
  uint32_t Array(const std::vector<uint32_t>& blocks) {
    const uint32_t array = Block(static_cast<uint32_t>(4 * blocks.size()));
    for (size_t i = 0; i < blocks.size(); ++i) rex::Store<uint32_t>(array + 4 * static_cast<uint32_t>(i), blocks[i]);
    return array;
  }
  std::vector<std::string> Pass(uint32_t array, int32_t count) {
    StepRecorder recorder;
    StepWatchScope watch(recorder);
    ViewRender3D(array, count);
    return recorder.Names();
  }
  // A block of a bare node tree (an invalid one: its drawing is refused, logged).
  uint32_t TreeBlock() { return ViewParamBlockCreateA(point_, point_); }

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
  EXPECT_EQ(first.front(), "ViewTargetClaim");
  EXPECT_NE(std::find(first.begin(), first.end(), "ViewFitModelA"), first.end());
  EXPECT_EQ(Pass(array, 1), std::vector<std::string>{"ViewTargetClaim"}) << "claimed already: nothing else";
  ViewTargetReset();
  EXPECT_EQ(Pass(array, 1), first);
  EXPECT_EQ(static_cast<float>(*gVpTestFitParam), 0.0f) << "cleared after the fit";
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
}

TEST_F(ViewPassTest, EachBlockIsFittedByItsFirstObjectAndLaterBlocksWidenTheFit) {
  // A block without an object neither fits nor changes the continue flag.
  const uint32_t empty = ViewParamBlockCreateA(point_, point_);
  rex::GuestPtr<ViewBlock>(empty)->object_a = 0;
  std::vector<uint32_t> continues;
  StepRecorder recorder;
  recorder.otherwise = [&recorder, &continues](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
    if (recorder.heard.back().name == "ViewFitModelA") continues.push_back(std::get<uint32_t>(arguments[3]));
    return std::nullopt;
  };
  ViewTargetReset();
  {
    StepWatchScope watch(recorder);
    ViewRender3D(Array({empty, TreeBlock(), TreeBlock()}), 3);
  }
  EXPECT_EQ(continues, (std::vector<uint32_t>{0u, 1u}));
}

}  // namespace
