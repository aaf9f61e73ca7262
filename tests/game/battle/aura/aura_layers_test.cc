// The layered aura and the burst: each layer's scale and alpha frame by frame
// against an independent float32 model (make_aura_layer_reference.py) through
// intro, run, stop and end; the layers free themselves and the record's
// presence; the spawners' variants and restarts; a stop at once; a frozen
// record holds still; the draw's effect on the layer model's selection and
// the draw state, and no draw in another mode or while hidden.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/battle/aura/aura_layers.h"
#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/render/state/draw_state.h"
#include "tests/game/battle/aura/aura_fixture.h"
#include "tests/support/references/reference_lines.h"

namespace {

using qvr1::testing::AuraTest;

constexpr int32_t kRunFrames = 40;  // the reference's frames of the run before the stop

class AuraLayersTest : public AuraTest {
 protected:
  // One frame of the task list; the entries' scale and alpha after it.
  static void Frame() { TaskRunAll(); }
  // Checks the layer's rows `first` to `first + count - 1` of the reference after each frame.
  static void ExpectRows(const char* layer, const AuraLayerEntry& e, int32_t first, int32_t count,
                         const std::function<void()>& frame) {
    const auto lines = qvr1::testing::ReferenceLines(QVR1_AURA_LAYER_REFERENCE, layer);
    ASSERT_GE(lines.size(), static_cast<size_t>(first + count)) << "the reference in " << QVR1_AURA_LAYER_REFERENCE;
    for (int32_t n = first; n < first + count; ++n) {
      frame();
      std::istringstream fields(lines[static_cast<size_t>(n)]);
      int32_t row = 0;
      float scale = 0.0f;
      float alpha = 0.0f;
      fields >> row >> scale >> alpha;
      ASSERT_EQ(e.scale, scale) << layer << " frame " << row;
      ASSERT_EQ(e.alpha, alpha) << layer << " frame " << row;
    }
  }
};

TEST_F(AuraLayersTest, TheLayeredAuraAppearsRunsAndEndsAsTheModel) {
  ScenePlayerSpawn(1, 1);
  ScenePlayerRecord& r = Record(1);
  EXPECT_EQ(r.presence & kAuraPresentLayered, kAuraPresentLayered);
  EXPECT_EQ(r.layered, 1u);
  AuraLayerEntry& inner = r.layered_layers[0];
  AuraLayerEntry& outer = r.layered_layers[1];
  EXPECT_EQ(inner.state, kAuraLayerCreated);
  // Both layers run frame by frame: check layer 0 and keep layer 1's rows beside it.
  const auto outer_lines = qvr1::testing::ReferenceLines(QVR1_AURA_LAYER_REFERENCE, "layered1");
  int32_t frame = 0;
  const auto step = [&] {
    Frame();
    std::istringstream fields(outer_lines.at(static_cast<size_t>(frame)));
    int32_t row = 0;
    float scale = 0.0f;
    float alpha = 0.0f;
    fields >> row >> scale >> alpha;
    ASSERT_EQ(outer.scale, scale) << "layered1 frame " << row;
    ASSERT_EQ(outer.alpha, alpha) << "layered1 frame " << row;
    ++frame;
  };
  ExpectRows("layered0", inner, 0, 32 + kRunFrames, step);
  EXPECT_EQ(inner.state, kAuraLayerRunning);
  FighterExtraStop(1, 0);
  EXPECT_EQ(inner.state, kAuraLayerEnding);
  EXPECT_EQ(outer.state, kAuraLayerEnding);
  ExpectRows("layered0", inner, 32 + kRunFrames, 16, step);
  // Layer 0 has ended and freed itself; layer 1 fades on.
  EXPECT_EQ(inner.state, kAuraLayerFree);
  EXPECT_EQ(inner.task, 0u);
  EXPECT_EQ(r.layered, 1u);
  while (frame < static_cast<int32_t>(outer_lines.size())) step();
  EXPECT_EQ(outer.state, kAuraLayerFree);
  EXPECT_EQ(r.layered, 0u);
  EXPECT_EQ(r.presence & kAuraPresentLayered, 0u);
  EXPECT_TRUE(TasksRunning(rex::GuestAddressOfFunction<&AuraLayer1End>()).empty());
}

TEST_F(AuraLayersTest, TheBurstPlaysOnceAndFreesItself) {
  ScenePlayerSpawnBurst(0, 3);
  ScenePlayerRecord& r = Record(0);
  EXPECT_EQ(r.burst, 1u);
  ExpectRows("burst0", r.burst_layers[0], 0, 8, [] { Frame(); });
  EXPECT_EQ(r.burst_layers[0].task, 0u);
  ExpectRows("burst1", r.burst_layers[1], 8, 8, [] { Frame(); });
  EXPECT_EQ(r.burst, 0u);
  EXPECT_EQ(r.presence & kAuraPresentBurst, 0u);
}

TEST_F(AuraLayersTest, SpawnsStopsAndFreezing) {
  ScenePlayerRecord& r = Record(0);
  // Variant 2 draws variant 0 on layer 1.
  ScenePlayerSpawn(0, 2);
  const uint32_t first[2] = {r.layered_layers[0].task, r.layered_layers[1].task};
  const auto variant = [](uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->work[2]; };
  EXPECT_EQ(variant(first[0]), 2u);
  EXPECT_EQ(variant(first[1]), 0u);
  for (int k = 0; k < 5; ++k) Frame();
  // A second spawn restarts both layers.
  ScenePlayerSpawn(0, 1);
  EXPECT_FALSE(Live(first[0]));
  EXPECT_FALSE(Live(first[1]));
  EXPECT_EQ(r.layered_layers[0].timer, 0);
  EXPECT_EQ(variant(r.layered_layers[1].task), 1u);

  // Frozen: neither timer counts.
  Frame();
  r.freeze = 1;
  for (int k = 0; k < 5; ++k) Frame();
  EXPECT_EQ(r.layered_layers[0].timer, 1);
  EXPECT_EQ(r.layered_layers[1].timer, 1);
  r.freeze = 0;

  // A stop while appearing: layer 0 jumps to scale 1 and alpha 1, layer 1 fades from its own alpha.
  const float outer_alpha = r.layered_layers[1].alpha;
  FighterExtraStop(0, 0);
  Frame();
  EXPECT_EQ(r.layered_layers[0].scale, 1.0f);
  EXPECT_EQ(r.layered_layers[0].alpha, 1.0f);
  EXPECT_EQ(r.layered_layers[1].alpha, outer_alpha);

  // A stop at once ends both tasks, the aura's word and presence kept.
  const uint32_t tasks[2] = {r.layered_layers[0].task, r.layered_layers[1].task};
  FighterExtraStop(0, 1);
  EXPECT_FALSE(Live(tasks[0]));
  EXPECT_FALSE(Live(tasks[1]));
  EXPECT_EQ(r.layered_layers[0].state, kAuraLayerFree);
  EXPECT_EQ(r.layered, 1u);
  EXPECT_EQ(r.presence & kAuraPresentLayered, kAuraPresentLayered);
  // Without a layered aura the stop does nothing.
  r.layered = 0u;
  ScenePlayerSpawnBurst(0, 0);
  FighterExtraStop(0, 1);
  EXPECT_NE(r.burst_layers[0].task, 0u);
}

TEST_F(AuraLayersTest, TheDrawSelectsTheVariantAndRestoresTheDrawState) {
  AllFiles();
  RunOnce(model_->address());
  Files().layer_selection = SwitchSelectionCreate(model_->address(), 0u);
  ASSERT_NE(Files().layer_selection, 0u);
  Files().layer_package = Load(qvr1::testing::TexturePackage());
  RunOnce(Files().layer_package);
  SwitchSelectionEntry* entries = SwitchSelectionEntries(Files().layer_selection);
  ScenePlayerRecord& r = Record(0);
  for (int i = 0; i < 16; ++i) r.layered_matrix.m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  ScenePlayerSpawn(0, 3);
  *gDrawFlagMask = 0x11u;
  *gDrawFlagValues = 0x22u;
  DrawSetGlobalColor(1.0f, 1.0f, 1.0f, 1.0f);
  const int32_t depth = *gMatrixStackDepth;
  struct Case {
    const char* name;
    uint16_t mode;
    uint8_t hide;
    bool drawn;
  } cases[] = {{"mode 1", kAuraModeHideAll, 0, false},
               {"hidden", kAuraModeShowAll, 1, false},
               {"shown", kAuraModeShowAll, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.mode = c.mode;
    r.hide = c.hide;
    entries[0].selected = -5;
    const float scroll_v = r.layered_layers[0].scroll_v;
    const uint16_t timer = r.layered_layers[0].timer;
    *gDrawAuxFlag = 1u;
    Frame();
    EXPECT_EQ(*gDrawAuxFlag, c.drawn ? 0u : 1u) << "the layers are no screen-fixed sprites";
    EXPECT_EQ(r.layered_layers[0].timer, timer + 1) << "the timers run either way";
    EXPECT_EQ(entries[0].selected, c.drawn ? 3 : -5);
    EXPECT_EQ(r.layered_layers[0].scroll_v != scroll_v, c.drawn);
    EXPECT_EQ(*gDrawFlagMask, 0x11u);
    EXPECT_EQ(*gDrawFlagValues, 0x22u);
    EXPECT_EQ(*gMatrixStackDepth, depth);
    EXPECT_EQ(*gDrawStateFlag, 0u);
    EXPECT_EQ(gDrawGlobalColor->w, 1.0f);
  }
  EXPECT_EQ(*gTextureScrollV, r.layered_layers[1].scroll_v) << "layer 1 drew last";
}

}  // namespace
