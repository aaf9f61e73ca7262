// The fading model over the render core's recording renderer: its node and
// starting values, its texture scroll kept within 0 to 1, its alpha falling by
// its rate each frame until the frame it goes below 0, which draws nothing and
// ends the node; its growth; still drawn unchanged while frozen; and nothing
// drawn for a character without the model.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_types/fx_model_fade.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/steps/step_watch.h"
#include "game/render/state/draw_state.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/sub_effect_fixture.h"
#include "tests/support/guest_region.h"
#include "tests/support/step_recorder.h"

namespace {

constexpr int32_t kPlayer = 1;

class ModelFadeTest : public qvr1::testing::SubEffectDrawTest {
 protected:
  void SetUp() override {
    SubEffectDrawTest::SetUp();
    rex::Store<float>(0x82000978, 0.5f);    // starting scale
    rex::Store<float>(0x8201C998, 0.25f);   // its growth
    rex::Store<float>(0x820240F0, -0.25f);  // alpha rate
    rex::Store<float>(0x8201C994, 0.375f);  // scroll rates
    rex::Store<float>(0x82000A04, -0.625f);
    FighterWork& f = Fighter();
    f.player_index = kPlayer;
    f.character = 17;
    f.ref_points[1] = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
    FxPlayerRecordOf(kPlayer).file.models[0] = models_.address();
    FxPlayerRecordOf(kPlayer).file.chunks[1] = data_.address();
    recorder_.stand_ins["HierDrawB"] = [this](std::span<const StepValue> a) -> std::optional<StepValue> {
      drawn_.push_back({std::get<uint32_t>(a[0]), *gDrawGlobalColor, *gTextureScrollU, *gTextureScrollV});
      return StepValue{std::monostate{}};
    };
  }
  void TearDown() override {
    FxPlayerRecordOf(kPlayer).file.models[0] = 0u;
    FxPlayerRecordOf(kPlayer).file.chunks[1] = 0u;
    SubEffectDrawTest::TearDown();
  }
  FighterWork& Fighter() { return *rex::GuestPtr<FighterWork>(fighter_.address()); }

  struct Drawn {
    uint32_t model;
    Vec4 colour;
    float scroll_u, scroll_v;
  };
  qvr1::testing::GuestRegion fighter_{sizeof(FighterWork)};
  qvr1::testing::GuestRegion models_{0x100};
  qvr1::testing::GuestRegion data_{0x100};  // the model's data block, an empty texture set
  std::vector<Drawn> drawn_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
};

TEST_F(ModelFadeTest, TheModelScrollsGrowsAndFadesUntilItsAlphaGoesBelowZero) {
  const uint32_t work = FxSpawnModelFade(fighter_.address());
  ASSERT_NE(work, 0u);
  const uint32_t node = Nodes().at(0);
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
    drawn_.clear();
    FxNodeRunAll();
    ASSERT_EQ(drawn_.size(), 1u);
    EXPECT_EQ(drawn_[0].model, models_.address());
    EXPECT_EQ(drawn_[0].colour.x, 1.0f);
    EXPECT_EQ(drawn_[0].colour.w, f.alpha);
    EXPECT_EQ(drawn_[0].scroll_u, f.u);
    EXPECT_EQ(drawn_[0].scroll_v, f.v);
    EXPECT_EQ(w.scale.y, f.scale);
    EXPECT_EQ(w.scale.w, 1.0f);
    EXPECT_EQ(float{*gTextureScrollU}, 0.0f);  // put back after the drawing
    EXPECT_EQ(float{*gTextureScrollV}, 0.0f);
  }
  EXPECT_EQ(TakeDrawnBatches().size(), 0u);  // the model drawer is heard, not run
  drawn_.clear();
  FxNodeRunAll();
  EXPECT_TRUE(drawn_.empty());
  EXPECT_EQ(FxNodeAt(node).update, kFxNodeDead);
}

TEST_F(ModelFadeTest, FrozenItIsDrawnUnchangedAndARisingAlphaStaysAtOne) {
  rex::Store<float>(0x820240F0, 0.5f);
  FxSpawnModelFade(fighter_.address());
  const FxModelWork& w = *rex::GuestPtr<FxModelWork>(FxNodePayload(Nodes().at(0)));
  FxNodeRunAll();
  EXPECT_EQ(w.life, 1.0f);
  gFxSpawnContext->freeze = 1;
  for (int32_t frame = 0; frame < 3; ++frame) {
    drawn_.clear();
    FxNodeRunAll();
    ASSERT_EQ(drawn_.size(), 1u);
    EXPECT_EQ(drawn_[0].scroll_u, 0.375f);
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
  EXPECT_TRUE(drawn_.empty());
  FxNodeRunAll();  // alpha below 0: the node ends all the same
  EXPECT_TRUE(Nodes().empty());
}

}  // namespace
