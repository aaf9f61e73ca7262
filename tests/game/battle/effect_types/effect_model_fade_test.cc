// The fading model, drawn by the recording renderer of the model drawing
// tests: its node and starting values, its texture scroll kept within 0 to 1,
// its alpha falling by its rate each frame until the frame it goes below 0,
// which draws nothing and ends the node; its growth; still drawn unchanged
// while frozen; and nothing drawn for a character without the model.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_types/fx_model_fade.h"
#include "game/battle/state/fighter_work.h"
#include "game/render/state/draw_state.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr int32_t kPlayer = 1;
// The fading model draws as this batch.
constexpr uint32_t kFadeBatch = 3;

class ModelFadeTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    model_ = qvr1::testing::WriteDrawnSelection(file(), geometry(), {kFadeBatch});
    rex::Store<float>(0x82000978, 0.5f);    // starting scale
    rex::Store<float>(0x8201C998, 0.25f);   // its growth
    rex::Store<float>(0x820240F0, -0.25f);  // alpha rate
    rex::Store<float>(0x8201C994, 0.375f);  // scroll rates
    rex::Store<float>(0x82000A04, -0.625f);
    FighterWork& f = Fighter();
    f.player_index = kPlayer;
    f.character = 17;
    f.ref_points[1] = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    FxPlayerRecordOf(kPlayer).file.models[0] = model_;
    FxPlayerRecordOf(kPlayer).file.chunks[1] = data_.address();
  }
  void TearDown() override {
    FxPlayerRecordOf(kPlayer).file.models[0] = 0u;
    FxPlayerRecordOf(kPlayer).file.chunks[1] = 0u;
    EffectTest::TearDown();
  }
  FighterWork& Fighter() { return *rex::GuestPtr<FighterWork>(fighter_.address()); }
  // Runs the nodes once and gives the parts they drew.
  std::vector<qvr1::testing::DrawnPart> RunAndTakeDrawn() {
    FxNodeRunAll();
    return TakeDrawn();
  }

  qvr1::testing::GuestRegion fighter_{sizeof(FighterWork)};
  uint32_t model_ = 0;                      // the selection of a one-mesh model file
  qvr1::testing::GuestRegion data_{0x100};  // the model's data block, an empty texture set
};

TEST_F(ModelFadeTest, TheModelScrollsGrowsAndFadesUntilItsAlphaGoesBelowZero) {
  const uint32_t work = FxSpawnModelFade(fighter_.address());
  ASSERT_NE(work, 0u);
  const uint32_t node = LiveNodes().at(0);
  EXPECT_EQ(FxNodeAt(node).id, -1);
  EXPECT_EQ(FxNodeAt(node).kind, 0xFFFF);
  const FxModelWork& w = *rex::GuestPtr<FxModelWork>(work);
  EXPECT_EQ(w.position.z, 3.0f);  // where reference point 1 was
  EXPECT_EQ(w.data_block, data_.address());
  EXPECT_EQ(w.data_param, 0x13700u);
  // Each frame: alpha 1 - 0.25 n, the scrolls brought back into 0 to 1 (0.375 n and -0.625 n), the
  // scale 0.5 + 0.25 n; alpha 0 still draws, the frame after draws nothing and ends the node.
  const struct {
    float alpha, u, v, scale;
  } frames[] = {
      {0.75f, 0.375f, 0.375f, 0.75f},
      {0.5f, 0.75f, 0.75f, 1.0f},
      {0.25f, 0.125f, 0.125f, 1.25f},
      {0.0f, 0.5f, 0.5f, 1.5f},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.alpha);
    const std::vector<qvr1::testing::DrawnPart> drawn = RunAndTakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].id, kFadeBatch);
    EXPECT_EQ(drawn[0].global_colour[0], 1.0f);
    EXPECT_EQ(drawn[0].global_colour[3], f.alpha);
    EXPECT_EQ(drawn[0].scroll_u, f.u);
    EXPECT_EQ(drawn[0].scroll_v, f.v);
    EXPECT_EQ(drawn[0].world[5], f.scale) << "drawn at the scale it grew to";
    EXPECT_EQ(drawn[0].world[14], 3.0f) << "where reference point 1 was";
    EXPECT_EQ(drawn[0].task_data, data_.address());
    EXPECT_EQ(w.scale.y, f.scale);
    EXPECT_EQ(w.scale.w, 1.0f);
    EXPECT_EQ(float{*gTextureScrollU}, 0.0f);  // put back after the drawing
    EXPECT_EQ(float{*gTextureScrollV}, 0.0f);
  }
  EXPECT_TRUE(RunAndTakeDrawn().empty());
  EXPECT_EQ(FxNodeAt(node).update, kFxNodeDead);
}

TEST_F(ModelFadeTest, FrozenItIsDrawnUnchangedAndARisingAlphaStaysAtOne) {
  rex::Store<float>(0x820240F0, 0.5f);
  FxSpawnModelFade(fighter_.address());
  const FxModelWork& w = *rex::GuestPtr<FxModelWork>(FxNodePayload(LiveNodes().at(0)));
  ASSERT_EQ(RunAndTakeDrawn().size(), 1u);
  EXPECT_EQ(w.life, 1.0f);
  gFxSpawnContext->freeze = 1;
  for (int32_t frame = 0; frame < 3; ++frame) {
    const std::vector<qvr1::testing::DrawnPart> drawn = RunAndTakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].scroll_u, 0.375f);
    EXPECT_EQ(w.scale.x, 0.75f);
  }
  gFxSpawnContext->freeze = 0;
}

TEST_F(ModelFadeTest, ACharacterWithoutTheModelRunsAndDrawsNothing) {
  Fighter().character = 5;
  const uint32_t work = FxSpawnModelFade(fighter_.address());
  ASSERT_NE(work, 0u);
  EXPECT_EQ(rex::GuestPtr<FxModelWork>(work)->model, 0u);
  for (int32_t frame = 0; frame < 4; ++frame) FxNodeRunAll();
  EXPECT_TRUE(TakeDrawn().empty());
  FxNodeRunAll();  // alpha below 0: the node ends all the same
  EXPECT_TRUE(LiveNodes().empty());
}

}  // namespace
