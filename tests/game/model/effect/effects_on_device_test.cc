// The post effects and the noise texture on the renderer's own operations over
// a device of the graphics stand-in, with the render resources set up as at
// start-up (tests/game/model/effect/effect_resources_rig.h).
#include <gtest/gtest.h>

#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/noise_texture.h"
#include "game/model/effect/prim_create.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/render_texture.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/model/effect/effect_resources_rig.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

namespace gpu = sdk::gpu;

// Brings up the device first and the effect resources over it, and takes them down in the reverse
// order, since the resources' targets belong to that device.
class EffectsOnDeviceTest : public qvr1::testing::RenderDeviceTest {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    ASSERT_EQ(InitDevice("640x480", 3), 1u);
    ASSERT_TRUE(resources_.Build(renderer_made_));
  }
  void TearDown() override {
    resources_.Release();
    RenderDeviceTest::TearDown();
  }
  uint32_t group() const { return resources_.group(); }

  qvr1::testing::EffectResourcesRig resources_;
};

TEST_F(EffectsOnDeviceTest, BothGlowsRunOverTheFrameWithoutErrorsAndEndOnTheScreenTarget) {
  RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
  const uint32_t screen = render().current_color_target.object;
  // Starts before the effects are created, so an error logged while their targets are made fails
  // the test as well.
  qvr1::testing::LogCapture log;
  for (uint32_t kind : {2u, 3u}) {
    PrimCreate(group(), kind);
    PrimSetParam(group(), kind, 1);
  }
  // Forgets the commands of the set-up and of the effects' creation, so the quads counted below
  // are those of the run alone.
  gpu::GpuClearFrameCommands(gpu());
  PrimGroupRun(group());

  EXPECT_EQ(log.messages(), std::vector<std::string>{});
  // The effects' quads (the screen passes of the target switches draw rectangle lists).
  size_t quads = 0;
  for (const gpu::GpuCommand& c : gpu::GpuFrameCommands(gpu())) {
    if (c.kind != gpu::GpuCommand::Kind::kDraw || c.primitive == gpu::kPrimitiveRectList) continue;
    ++quads;
    EXPECT_NE(c.target, 0u) << "quad " << quads << " has a colour target";
    EXPECT_NE(c.pixel_shader, 0u) << "quad " << quads << " has a pixel shader";
    // A handle can be nonzero and yet name a destroyed object, so the texture is checked for being
    // live and not just for being set.
    EXPECT_TRUE(gpu::GpuIsLiveObject(c.textures[0], gpu::GpuKind::kTexture))
        << "quad " << quads << " samples a texture";
  }
  // Ten in all. No draw callback is given to the selective glow here, so it adds a single copy and
  // none of its blurs.
  EXPECT_EQ(quads, 1u + 6u + 1u + 1u + 1u)
      << "the glow's pre-pass, six blurs and composite, the selective glow's copy, "
         "the copy back";
  EXPECT_EQ(render().current_color_target.object, screen) << "the chain ends on the screen target";
}

TEST_F(EffectsOnDeviceTest, TheNoiseFillsEveryRowOfTheDevicesTexture) {
  constexpr uint32_t kWidth = 64, kHeight = 8;
  const uint32_t noise = NoiseTextureInit(MemAlloc(sizeof(NoiseTexture)));
  NoiseTextureGenerate(noise, renderer_made_, kWidth, kHeight, 3, 0.5f, 2.0f);
  const uint32_t texture = rex::GuestPtr<RenderTexture>(rex::GuestPtr<NoiseTexture>(noise)->texture.object)->texture;
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      const uint32_t texel = TexturePixel(texture, x, y);
      ASSERT_EQ(texel >> 24, 0xFFu) << x << "," << y << ": opaque";
      // Compares bytes 0 and 1 with bytes 1 and 2, which makes all three equal. For 0xFF7F7F7F
      // both sides are 0x7F7F; for 0xFF7F7F80 they are 0x7F80 and 0x7F7F, and the test fails.
      ASSERT_EQ(texel & 0xFFFF, (texel >> 8 & 0xFFFF)) << x << "," << y << ": three equal grey bytes";
    }
  }
  EXPECT_EQ(TexturePixel(texture, 0, 0), 0xFF7F7F7Fu) << "the noise is 0 at the lattice point (0, 0)";
  NoiseTextureDelete(noise, 1);
}

}  // namespace
