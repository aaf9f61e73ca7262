/*
 * Checks the kind 3 effect, which has a guest routine draw into a small layer, blurs that layer
 * over three levels and blends the result over a copy of the screen. SetUp enables the effect and
 * stores its nine targets, which the Made enum then names by creation order. The tests steer the
 * effect by writing its fields directly between runs: the draw routine, the intensity, the spread
 * and the first pre-pass parameter. What the routine reports as drawn comes from g_drawn, so a
 * test can choose between the plain copy and the full blur.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/model/effect/prim_create.h"
#include "game/model/effect/selective_glow_kind3.h"
#include "game/platform/resources/shared_registry.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/effect/effect_fixture.h"

namespace {

using qvr1::testing::DeviceCall;
using qvr1::testing::EffectTest;
using qvr1::testing::MadeTarget;

// Must be set before each run that has a routine. Zero means that nothing was drawn and sends the
// effect down its plain copy path.
uint32_t g_drawn = 0;

}  // namespace

uint32_t SelectiveGlowTestDraw() { return g_drawn; }
REX_FUNC(SelectiveGlowTestDraw);

namespace {

// Made at attach, in order: glow colour, glow depth, pre-pass, then two per level.
enum Made { kGlowColour, kGlowDepth, kPre, kLevel0a, kLevel0b, kLevel1a, kLevel1b, kLevel2a, kLevel2b, kMadeCount };

class SelectiveGlowTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    PrimCreate(group(), 3);
    PrimSetParam(group(), 3, 1);
    // A host pointer into guest memory, so writes through it change the live effect. Calls that
    // need the guest address convert it back with GuestAddressOf.
    effect_ = rex::GuestPtr<PrimObjectKind3>(rex::GuestPtr<PrimGroup>(group())->slots[3]);
    made_ = TakeMade();
    // Object indexes made_ without a check of its own, so a wrong count has to fail here.
    ASSERT_EQ(made_.size(), static_cast<size_t>(kMadeCount));
  }
  uint32_t Object(Made which) const { return made_[which].object; }
  uint32_t TargetA() { return rex::GuestPtr<PrimGroup>(group())->target_a.object; }
  PrimObjectKind3* effect_ = nullptr;
  std::vector<MadeTarget> made_;
};

TEST_F(SelectiveGlowTest, AttachMakesQuarterSizeTargetsAndHalvingLevelsAllListed) {
  // Each entry is kind, width, height and edram_base. From a 1280 by 720 screen the quarter size
  // is 320 by 180, which level 0 keeps; levels 1 and 2 halve it to 160 by 90 and 80 by 45.
  const std::vector<std::array<uint32_t, 4>> expected = {{0, 320, 180, 0}, {4, 320, 180, 1300}, {0, 320, 180, 0},
                                                         {0, 320, 180, 0}, {0, 320, 180, 0},    {0, 160, 90, 0},
                                                         {0, 160, 90, 0},  {0, 80, 45, 0},      {0, 80, 45, 0}};
  std::vector<uint32_t> objects;
  for (int i = 0; i < kMadeCount; ++i) {
    EXPECT_EQ((std::array<uint32_t, 4>{made_[i].kind, made_[i].width, made_[i].height, made_[i].edram_base}),
              expected[i])
        << "target " << i;
    EXPECT_EQ(made_[i].flags, 4u);
    objects.push_back(made_[i].object);
  }
  EXPECT_EQ(Registry(kRegistryLiveResources), objects);
}

TEST_F(SelectiveGlowTest, NothingToGlowIsAPlainCopyAfterTheLayerIsPrepared) {
  // Each case fails a different condition: no routine at all, a routine that returns 0, and one
  // that returns 1 while the intensity is 0.
  struct Case {
    const char* name;
    bool callback;
    uint32_t drawn;
    float intensity;
  };
  const Case cases[] = {{"no draw routine", false, 0, 1.0f},
                        {"a routine that drew nothing", true, 0, 1.0f},
                        {"no intensity", true, 1, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effect_->draw_callback = c.callback ? rex::GuestAddressOfFunction<&SelectiveGlowTestDraw>() : 0;
    g_drawn = c.drawn;
    effect_->glow_intensity = c.intensity;
    TakeCalls();
    PrimGroupRun(group());
    const auto calls = TakeCalls();
    ASSERT_GE(calls.size(), 3u);
    // The layer has to be ready before the routine runs, and its answer is known only afterwards,
    // so these three calls come even when the run ends as a copy.
    EXPECT_EQ(calls[0], (DeviceCall{"CopyDepth", {ObjectOf(scene_depth()), Object(kGlowDepth)}}));
    EXPECT_EQ(calls[1], (DeviceCall{"SetTarget", {Object(kGlowColour), Object(kGlowDepth), 2}}));
    EXPECT_EQ(calls[2], (DeviceCall{"ClearColour", {0xFF000000}}));
    const auto passes = TakePasses();
    ASSERT_EQ(passes.size(), 2u) << "the copy and the chain's copy back";
    EXPECT_EQ(passes[0].shader, 54);
    EXPECT_EQ(passes[0].textures[0], ObjectOf(screen()));
    EXPECT_EQ(passes[0].target, TargetA());
  }
}

TEST_F(SelectiveGlowTest, GlowBlursThreeLevelsInCrossedDirectionsAndBlendsOverTheCopy) {
  effect_->draw_callback = rex::GuestAddressOfFunction<&SelectiveGlowTestDraw>();
  g_drawn = 1;
  for (const bool pre_pass : {true, false}) {
    SCOPED_TRACE(pre_pass);
    // A first parameter of 0 switches the pre-pass off, and the first blur then reads the glow
    // colour target directly.
    effect_->base.pre_params[0] = pre_pass ? 1.0f : 0.0f;
    PrimGroupRun(group());
    auto passes = TakePasses();
    if (pre_pass) {
      ASSERT_FALSE(passes.empty());
      EXPECT_EQ(passes[0].shader, 61);
      EXPECT_EQ(passes[0].textures[0], Object(kGlowColour));
      EXPECT_EQ(passes[0].target, Object(kPre));
      // Removing the pre-pass lets both rounds use the same indices: 0 to 5 for the blurs, 6 for
      // the copy, 7 for the glow and 8 for the copy back.
      passes.erase(passes.begin());
    }
    ASSERT_EQ(passes.size(), 6u + 2u + 1u);
    const Made written[6] = {kLevel0a, kLevel0b, kLevel1a, kLevel1b, kLevel2a, kLevel2b};
    // Each blur reads what the one before it wrote, so the levels form a chain: level 1 starts
    // from the finished level 0 and not from the glow layer. Changing the order would feed a blur
    // with a target not yet drawn in this run.
    const uint32_t read[6] = {Object(pre_pass ? kPre : kGlowColour),
                              Object(kLevel0a),
                              Object(kLevel0b),
                              Object(kLevel1a),
                              Object(kLevel1b),
                              Object(kLevel2a)};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(passes[i].shader, 63);
      EXPECT_EQ(passes[i].target, Object(written[i])) << "blur " << i;
      EXPECT_EQ(passes[i].textures[0], read[i]) << "blur " << i;
      EXPECT_FALSE(passes[i].blend);
    }
    EXPECT_EQ(passes[6].shader, 54);
    EXPECT_EQ(passes[6].textures[0], ObjectOf(screen()));
    EXPECT_FALSE(passes[6].blend);
    EXPECT_EQ(passes[7].shader, 54);
    // The last level alone is blended, as it already carries the blur of the earlier ones.
    EXPECT_EQ(passes[7].textures[0], Object(kLevel2b));
    EXPECT_EQ(passes[7].target, TargetA());
    EXPECT_TRUE(passes[7].blend) << "the glow is blended over the copy";
    EXPECT_FALSE(passes[8].blend) << "and blending is off again for the copy back";
  }
}

TEST_F(SelectiveGlowTest, TapConstantsFollowTheAngleSpreadAndIntensity) {
  effect_->draw_callback = rex::GuestAddressOfFunction<&SelectiveGlowTestDraw>();
  g_drawn = 1;
  // Without the pre-pass, passes 0 and 1 are the two blurs of level 0, which the loops below
  // depend on.
  effect_->base.pre_params[0] = 0.0f;
  effect_->glow_intensity = 2.0f;
  effect_->blur_spread = 1.5f;
  PrimGroupRun(group());
  const auto passes = TakePasses();
  ASSERT_GE(passes.size(), 2u);
  // The binomial coefficients of row 12, which add up to 4096. Dividing by that makes them sum to
  // 1, and the intensity then scales the sum to 2; the centre tap becomes 924 / 4096 * 2 = 0.451.
  const double weights[13] = {1, 12, 66, 220, 495, 792, 924, 792, 495, 220, 66, 12, 1};
  const double aspect = 320.0 / 180.0;
  const double angles[2] = {0.0, M_PI / 2};
  for (int pass = 0; pass < 2; ++pass) {
    for (int tap = 0; tap < 13; ++tap) {
      SCOPED_TRACE(testing::Message() << "pass " << pass << " tap " << tap);
      // Taps lie half a texel apart around tap 6, before the spread is applied: tap 0 gives -3 *
      // 1.5 = -4.5, tap 6 gives 0 and tap 12 gives 4.5.
      const double d = (tap * 0.5 - 3.0) * 1.5;
      const auto& r = passes[pass].constants[tap];
      EXPECT_NEAR(r[0], d / 320.0 * std::cos(angles[pass]), 1e-7);
      // The aspect factor turns a step in widths into the same step in heights: 4.5 / 320 * 320 /
      // 180 = 4.5 / 180 = 0.025. The first pass has sine 0, so it moves along x alone.
      EXPECT_NEAR(r[1], d / 320.0 * aspect * std::sin(angles[pass]), 1e-7);
      EXPECT_NEAR(r[2], weights[tap] / 4096.0 * 2.0, 1e-7);
    }
  }
}

TEST_F(SelectiveGlowTest, ReleaseForgetsTheRoutineAndRetiresEveryTarget) {
  effect_->draw_callback = rex::GuestAddressOfFunction<&SelectiveGlowTestDraw>();
  // Calls the release on its own, without PrimDestroy, so the effect still exists and its fields
  // can be read afterwards.
  rex::GuestVirtualCall(rex::GuestAddressOf(effect_), kPrimObjectRelease);
  EXPECT_EQ(effect_->draw_callback, 0u);
  EXPECT_TRUE(Registry(kRegistryLiveResources).empty());
  // The order differs from creation: the pre-pass target was made third but is retired last, after
  // the levels.
  const std::vector<uint32_t> retired = {Object(kGlowColour), Object(kGlowDepth), Object(kLevel0a),
                                         Object(kLevel0b),    Object(kLevel1a),   Object(kLevel1b),
                                         Object(kLevel2a),    Object(kLevel2b),   Object(kPre)};
  EXPECT_EQ(Registry(kRegistryRetiredResources), retired);
  EXPECT_TRUE(Disposed().empty()) << "the effect keeps its own references until it is destroyed";
}

}  // namespace
