// The model sub-effects drawn by the recording renderer of the model drawing
// tests: each node's spin, growth, colour, fading and texture scroll frame by
// frame against the single-precision model, the frame word D and E hand their
// model (it selects the alternative drawn), and nothing drawn without a model.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/render/state/draw_state.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/references/float_bits.h"

namespace {

// The model's two alternatives draw as these batches; the frame word picks one.
constexpr uint32_t kFrameZeroBatch = 10;
constexpr uint32_t kFrameOneBatch = 11;
constexpr uint32_t kModelFrameWordAt = 8;  // the selection's first entry
constexpr float kTiltUnit = 0.017453292f;

class ModelSubEffectTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    rex::Store<float>(qvr1::fx::kTiltSpreadToRadians, kTiltUnit);
    std::memset(rex::GuestPtr<uint8_t>(params_.address()), 0, sizeof(FxModelParams));
    model_ = qvr1::testing::WriteDrawnSelection(file(), geometry(), {kFrameZeroBatch, kFrameOneBatch});
  }
  FxModelParams& Params() { return *rex::GuestPtr<FxModelParams>(params_.address()); }
  uint32_t FrameWord() const { return rex::Load<uint32_t>(model_ + kModelFrameWordAt); }

  qvr1::testing::GuestRegion params_{sizeof(FxModelParams)};
  uint32_t model_ = 0;
};

TEST_F(ModelSubEffectTest, NodesSpinGrowBlendAndFadeAsTheSinglePrecisionModel) {
  std::ifstream file(QVR1_SUB_EFFECT_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_SUB_EFFECT_REFERENCE;
  gFxSpawnContext->time_step = 0.7f;
  for (int32_t k : {2, 4, 6}) gFxSpawnContext->common.models[k] = model_;
  FxModelParams& p = Params();
  p.direction = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
  p.lifetime = 40.0f;
  p.spin_speed = 37.5f;
  p.scale = Vec4{1.0f, 1.5f, 2.0f, 1.0f};
  p.scale_speed = Vec4{0.25f, -0.125f, 0.5f, 0.0f};
  p.colour_a = Vec4{1.0f, 0.5f, 0.25f, 0.0f};
  p.colour_b = Vec4{0.0f, 1.0f, 0.75f, 0.0f};
  p.life = 1.2f;
  p.life_rate = -0.0625f;
  p.frame = 1;                          // D and E: the model's second alternative
  p.flags = kFxSubEffectColourBlend;    // D
  p.flags_f = kFxSubEffectColourBlend;  // F
  std::string kind;
  uint32_t node = 0;
  int32_t frames_checked = 0;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string word, k, frame;
    in >> word >> k >> frame;
    if (word != "model") continue;
    SCOPED_TRACE(line);
    if (k != kind) {
      kind = k;
      FxListsReset();
      if (kind == "D") FxSpawnD(1, params_.address(), 1);
      if (kind == "E") {
        p.flags_e = uint32_t{kFxSubEffectColourBlend} << 16;  // E's flags are the word's high half
        FxSpawnE(params_.address());
      }
      if (kind == "F") {
        p.scroll_speed_u = 0.3f;  // the word D and E read as their frame
        p.scroll_speed_v = -0.45f;
        rex::Store<uint32_t>(model_ + kModelFrameWordAt, 0);
        FxSpawnF(params_.address());
      }
      ASSERT_EQ(LiveNodes().size(), 1u);
      node = LiveNodes()[0];
    }
    FxNodeRunAll();
    const std::vector<qvr1::testing::DrawnPart> drawn = TakeDrawn();
    std::string fields[10];
    for (std::string& f : fields) in >> f;
    if (fields[0] == "dead") {
      EXPECT_TRUE(drawn.empty());
      EXPECT_EQ(FxNodeAt(node).update, kFxNodeDead);
      ++frames_checked;
      continue;
    }
    const FxModelWork& w = FxModelWorkOf(node);
    if (kind != "F") {
      EXPECT_EQ(w.angle, qvr1::testing::ReferenceBits(fields[0]));
    }
    EXPECT_EQ(w.scale.x, qvr1::testing::ReferenceBits(fields[1]));
    EXPECT_EQ(w.scale.y, qvr1::testing::ReferenceBits(fields[2]));
    EXPECT_EQ(w.scale.z, qvr1::testing::ReferenceBits(fields[3]));
    ASSERT_EQ(drawn.size(), 1u);
    const qvr1::testing::DrawnPart& m = drawn[0];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.global_colour[i], qvr1::testing::ReferenceBits(fields[4 + i])) << i;
    if (kind == "F") {
      EXPECT_EQ(m.id, kFrameZeroBatch) << "F leaves the frame word alone";
      EXPECT_EQ(m.scroll_u, qvr1::testing::ReferenceBits(fields[8]));
      EXPECT_EQ(m.scroll_v, qvr1::testing::ReferenceBits(fields[9]));
      EXPECT_TRUE(m.scroll_u >= 0.0f && m.scroll_u <= 1.0f && m.scroll_v >= 0.0f && m.scroll_v <= 1.0f);
      EXPECT_EQ(float{*gTextureScrollU}, 0.0f);  // put back after the drawing
    } else {
      EXPECT_EQ(m.id, kFrameOneBatch) << "the frame word selects the alternative drawn";
      EXPECT_EQ(m.scroll_u, 0.0f);
      EXPECT_EQ(FrameWord(), 1u);
    }
    ++frames_checked;
  }
  EXPECT_EQ(frames_checked, 3 * 28);
}

TEST_F(ModelSubEffectTest, ASubEffectWithoutItsModelDrawsNothingAndTheCountIsRespected) {
  FxModelParams& p = Params();
  p.life = 1.0f;
  p.frame = 1;
  for (int32_t count : {-1, 0, 3}) {
    FxListsReset();
    FxSpawnD(count, params_.address(), 0);
    EXPECT_EQ(LiveNodes().size(), static_cast<size_t>(count > 0 ? count : 0)) << count;
  }
  // The common file is not loaded: no model handle, no frame word written anywhere.
  FxNodeRunAll();
  FxListsReset();
  FxSpawnE(params_.address());
  FxSpawnF(params_.address());
  FxNodeRunAll();
  EXPECT_TRUE(TakeDrawn().empty());
  EXPECT_EQ(LiveNodes().size(), 2u);
  EXPECT_EQ(FrameWord(), 0u);
}

}  // namespace
