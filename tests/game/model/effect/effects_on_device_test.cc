// The post effects and the noise texture on the renderer's own operations over
// a device of the graphics stand-in, set up as at start-up: the render resources build the
// programmes and the primitive group, the quad component is the platform's
// vertex builder and the resource component its shared registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/noise_texture.h"
#include "game/model/effect/prim_create.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "game/render/work/render_resources.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/platform/device_fixture.h"
#include "tests/support/log_capture.h"

namespace {

namespace gpu = sdk::gpu;

class EffectsOnDeviceTest : public qvr1::testing::RenderDeviceTest {
 protected:
  void SetUp() override {
    RenderDeviceTest::SetUp();
    ASSERT_EQ(InitDevice("640x480", 3), 1u);
    SystemObjectClear(gSystem.address());
    gSystem->renderer.object = renderer_made_;
    builder_ = VertexBuilderInit(MemAlloc(sizeof(VertexBuilder)), rex::GuestAddressOf(&gSystem->renderer));
    gSystem->component_1.object = builder_;
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    work_ = MemAlloc(sizeof(SystemWork));
    std::fill_n(rex::GuestPtr(work_), sizeof(SystemWork), uint8_t{0});
    PrimGroupInit(group());
    ASSERT_EQ(RenderResourcesBuild(work_, renderer_made_), 1u);
  }
  void TearDown() override {
    PrimOwnerRelease(group());
    PrimGroupDestroy(group());
    SystemWork& w = SystemWorkAt(work_);
    for (const SharedRef* ref : {&w.target_display, &w.target_display_k3f7, &w.target_640x360, &w.region.target,
                                 &w.target_640x480, &w.target_320x720}) {
      StdSharedRelease(ref->control);
    }
    MemHeapFree(work_);
    SharedRegistryDestroy(registry_, 1);
    VertexBuilderDelete(builder_, 1);
    SystemObjectClear(gSystem.address());
    RenderDeviceTest::TearDown();
  }
  uint32_t group() const { return work_ + offsetof(SystemWork, prim_group); }

  uint32_t builder_ = 0;
  uint32_t registry_ = 0;
  uint32_t work_ = 0;
};

TEST_F(EffectsOnDeviceTest, BothGlowsRunOverTheFrameWithoutErrorsAndEndOnTheScreenTarget) {
  RenderSetTarget(renderer_made_, RenderFrameSlot(renderer_made_), depth_slot(), 0);
  const uint32_t screen = render().current_color_target.object;
  qvr1::testing::LogCapture log;
  for (uint32_t kind : {2u, 3u}) {
    PrimCreate(group(), kind);
    PrimSetParam(group(), kind, 1);
  }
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
    EXPECT_TRUE(gpu::GpuIsLiveObject(c.textures[0], gpu::GpuKind::kTexture))
        << "quad " << quads << " samples a texture";
  }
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
      ASSERT_EQ(texel & 0xFFFF, (texel >> 8 & 0xFFFF)) << x << "," << y << ": three equal grey bytes";
    }
  }
  EXPECT_EQ(TexturePixel(texture, 0, 0), 0xFF7F7F7Fu) << "the noise is 0 at the lattice point (0, 0)";
  NoiseTextureDelete(noise, 1);
}

}  // namespace
