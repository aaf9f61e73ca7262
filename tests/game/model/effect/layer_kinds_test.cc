/*
 * Runs effect kinds 0, 1 and 4 one at a time through a whole group run and checks the targets they
 * make, the device calls and the constants of their pass. Enable creates a kind, switches it on
 * and returns its object from the group's slot. Each run is expected to record two passes, the
 * effect's own and then the one that ends the chain. The guest callbacks report through a global
 * vector, which SetUp clears for each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/model/effect/colour_kind4.h"
#include "game/model/effect/depth_kind1.h"
#include "game/model/effect/overlay_kind0.h"
#include "game/model/effect/prim_create.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/effect/effect_fixture.h"

namespace {

using qvr1::testing::DeviceCall;
using qvr1::testing::EffectTest;
using qvr1::testing::MadeTarget;

// The callbacks take no arguments, so a global is how they tell the test that they ran and in
// which order.
std::vector<int> g_callbacks_run;

}  // namespace

void LayerKindsTestFirstCallback() { g_callbacks_run.push_back(1); }
// Registration gives the function a guest address, which GuestAddressOfFunction looks up when the
// test pushes it onto the effect's list.
REX_FUNC(LayerKindsTestFirstCallback);
void LayerKindsTestSecondCallback() { g_callbacks_run.push_back(2); }
REX_FUNC(LayerKindsTestSecondCallback);

namespace {

class LayerKindsTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The vector outlives a single test, so entries from an earlier one would otherwise spoil the
    // comparison.
    g_callbacks_run.clear();
  }
  // Makes and enables the effect of `kind`; returns its object.
  uint32_t Enable(uint32_t kind) {
    PrimCreate(group(), kind);
    PrimSetParam(group(), kind, 1);
    return Group().slots[kind];
  }
  PrimGroup& Group() { return *rex::GuestPtr<PrimGroup>(group()); }
};

TEST_F(LayerKindsTest, OverlayLayerIsHalfTheScreenRoundedDown) {
  // The size has to be set before Enable, because the targets are made while the effect is being
  // enabled. Odd sizes show the rounding: 1281 / 2 gives 640 and 721 / 2 gives 360.
  render().display_width = 1281;
  render().display_height = 721;
  Enable(0);
  const auto made = TakeMade();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0], (MadeTarget{made[0].object, 0, 640, 360, 4, 0}));
  EXPECT_EQ(made[1], (MadeTarget{made[1].object, 4, 640, 360, 4, 1300}));
}

TEST_F(LayerKindsTest, OverlayRunsItsCallbacksIntoTheLayerAndCombinesItWithTheSource) {
  const uint32_t effect = Enable(0);
  const auto made = TakeMade();
  const uint32_t layer_colour = made[0].object, layer_depth = made[1].object;
  // The round without callbacks must come first: pushed callbacks stay on the effect's list. As
  // they run in the second round alone, the expected record is 1, 2 and not a repeat.
  for (const bool with_callbacks : {false, true}) {
    SCOPED_TRACE(with_callbacks);
    if (with_callbacks) {
      IdListPush(effect, rex::GuestAddressOfFunction<&LayerKindsTestFirstCallback>());
      IdListPush(effect, rex::GuestAddressOfFunction<&LayerKindsTestSecondCallback>());
    }
    // Drops calls left from enabling or from the round before, so that index 0 is the first call
    // of this run.
    TakeCalls();
    PrimGroupRun(group());
    const auto calls = TakeCalls();
    ASSERT_GE(calls.size(), 3u);
    // The layer gets a copy of the group's depth before it is bound and cleared, so what the
    // callbacks draw can be tested against the scene. The clear touches colour, which leaves that
    // copy in place.
    EXPECT_EQ(calls[0], (DeviceCall{"CopyDepth", {Group().depth.object, layer_depth}}));
    EXPECT_EQ(calls[1], (DeviceCall{"SetTarget", {layer_colour, layer_depth, 2}}));
    EXPECT_EQ(calls[2], (DeviceCall{"ClearColour", {0xFF808000}}));
    EXPECT_EQ(g_callbacks_run, (with_callbacks ? std::vector<int>{1, 2} : std::vector<int>{}));
    const auto passes = TakePasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].shader, 56);
    EXPECT_EQ(passes[0].textures[0], ObjectOf(screen()));
    EXPECT_EQ(passes[0].textures[1], layer_colour);
    // The middle two values are the size of one layer texel, from the layer's 640 by 360 and not
    // the screen's size.
    EXPECT_EQ(passes[0].constants[0], (std::array<float, 4>{1.0f, 1.0f / 640, 1.0f / 360, 0.0f}));
  }
  PrimDestroy(group(), 0);
  // Destroying the group's effect lets go of both layer targets at once, colour before depth.
  EXPECT_EQ(Disposed(), (std::vector<uint32_t>{layer_colour, layer_depth}));
}

TEST_F(LayerKindsTest, DepthPassReadsTheGroupsDepthAndTheViewsNearDepth) {
  Enable(1);
  // Set after the effect is enabled, so finding 0.25 in the second constant register shows that
  // the value is read when the pass is drawn.
  gViewCurrent->near_depth = 0.25f;
  PrimGroupRun(group());
  const auto passes = TakePasses();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].shader, 57);
  EXPECT_EQ(passes[0].textures[1], ObjectOf(scene_depth())) << "the group's depth, though nothing drew before";
  EXPECT_EQ(passes[0].constants[1], (std::array<float, 4>{1.0f, 0.25f, 0.0f, 1.0f}));
  EXPECT_TRUE(TakeMade().empty()) << "kind 1 owns no targets";
}

TEST_F(LayerKindsTest, ColourFilterPassesItsDefaults) {
  Enable(4);
  PrimGroupRun(group());
  const auto passes = TakePasses();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].shader, 55);
  EXPECT_EQ(passes[0].constants[0], (std::array<float, 4>{0.5f, 0.5f, 0.0f, 1.0f}));
}

}  // namespace
