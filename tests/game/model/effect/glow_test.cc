/*
 * Checks the blur kernel and the kind 2 effect built on it against values worked out in the test.
 * KernelFor recomputes the kernel in double precision; BlurWeightsTest compares PrimBlurWeights
 * with it directly, and the draw test compares the constants that reach the shaders. GlowTest
 * enables the effect in SetUp and keeps the list of targets made there, so its tests name targets
 * by their place in that list. The last test drives the target effect base by hand, without
 * PrimCreate, and so has to release what it made.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/blur_weights.h"
#include "game/model/effect/glow_kind2.h"
#include "game/model/effect/prim_create.h"
#include "game/platform/resources/shared_registry.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/effect/effect_fixture.h"
#include "tests/support/guest/guest_test.h"

namespace {

using qvr1::testing::EffectTest;
using qvr1::testing::MadeTarget;

// Fills the guest arrays before a call so that a write past the tier shows up. No real result
// comes near it: the largest offset is below 14 and the normalised weights are below 1.
constexpr float kUntouched = 99.0f;

// The blur kernel computed in double precision from its definition: a
// one-sided Gaussian exp(-i^2 / (2 sigma^2)) normalised by half the centre tap
// plus twice the side taps, merged in pairs read by one bilinear fetch.
struct Kernel {
  // The centre tap stands first and unpaired, then half the sum of each pair, so 5 taps give 1 + 2
  // entries.
  std::vector<double> merged;   // 3, 5 or 8 entries
  // Has as many entries as there are taps, but the offsets overwrite the front. For 5 taps it
  // holds two offsets and then taps 2, 3 and 4.
  std::vector<double> scratch;  // offsets, then the remaining normalised taps
};

// The limits are inclusive: 1.0 still takes the 5 taps and 2.0 the 9, while anything wider gets
// 15. Taps count one side with the centre, so the number is odd and the side taps pair up evenly.
Kernel KernelFor(float width) {
  int taps = 15, entries = 8;
  double sigma = 3.5;
  if (width <= 1.0f) {
    taps = 5, entries = 3, sigma = 1.0;
  } else if (width <= 2.0f) {
    taps = 9, entries = 5, sigma = 2.0;
  }
  std::vector<double> w(taps);
  double sum = 0.0;
  for (int i = 0; i < taps; ++i) {
    w[i] = std::exp(-0.5 * i * i / (sigma * sigma));
    // For width 1 the raw taps are about 1, 0.6065, 0.1353, 0.0111 and 0.0003, so the sum is 0.5 +
    // 2 * 0.7533 = 2.0066 and the centre becomes 0.498.
    sum += (i == 0 ? 0.5 : 2.0) * w[i];
  }
  for (double& tap : w) tap /= sum;
  Kernel k{{w[0]}, w};
  for (int e = 1; e < entries; ++e) {
    const int i = 2 * e - 1;
    k.merged.push_back((w[i] + w[i + 1]) / 2.0);
    // A bilinear fetch between texels i and i + 1 weights them by its fraction, so the fraction
    // must be the outer tap's share of the pair. For width 1 the first offset is 1 + 0.1353 /
    // 0.7419 = 1.182. Reading from w and not from scratch keeps already written offsets out of
    // later pairs.
    k.scratch[e - 1] = i + w[i + 1] / (w[i] + w[i + 1]);
  }
  return k;
}

class BlurWeightsTest : public qvr1::testing::GuestTest {};

TEST_F(BlurWeightsTest, TiersMergedWeightsAndOffsetsMatchTheKernel) {
  // Takes each tier inside and at its upper limit, and 2.01 just past the second limit, which must
  // already give the widest kernel.
  for (const float width : {0.25f, 1.0f, 1.5f, 2.0f, 2.01f, 6.0f}) {
    SCOPED_TRACE(width);
    rex::GuestLocal<std::array<rex::be<float>, 16>> scratch, merged;
    for (int i = 0; i < 16; ++i) (*scratch)[i] = (*merged)[i] = kUntouched;
    PrimBlurWeights(scratch.address(), merged.address(), width);
    const Kernel k = KernelFor(width);
    for (size_t i = 0; i < 16; ++i) {
      if (i < k.merged.size()) {
        EXPECT_NEAR((*merged)[i], k.merged[i], 1e-6) << "merged " << i;
      } else {
        EXPECT_EQ((*merged)[i], kUntouched) << "merged " << i << " is past the tier";
      }
      if (i < k.scratch.size()) {
        EXPECT_NEAR((*scratch)[i], k.scratch[i], 2e-6) << "scratch " << i;
      } else {
        EXPECT_EQ((*scratch)[i], kUntouched) << "scratch " << i << " is past the taps";
      }
    }
  }
}

// After SetUp, made_ holds the pre-pass target at 0, the mid target shared by the blurs at 1, and
// the outputs of levels 0 to 2 at 2 to 4.
class GlowTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    PrimCreate(group(), 2);
    PrimSetParam(group(), 2, 1);
    // Empties the fixture's list of made targets, so a later TakeMade would report just what came
    // after enabling.
    made_ = TakeMade();
  }
  uint32_t TargetA() { return rex::GuestPtr<PrimGroup>(group())->target_a.object; }
  std::vector<MadeTarget> made_;
};

TEST_F(GlowTest, AttachMakesTheReducedTargetsAndListsThePrePassTarget) {
  // The object addresses are copied from made_ itself, so the comparison bears on the other
  // fields: two half-size targets of 640 by 360, then three of 320 by 180.
  const std::vector<MadeTarget> expected = {{made_[0].object, 0, 640, 360, 4, 0},
                                            {made_[1].object, 0, 640, 360, 4, 0},
                                            {made_[2].object, 0, 320, 180, 4, 0},
                                            {made_[3].object, 0, 320, 180, 4, 0},
                                            {made_[4].object, 0, 320, 180, 4, 0}};
  EXPECT_EQ(made_, expected);
  EXPECT_EQ(Registry(kRegistryLiveResources), std::vector<uint32_t>{made_[0].object});
}

TEST_F(GlowTest, DrawsPrePassThreeBlurredLevelsAndTheComposite) {
  PrimGroupRun(group());
  const auto passes = TakePasses();
  // One pre-pass, two blurs for each of three levels, the composite at index 7, and a closing pass
  // that the chain adds after the effect.
  ASSERT_EQ(passes.size(), 9u);
  const uint32_t pre = made_[0].object, mid = made_[1].object;
  EXPECT_EQ(passes[0].shader, 61);
  EXPECT_EQ(passes[0].target, pre);
  EXPECT_EQ(passes[0].textures[0], ObjectOf(screen()));
  EXPECT_EQ(passes[0].constants[0], (std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.0f})) << "the pre-pass parameters";

  // The scratch offsets and the weight table carry over from level to level.
  std::array<double, 16> scratch{}, weights{};
  const float widths[3] = {1.0f, 2.0f, 4.0f};
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    const Kernel k = KernelFor(widths[level]);
    std::copy(k.scratch.begin(), k.scratch.end(), scratch.begin());
    std::copy(k.merged.begin(), k.merged.end(), weights.begin());
    // Level 0 uses passes 1 and 2, level 1 uses 3 and 4, level 2 uses 5 and 6. Every level starts
    // again from the pre-pass target and goes through the same mid target, so a level's second
    // pass has to run before the next level overwrites mid.
    const auto& across = passes[1 + 2 * level];
    const auto& down = passes[2 + 2 * level];
    EXPECT_EQ(across.shader, 58 + level);
    EXPECT_EQ(down.shader, 58 + level);
    EXPECT_EQ(across.target, mid);
    EXPECT_EQ(across.textures[0], pre);
    EXPECT_EQ(down.target, made_[2 + level].object);
    EXPECT_EQ(down.textures[0], mid);
    for (int tap = 0; tap < 8; ++tap) {
      // Two offsets share a register as x, y pairs: tap 3 lands in register 1, components 2 and 3.
      // Offsets are in texels of the 640 by 360 source, hence the divisors below.
      const int r = tap / 2, c = (tap % 2) * 2;
      EXPECT_NEAR(across.constants[r][c], scratch[tap] / 640.0, 1e-8) << "x offset " << tap;
      EXPECT_EQ(across.constants[r][c + 1], 0.0f);
      EXPECT_EQ(down.constants[r][c], 0.0f);
      EXPECT_NEAR(down.constants[r][c + 1], scratch[tap] / 360.0, 1e-8) << "y offset " << tap;
    }
    for (int i = 0; i < 16; ++i) {
      // The weights follow the four offset registers, so weight 5 is register 5, component 1.
      EXPECT_NEAR(across.constants[4 + i / 4][i % 4], weights[i], 1e-6) << "weight " << i;
      EXPECT_EQ(down.constants[4 + i / 4][i % 4], across.constants[4 + i / 4][i % 4]) << "weights kept";
    }
  }

  const auto& composite = passes[7];
  EXPECT_EQ(composite.shader, 62);
  EXPECT_EQ(composite.target, TargetA());
  EXPECT_EQ(composite.textures,
            (std::array<uint32_t, 4>{ObjectOf(screen()), made_[2].object, made_[3].object, made_[4].object}));
  EXPECT_EQ(composite.constants[1], (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f})) << "entries 4 to 7";
  EXPECT_EQ(composite.constants[0][2], 0.0f);
  EXPECT_EQ(composite.constants[0][3], 0.0f);
}

TEST_F(GlowTest, DestroyRetiresThePrePassTargetAndLetsTheOthersGo) {
  PrimDestroy(group(), 2);
  EXPECT_TRUE(Registry(kRegistryLiveResources).empty());
  EXPECT_EQ(Registry(kRegistryRetiredResources), std::vector<uint32_t>{made_[0].object});
  // The exact list also shows that the pre-pass target is not disposed here; it is merely moved
  // from the live list to the retired one.
  EXPECT_EQ(Disposed(), (std::vector<uint32_t>{made_[2].object, made_[3].object, made_[4].object, made_[1].object}))
      << "levels 0, 1, 2, then the mid target";
}

TEST_F(EffectTest, TheTargetEffectBaseDrawsItsPrePassTargetOntoTheDestination) {
  const uint32_t effect = PrimTargetEffectConstruct(MemAlloc(sizeof(PrimTargetEffect)));
  rex::GuestVirtualCall(effect, kPrimObjectAttach, group());
  PrimTargetCreate(effect, 0.3f);
  const auto made = TakeMade();
  ASSERT_EQ(made.size(), 1u);
  // The fixture's screen is 1280 by 720, so a scale of 0.3 gives 384 by 216.
  EXPECT_EQ(made[0], (MadeTarget{made[0].object, 0, 384, 216, 4, 0})) << "the screen size times the scale, truncated";
  const uint32_t destination = NewTargetRef(64, 64);
  rex::GuestVirtualCall(effect, kPrimObjectDraw, screen(), destination);
  const auto passes = TakePasses();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].shader, 54);
  EXPECT_EQ(passes[0].target, ObjectOf(destination));
  EXPECT_EQ(passes[0].depth, 0u);
  EXPECT_EQ(passes[0].textures[0], made[0].object);
  // The test owns this effect and the destination reference, so it releases the target, deletes
  // the effect and drops the reference itself.
  PrimTargetRelease(effect);
  EXPECT_EQ(Registry(kRegistryRetiredResources), std::vector<uint32_t>{made[0].object});
  rex::GuestVirtualCall<uint32_t>(effect, kPrimObjectDelete, 1u);
  StdSharedRelease(rex::GuestPtr<SharedRef>(destination)->control);
}

}  // namespace
