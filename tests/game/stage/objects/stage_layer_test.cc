// The stage layer over the render core's recording renderer: the fade of the
// light's glare, the glow and flare element quads that reach the device, the
// flare request the batches carry, and the update's screen position and view
// alignment.
#include "game/stage/objects/stage_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/render/batch_fixture.h"

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;
namespace gpu = sdk::gpu;

// The intensity a single draw adds or takes away; a light that is both behind and off the screen
// loses it twice.
constexpr float kStep = 0.25f;
constexpr float kVertical = 0.5f;
constexpr float kGlowLow = -8.0f;
constexpr float kGlowHigh = 8.0f;
// Half the edge of an element whose factor is 1.0; an element of factor f is 2 x f x 4.0 wide, so
// 16.0 for f = 2.0.
constexpr float kElementSize = 4.0f;
constexpr float kSpacing = 0.5f;
constexpr float kElementAlpha = 0.5f;  // also element 3's factor
// Indexed by element number minus one. A factor sets both the element's size and how far it lies
// from the light, so changing kElementAlpha also moves and resizes element 3.
constexpr float kFactors[] = {1.0f, 2.0f, kElementAlpha, 0.25f};
// The display extent bounds the on-screen test of the fade, whereas positions and the flare
// request are worked out with the frame size.
constexpr float kExtentX = 1280.0f;
constexpr float kExtentY = 720.0f;

class StageLayerTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    EffectTaskInit();
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kOne, 1.0f},
             {st::kHalf, 0.5f},
             {st::kLayerForwardDistance, 5.0f},
             {st::kLayerIntensityStep, kStep},
             {st::kLayerFlareSpacing, kSpacing},
             {st::kLayerGlowLow, kGlowLow},
             {st::kLayerGlowHigh, kGlowHigh},
             {st::kLayerGlowTurn, 0.0f},
             {st::kLayerGlowAlpha, 1.0f},
             {st::kLayerVerticalScale, kVertical},
             {st::kLayerElementSize, kElementSize},
             {st::kLayerElementTurn, 0.0f},
             {st::kLayerElementAlpha, kElementAlpha},
             {st::kLayerElementFactor1, kFactors[0]},
             {st::kLayerElementFactor2, kFactors[1]},
             {st::kLayerElementFactor4, kFactors[3]},
             {st::kLayerColourStrong, 1.0f},
         }) {
      rex::Store<float>(address, value);
    }
    // Entries 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix.
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    *gFrameDisplayWidth = kExtentX;
    *gFrameDisplayHeight = kExtentY;
    *gScreenWidthCurrent = static_cast<int32_t>(kFrameWidth);
    *gScreenHeightCurrent = static_cast<int32_t>(kFrameHeight);
    // This block lives only until SetUp returns; the tests reach the layer's state through the
    // record's work area instead.
    rex::GuestLocal<StageLayerWork> block;
    block->intensity = 0.5f;
    StageLayerSpawn(block.address());
    // The task just spawned is the last one linked before the list's tail.
    record_ = gEffectTaskList->tail.prev;
  }

  StageLayerWork& Work() { return *rex::GuestPtr<StageLayerWork>(EffectWorkArea(record_)); }
  // Writes the values the update would otherwise provide, so a draw can be tested without the view
  // matrices. The depth is left as it was; tests that check it set it themselves.
  void Place(float x, float y, float alignment, float intensity) {
    Work().screen_x = x;
    Work().screen_y = y;
    Work().alignment = alignment;
    Work().intensity = intensity;
  }

  uint32_t record_ = 0;
};

TEST_F(StageLayerTest, TheSpawnMakesOnePassFourRecordWithTheBlock) {
  const EffectTask& record = *rex::GuestPtr<EffectTask>(record_);
  EXPECT_EQ(gEffectTaskList->live_count, 1);
  EXPECT_EQ(record.priority, kStageLayerPriority);
  EXPECT_EQ(record.flags & kEffectPassMask, 4u);
  EXPECT_EQ(record.parameter, 0u);
  EXPECT_EQ(Work().intensity, 0.5f);
}

TEST_F(StageLayerTest, TheGlareFadesByItsStepWithTheLightsVisibility) {
  struct Case {
    const char* name;
    float x, y, alignment, start, expected;
  };
  // The limits are inclusive: an alignment of exactly 0.0 counts as in front, and a light at
  // exactly 1280 by 720 counts as on the screen.
  const Case cases[] = {
      {"on the screen, in front", 100.0f, 50.0f, 0.0f, 0.5f, 0.5f + kStep},
      {"in front, up to 1.0", 100.0f, 50.0f, 1.0f, 0.9f, 1.0f},
      {"right of the screen", kExtentX + 1.0f, 50.0f, 1.0f, 0.5f, 0.5f - kStep},
      {"above the screen", 100.0f, -1.0f, 1.0f, 0.5f, 0.5f - kStep},
      {"on the screen's edge", kExtentX, kExtentY, 1.0f, 0.5f, 0.5f + kStep},
      {"behind, on the screen", 100.0f, 50.0f, -0.5f, 0.5f, 0.5f},
      {"behind and off the screen", -1.0f, 50.0f, -0.5f, 0.75f, 0.75f - 2.0f * kStep},
      {"down to 0.0", -1.0f, 50.0f, -0.5f, 0.25f, 0.0f},
  };
  for (const Case& c : cases) {
    // The draw writes the new intensity back to the work area, so each case has to set its own
    // start value.
    Place(c.x, c.y, c.alignment, c.start);
    StageLayerDraw(record_);
    EXPECT_EQ(static_cast<float>(Work().intensity), c.expected) << c.name;
  }
}

TEST_F(StageLayerTest, AVisibleGlareDrawsTheGlowAndFourElementsUnderTheFlareRequest) {
  // The draw resolves the scene's depth into this target's texture, so the target needs a real
  // texture behind it here.
  RenderTextureNew(renderer_ + offsetof(Renderer, current_depth_target));
  rex::GuestPtr<RenderTexture>(render().current_depth_target.object)->texture =
      gpu::GpuCreateTexture(64, 64, 1, 1, 0, gpu::kFormatArgb8, 0, 3);
  Place(100.0f, 50.0f, 0.0f, 0.5f);
  Work().depth = 0.25f;
  // Drop the commands left by the setup; otherwise the first command taken below might not belong
  // to the draw.
  gpu::GpuClearFrameCommands(device_);
  StageLayerDraw(record_);

  // The raw commands are taken, not just the batches, because the resolve has to be seen in its
  // place ahead of the draws.
  const std::vector<gpu::GpuCommand> commands = gpu::GpuTakeFrameCommands(device_);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front().kind, gpu::GpuCommand::Kind::kResolve);  // the scene's depth, before any draw
  const std::vector<DrawnBatch> batches = DrawnBatches(commands);
  ASSERT_EQ(batches.size(), 5u);  // the glow, then one batch per element (each texture switch flushes)
  // Averages the corners with a fixed divisor of 4, so it holds only for a batch of four vertices;
  // the loop asserts that before calling it.
  const auto centre = [](const DrawnBatch& batch) {
    float x = 0.0f;
    float y = 0.0f;
    for (const DrawnVertex& v : batch.vertices) {
      x += v.x / 4.0f;
      y += v.y / 4.0f;
    }
    return std::pair{x, y};
  };
  ASSERT_EQ(batches[0].vertices.size(), 4u);
  // The vertical scale acts on the light's position but not on the quad's size: the centre is at
  // 50 x 0.5 = 25, so the lower edge is at 8 + 25 = 33, and the left edge is at -8 + 100 = 92.
  EXPECT_EQ(batches[0].vertices[0].x, kGlowLow + 100.0f);
  EXPECT_EQ(batches[0].vertices[3].y, kGlowHigh + 50.0f * kVertical);
  EXPECT_EQ(batches[0].vertices[1].u, 1.0f);
  EXPECT_EQ(batches[0].vertices[2].v, 1.0f);
  // Element k lies k / f of the way (times the spacing) from the light towards the screen centre.
  const float gx = kSpacing * (kFrameWidth * 0.5f - 100.0f);
  const float gy = kSpacing * (kFrameHeight * 0.5f - 50.0f);
  // Batch 0 is the glow, so element k is batch k while its factor is entry k - 1. The factors make
  // k / f equal 1, 1, 6 and 16: elements 1 and 2 share a centre and differ only in size.
  for (int k = 1; k <= 4; ++k) {
    const DrawnBatch& element = batches[static_cast<size_t>(k)];
    const float f = kFactors[k - 1];
    ASSERT_EQ(element.vertices.size(), 4u) << k;
    const auto [x, y] = centre(element);
    EXPECT_FLOAT_EQ(x, 100.0f + static_cast<float>(k) / f * gx) << k;
    EXPECT_FLOAT_EQ(y, (50.0f + static_cast<float>(k) * gy / f) * kVertical) << k;
    EXPECT_FLOAT_EQ(element.vertices[3].x - element.vertices[0].x, 2.0f * f * kElementSize) << k;
  }
  // The batches went out with the request; it is cleared when the draw returns.
  EXPECT_EQ(PixelConstant(16), (std::array<float, 4>{100.0f / kFrameWidth, 50.0f / kFrameHeight, 0.25f, 0.0f}));
  const SystemWork& work = SystemWorkAt(work_);
  EXPECT_EQ(work.switches.aux_texture_switch, 0);
  EXPECT_EQ(static_cast<float>(work.front.aux_constant.x), 0.0f);
  EXPECT_EQ(static_cast<float>(work.front.aux_constant.z), 0.0f);
  // The call returns the old flag while storing the new one, so this check also leaves the flag at
  // 0.
  EXPECT_EQ(DrawSwapStateFlag(0, 0), 0u);  // the draw leaves the state switch off
  // The reference made for this test is given up before the pointer is blanked; the other way
  // round, the control block could no longer be reached.
  StdSharedRelease(render().current_depth_target.control);
  render().current_depth_target = SharedRef{};
}

// The light is off the screen with an intensity of 0.0, which cannot sink further, so no quad is
// drawn. The word 7 and the flag 1 are planted beforehand to show that this path leaves the render
// state alone.
TEST_F(StageLayerTest, AFadedOutGlareDrawsNothingButStillSetsAndClearsTheRequest) {
  Place(-1.0f, 50.0f, 1.0f, 0.0f);
  gRenderStateParams->word = 7;
  DrawSwapStateFlag(0, 1);
  StageLayerDraw(record_);
  EXPECT_TRUE(TakeDrawnBatches().empty());
  EXPECT_EQ(gRenderStateParams->word, 7u);
  EXPECT_EQ(DrawSwapStateFlag(0, 0), 1u);  // untouched
  EXPECT_EQ(SystemWorkAt(work_).switches.aux_texture_switch, 0);
}

// On the screen but behind, the intensity keeps its 0.5, so quads still go out. The request's
// third value is then 1.0 in place of the 0.25 stored as the light's depth.
TEST_F(StageLayerTest, ALightBehindTheCameraAsksForTheFarDepth) {
  Place(100.0f, 50.0f, -0.5f, 0.5f);  // on the screen: the glare stays and is drawn
  Work().depth = 0.25f;
  StageLayerDraw(record_);
  ASSERT_FALSE(TakeDrawnBatches().empty());
  EXPECT_EQ(PixelConstant(16)[2], 1.0f);
}

TEST_F(StageLayerTest, AHalfTurnOfTheViewAlignmentTurnsTheGlowAboutTheLight) {
  // The turn is scaled by the alignment, here 1.0, so the glow rotates by half a circle about its
  // centre at (100, 25). Corner 0 moves from (-8, -8) to (8, 8) relative to it and lands at (108,
  // 33).
  rex::Store<float>(st::kLayerGlowTurn, std::numbers::pi_v<float>);
  Place(100.0f, 50.0f, 1.0f, 0.5f);
  StageLayerDraw(record_);
  const std::vector<DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_FALSE(batches.empty());
  ASSERT_EQ(batches[0].vertices.size(), 4u);
  // A tolerance is needed because the sine of a float pi is not exactly 0.0.
  EXPECT_NEAR(batches[0].vertices[0].x, kGlowHigh + 100.0f, 1e-4);
  EXPECT_NEAR(batches[0].vertices[0].y, kGlowHigh + 50.0f * kVertical, 1e-4);
}

TEST_F(StageLayerTest, TheUpdateFindsTheLightsScreenPositionDepthAndAlignment) {
  MatrixIdentity(gViewMatrix.address());
  MatrixIdentity(gProjMatrix.address());
  // Scales the projected z by a half, and the depth is its negation: a light at z = -10 gives 5.0
  // and one at z = 10 gives -5.0.
  gProjMatrix->m[10] = 0.5f;
  struct Case {
    float z, alignment, depth;
  };
  // The camera looks down -z; a light behind it (+z) faces away.
  for (const Case c : {Case{-10.0f, 1.0f, 5.0f}, Case{10.0f, -1.0f, -5.0f}}) {
    // The light sits on the view axis, so it projects to the middle of the frame whether it is in
    // front or behind; only the signs of alignment and depth tell the two apart.
    Work().light = Vec4{0.0f, 0.0f, c.z, 1.0f};
    gEffectWork->time_step = -1.0f;  // the update does not look at the effect time
    StageLayerUpdate(record_);
    EXPECT_FLOAT_EQ(Work().alignment, c.alignment) << c.z;
    EXPECT_FLOAT_EQ(Work().screen_x, kFrameWidth * 0.5f) << c.z;
    EXPECT_FLOAT_EQ(Work().screen_y, kFrameHeight * 0.5f) << c.z;
    EXPECT_FLOAT_EQ(Work().depth, c.depth) << c.z;
  }
}

}  // namespace
}  // namespace qvr1::testing
