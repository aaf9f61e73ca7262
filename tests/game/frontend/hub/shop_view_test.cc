// Sub-screen E's frame tasks on the model drawing tests' recording renderer:
// the view set-up empties the draw list, applies the hub's light set, places
// the camera and lights the first of four slots; a draw pass fades the screen
// (a depth clear), places the camera again and draws and empties the list; the
// panel's bob keeps its phase within a full turn and moves the panel matrix;
// the motion task loops, holds on the last frame, and stays at 0 without
// frames, posing the model at its frame; both model draws stand on the panel
// matrix and leave the model queue empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/light_set.h"
#include "game/render/view/part_queues.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_frustum.h"
#include "game/render/view/view_setup.h"
#include "game/ui/hub_views.h"
#include "rex/cpu/registration.h"
#include "tests/game/frontend/hub/shop_fixture.h"
#include "tests/game/frontend/resource_set/resource_set_draw_models.h"
#include "tests/game/model/draw/draw_fixture.h"

namespace {

// The depths the renderer was asked to clear to: a screen fade clears the depth.
std::vector<float> g_depth_clears;

}  // namespace

void ShopViewTestClearDepth(uint32_t /*renderer*/, float depth) { g_depth_clears.push_back(depth); }
REX_FUNC(ShopViewTestClearDepth);

namespace {

using qvr1::testing::Floats16;

constexpr int kNodes = 2;
constexpr int32_t kMotionFrames = 11;

class ShopViewTest : public qvr1::testing::ShopDrawFixture<qvr1::testing::ModelDrawTest> {
 protected:
  void SetUp() override {
    ShopDrawFixture::SetUp();
    // The model draws queue their items in the scratch area beside the positioned requests.
    *gDrawScratch = {scratch_.address(), scratch_.address() + kDrawScratchBytes, scratch_.address(),
                     scratch_.address() + kDrawScratchBytes};
    MatrixStackInit();
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    HierDrawDataInit();
    rex::Store(render().table + kRenderSlotClearDepthStencil * 4,
               rex::GuestAddressOfFunction<&ShopViewTestClearDepth>());
    g_depth_clears.clear();
    ASSERT_TRUE(qvr1::testing::MakeFrontSetModel(files_.emplace_back(0x4000), model_, geometry(), package_.address(),
                                                 kNodes, kMotionFrames, 0));
    ModelSetMotion(model_.model, 0, 0x10000);
  }
  void TearDown() override {
    files_.clear();
    ShopDrawFixture::TearDown();
  }
  template <typename Work>
  static Work& WorkOf(uint32_t task) {
    return *rex::GuestPtr<Work>(task + kSpriteTaskWorkOffset);
  }
  // The model queue's first queue holds nothing.
  static bool QueueEmpty() { return gPartQueues->queue[0].count == 0; }

  qvr1::testing::GuestRegion scratch_{kDrawScratchBytes};
  qvr1::testing::GuestRegion package_{64};
  std::deque<qvr1::testing::GuestFile> files_;
  FrontSetModelSlot model_{};
};

TEST_F(ShopViewTest, TheViewSetUpEmptiesTheListAndAPassDrawsIt) {
  // The projection the hub's light set makes, told apart from the one in force before.
  gScreenState->width_int = 1280;
  gScreenState->height_int = 720;
  *gFrameWidth = 1280.0f;
  ViewParamsMakeDefault(gHubViewParamsA.address());
  gHubViewParamsA->projection_scale = 2.0f;
  gHubViewParamsA->extent_x = 640.0f;
  gHubViewParamsA->extent_y = 360.0f;
  gHubViewParamsA->near_distance = 1.0f;
  qvr1::testing::GuestRegion hub_light{96};
  std::copy_n(rex::GuestPtr<uint8_t>(gHubViewParamsA.address()), 64, rex::GuestPtr<uint8_t>(hub_light.address()));
  LightSetApply(hub_light.address(), 0.0f, 0.0f);
  const Floats16 hub_projection = qvr1::testing::MatrixAt(gPlatformProjMatrix.address());
  qvr1::testing::StoreMatrix(gPlatformProjMatrix.address(), Floats16{});
  *gViewMatrix = *gMatrixIdentity;

  const uint32_t task = Task();
  gDrawList->count = 3;
  ScreenEViewSetup(task);
  EXPECT_EQ(gDrawList->count, 0);
  EXPECT_EQ(qvr1::testing::MatrixAt(gPlatformProjMatrix.address()), hub_projection);
  EXPECT_FLOAT_EQ(gViewMatrix->m[14], shop::kViewDistance) << "the camera stands back by the view distance";
  EXPECT_EQ(gDrawContext->light_mode, 1);
  const LightEnableBytes& enabled = gDrawContext->light_enable;
  EXPECT_EQ((std::vector<int>{enabled.slot[0], enabled.slot[1], enabled.slot[2], enabled.slot[3]}),
            (std::vector<int>{1, 0, 0, 0}))
      << "four slots, the first enabled";
  EXPECT_FLOAT_EQ(gSceneLightVector->x, shop::kAmbientC);
  EXPECT_FLOAT_EQ(gSceneLightVector->w, 0.0f);
  EXPECT_TRUE(g_depth_clears.empty()) << "the set-up fades nothing";

  const uint32_t caption = Task();
  WorkOf<ScreenECaptionWork>(caption).line = shop::kCaptionNone;
  WorkOf<ScreenECaptionWork>(caption).next = shop::kCaptionNone;
  ScreenECaptionUpdate(caption);  // one request, whose caption has no line to draw
  ASSERT_EQ(gDrawList->count, 1);
  *gViewMatrix = *gMatrixIdentity;
  ScreenEDrawPass(task);
  EXPECT_EQ(gDrawList->count, 0);
  EXPECT_EQ(g_depth_clears, (std::vector<float>{1.0f})) << "the fade clears the depth to the far plane";
  EXPECT_FLOAT_EQ(gViewMatrix->m[14], shop::kViewDistance);
}

TEST_F(ShopViewTest, TheBobStaysWithinAFullTurnAndMovesThePanel) {
  const float p = shop::kFullTurn;
  struct Case {
    const char* what;
    int32_t mode;
    float phase, step;
    float expected;
  };
  const Case cases[] = {
      {"a step", 1, 1.0f, 0.5f, 1.5f},
      {"crossing a full turn lands past 0, never on it", 1, p - 0.25f, 0.5f, p - 0.25f + 0.5f - p},
      {"exactly a full turn is 0", 1, p - 0.5f, 0.5f, 0.0f},
      {"a negative step wraps upward", 1, 0.25f, -0.5f, 0.25f - 0.5f + p},
      {"at rest the phase is 0", 0, 2.0f, 0.5f, 0.0f},
      {"a phase that is not finite starts again", 1, INFINITY, 0.5f, 0.0f},
  };
  const uint32_t task = Task();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenEBobWork& w = WorkOf<ScreenEBobWork>(task);
    w.mode = c.mode;
    w.phase = c.phase;
    w.step = c.step;
    ScreenEPanelBob(task);
    EXPECT_FLOAT_EQ(w.phase, c.expected);
    EXPECT_GE(static_cast<float>(w.phase), 0.0f);
    EXPECT_LT(static_cast<float>(w.phase), p);
    EXPECT_FLOAT_EQ(ScreenEGlobals->panel.m[13], shop::kBobAmplitude * std::sin(c.expected));
  }
}

TEST_F(ShopViewTest, AMotionLoopsOrHoldsItsLastFrameAndPosesTheModelThere) {
  struct Case {
    const char* what;
    uint16_t loop;
    float count, frame, expected;
  };
  const Case cases[] = {
      {"a step", 1, 10.0f, 3.0f, 4.0f},
      {"a loop wraps by its frame count", 1, 10.0f, 9.5f, 0.5f},
      {"a one-shot motion holds its last frame", 0, 10.0f, 8.5f, 9.0f},
      {"a one-shot motion of one frame stays at 0", 0, 1.0f, 0.0f, 0.0f},
      {"a motion without frames stays at 0", 1, 0.0f, 5.0f, 0.0f},
  };
  const uint32_t holder = Task();
  const uint32_t motion = Task();
  WorkOf<ScreenEMotionWork>(motion).holder = holder;
  ScreenEHolderWork& h = WorkOf<ScreenEHolderWork>(holder);
  h.instance = model_.model;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.loop = c.loop;
    h.frame_count = c.count;
    h.frame = c.frame;
    ScreenEMotionTask(motion);
    EXPECT_FLOAT_EQ(h.frame, c.expected);
    EXPECT_FLOAT_EQ(InstanceAt(model_.model).players[kPlayerA].time, c.expected);
    // The clip's nodes rise by 0.2 over its last frame: the pose stands at the task's frame.
    const PoseEntry& root = InstanceAt(model_.model).pose.get()[0];
    EXPECT_NEAR(root.translation.y, 0.2f * c.expected / (kMotionFrames - 1), 1e-5f);
  }
}

TEST_F(ShopViewTest, BothModelDrawsStandOnThePanelMatrixAndEmptyTheQueue) {
  const uint32_t holder = Task();
  ScreenEHolderWork& h = WorkOf<ScreenEHolderWork>(holder);
  h.instance = model_.model;
  h.track_state = model_.handle;
  MatrixIdentity(rex::GuestAddressOf(&ScreenEGlobals->panel));
  ScreenEGlobals->panel.m[13] = 3.0f;
  MatrixIdentity(0);
  TakeDrawn();

  ScreenEPanelModelDraw(holder);
  const std::vector<qvr1::testing::DrawnPart> panel = TakeDrawn();
  ASSERT_EQ(panel.size(), size_t{kNodes});
  for (const auto& part : panel) EXPECT_FLOAT_EQ(part.world[13], 3.0f) << "the model on the bobbing panel";
  EXPECT_TRUE(QueueEmpty());

  ScreenETurnedModelDraw(holder);
  const std::vector<qvr1::testing::DrawnPart> card = TakeDrawn();
  ASSERT_EQ(card.size(), size_t{kNodes});
  EXPECT_NE(card[0].world[13], 3.0f) << "the card on the panel, pushed back and turned";
  EXPECT_TRUE(QueueEmpty());
  EXPECT_EQ(*gMatrixStackDepth, 0) << "both draws pop what they push";
}

}  // namespace
