// Sub-screen E's frame tasks with the render steps heard: the view set-up
// empties the draw list and lights the scene, a draw pass draws and empties
// it; the panel's bob keeps its phase within a full turn and moves the panel
// matrix; the motion task loops, holds on the last frame, and stays at 0
// without frames; both model draws stand on the panel matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/instance/model_instance.h"
#include "game/render/model/model_part_draw.h"
#include "tests/game/frontend/hub/shop_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

class ShopViewTest : public qvr1::testing::ShopDrawTest {
 protected:
  void SetUp() override {
    ShopDrawTest::SetUp();
    MatrixStackInit();
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    recorder_.otherwise = qvr1::testing::kSkip;
    watch_.emplace(recorder_);
  }
  void TearDown() override {
    watch_.reset();
    ShopDrawTest::TearDown();
  }
  int32_t Heard(const char* name) const {
    return static_cast<int32_t>(std::count_if(recorder_.heard.begin(), recorder_.heard.end(),
                                              [name](const qvr1::testing::HeardStep& s) { return s.name == name; }));
  }
  template <typename Work>
  static Work& WorkOf(uint32_t task) {
    return *rex::GuestPtr<Work>(task + kSpriteTaskWorkOffset);
  }

  qvr1::testing::StepRecorder recorder_;
  std::optional<StepWatchScope> watch_;
  qvr1::testing::GuestRegion instance_{sizeof(ModelInstance)};
};

TEST_F(ShopViewTest, TheViewSetUpEmptiesTheListAndAPassDrawsIt) {
  const uint32_t task = Task();
  gDrawList->count = 3;
  ScreenEViewSetup(task);
  EXPECT_EQ(gDrawList->count, 0);
  EXPECT_EQ(Heard("LightSetApply"), 1);
  EXPECT_EQ(Heard("ViewSetMatrix"), 1);
  std::vector<int32_t> enabled;
  for (const auto& step : recorder_.heard) {
    if (step.name == "LightSetSlot") enabled.push_back(std::get<int32_t>(step.arguments[1]));
  }
  EXPECT_EQ(enabled, (std::vector<int32_t>{1, 0, 0, 0})) << "four slots, the first enabled";
  EXPECT_FLOAT_EQ(gSceneLightVector->x, shop::kAmbientC);
  EXPECT_FLOAT_EQ(gSceneLightVector->w, 0.0f);

  recorder_.heard.clear();
  const uint32_t caption = Task();
  WorkOf<ScreenECaptionWork>(caption).line = shop::kCaptionNone;
  WorkOf<ScreenECaptionWork>(caption).next = shop::kCaptionNone;
  ScreenECaptionUpdate(caption);  // one request, whose caption has no line to draw
  ASSERT_EQ(gDrawList->count, 1);
  ScreenEDrawPass(task);
  EXPECT_EQ(gDrawList->count, 0);
  EXPECT_EQ(Heard("ScreenFadeSet"), 1);
  EXPECT_EQ(Heard("ViewSetMatrix"), 1);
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

TEST_F(ShopViewTest, AMotionLoopsOrHoldsItsLastFrame) {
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
  h.instance = instance_.address();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.loop = c.loop;
    h.frame_count = c.count;
    h.frame = c.frame;
    recorder_.heard.clear();
    ScreenEMotionTask(motion);
    EXPECT_FLOAT_EQ(h.frame, c.expected);
    EXPECT_FLOAT_EQ(InstanceAt(instance_.address()).players[kPlayerA].time, c.expected);
    EXPECT_EQ(Heard("MotionUpdateAndPose"), 1);
  }
}

TEST_F(ShopViewTest, BothModelDrawsStandOnThePanelMatrix) {
  const uint32_t holder = Task();
  ScreenEHolderWork& h = WorkOf<ScreenEHolderWork>(holder);
  h.instance = instance_.address();
  h.track_state = 0x1234u;
  MatrixIdentity(rex::GuestAddressOf(&ScreenEGlobals->panel));
  ScreenEGlobals->panel.m[13] = 3.0f;
  MatrixIdentity(0);
  float heights[2] = {};
  int32_t draws = 0;
  for (const char* step : {"HierDrawC", "HierDrawB"}) {
    recorder_.stand_ins[step] = [&heights, &draws](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      heights[draws++] = gMatrixCurrent->m[13];
      return StepValue{std::monostate{}};
    };
  }
  ScreenEPanelModelDraw(holder);
  ScreenETurnedModelDraw(holder);
  ASSERT_EQ(draws, 2);
  EXPECT_FLOAT_EQ(heights[0], 3.0f) << "the model on the bobbing panel";
  EXPECT_NE(heights[1], 0.0f) << "the card on the panel, pushed back and turned";
  EXPECT_EQ(Heard("ModelQueueFlush"), 2);
  EXPECT_EQ(*gMatrixStackDepth, 0) << "both draws pop what they push";
}

}  // namespace
