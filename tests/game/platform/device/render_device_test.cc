/*
 * Sets the graphics device up through the fixture's InitDevice, which turns a resolution string
 * into a video mode, then reads back what the set-up left in the renderer, its targets and the
 * device record. One device can exist at a time, so a test that wants another must first delete
 * the renderer or shut its device down. The cases run from set-up through shutdown and the
 * vertical blank signal to a refused second creation.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/memory/mem_heap.h"
#include "game/platform/device/render_device.h"
#include "game/platform/device/video_mode.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/res_table.h"
#include "rex/cpu/guest_call.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_presentation.h"
#include "tests/game/platform/device_fixture.h"

namespace {

using qvr1::testing::RenderDeviceTest;
namespace gpu = sdk::gpu;

TEST_F(RenderDeviceTest, VideoModesGiveTheirSizesAndTargetsSitAtTheirEdramBases) {
  struct Case {
    const char* resolution;
    uint32_t aa_mode;
    // Wide standard definition keeps a 640 x 480 back buffer but displays as 640 x 360, since 640
    // * 9 / 16 = 360.
    uint32_t width, height, display_width, display_height, aspect_x, aspect_y, scaler_width;
    // A tiles value of 0 means the frame is drawn whole. depth_base counts EDRAM tiles of 80 x 16
    // samples: 1280 x 720 with one sample takes 16 * 45 = 720 of the 2048, so depth starts at
    // 1328.
    uint32_t tiles, depth_base;
  } cases[] = {
      {"1920x1080", 3, 1280, 720, 1280, 720, 16, 9, 0, 0, 2048 - 720},  // high definition, wide
      {"960x720", 3, 1280, 720, 1280, 720, 16, 9, 0, 0, 2048 - 720},    // high definition, 4:3
      {"854x480", 3, 640, 480, 640, 360, 16, 9, 597, 0, 2048 - 240},    // standard definition, wide
      {"640x480", 3, 640, 480, 640, 480, 4, 3, 597, 0, 2048 - 240},     // standard definition, 4:3
      {"1280x720", 2, 1280, 720, 1280, 720, 16, 9, 0, 3, 2048 - 1024},  // four samples, three tiles
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resolution) + " aa " + std::to_string(c.aa_mode));
    ASSERT_EQ(InitDevice(c.resolution, c.aa_mode), 1u);
    const Renderer& r = render();
    const auto& params = r.present_params;
    EXPECT_EQ(r.device_ready, 1u);
    EXPECT_EQ(params.back_buffer_width, c.width);
    EXPECT_EQ(params.back_buffer_height, c.height);
    EXPECT_EQ(params.scaler_output_width, c.scaler_width);
    EXPECT_EQ(r.display_width, c.display_width);
    EXPECT_EQ(r.display_height, c.display_height);
    EXPECT_EQ(r.aspect_x, c.aspect_x);
    EXPECT_EQ(r.aspect_y, c.aspect_y);
    const auto* back_buffer = rex::GuestPtr<gpu::GpuSurface>(r.back_buffer);
    EXPECT_EQ(back_buffer->width, c.width);
    EXPECT_EQ(back_buffer->height, c.height);
    for (uint32_t k = 0; k < 2; ++k) {
      // Both frame targets start at tile 0 and so overlay the same EDRAM; only depth gets a place
      // of its own.
      const RenderTexture& colour = target(frame_slot(k));
      EXPECT_EQ(colour.edram_tile, 0u);
      EXPECT_EQ(colour.rect_count, c.tiles);
      EXPECT_EQ(colour.desc.width, c.width);
      EXPECT_EQ(rex::GuestPtr<gpu::GpuTexture>(colour.texture)->format, kColorTargetFormat);
    }
    EXPECT_EQ(target(depth_slot()).edram_tile, c.depth_base);
    EXPECT_EQ(rex::GuestPtr<gpu::GpuTexture>(target(depth_slot()).texture)->format, kDepthTargetFormat);
    // Two 1 MB arenas, 128-byte aligned, empty, both inside the 8 MB GPU heap.
    for (const RenderFrameArena& arena : r.frame_arena) {
      EXPECT_EQ(arena.capacity, kFrameArenaBytes);
      EXPECT_EQ(arena.top, arena.base);
      EXPECT_EQ(arena.base % kFrameArenaAlignment, 0u);
      EXPECT_GE(arena.base, r.gpu_heap_block);
      EXPECT_LE(arena.base + kFrameArenaBytes, r.gpu_heap_block + kGpuHeapBytes);
    }
    EXPECT_NE(r.frame_arena[0].base, r.frame_arena[1].base);
    // Built-in shaders and the screen quad's declaration, stride 16.
    const RenderResTable& table = r.res_table;
    for (uint32_t slot = 0; slot < 3; ++slot) EXPECT_NE(table.vertex_code[slot], 0u) << slot;
    for (uint32_t slot = 0; slot < 4; ++slot) EXPECT_NE(table.pixel_shaders[slot].object, 0u) << slot;
    // The table holds an address inside the built-in blob itself, not that of a copy.
    EXPECT_EQ(table.vertex_code[1], gBuiltinShaderBlob.address() + kBuiltinVertexCode1);
    EXPECT_NE(table.decls[0].decl, 0u);
    EXPECT_EQ(table.decls[0].strides[0], kScreenQuadStride);
    EXPECT_NE(*gVblankEvent, 0u);
    EXPECT_NE(gpu_state().vblank_callback, 0u);
    EXPECT_EQ(gpu_state().states[gpu::kStateSoftFieldC], 100u);
    EXPECT_EQ(gpu_state().option_bits, 2u);
    // Without this the next row's InitDevice would find the device taken. If an assertion ends the
    // test earlier, renderer_made_ is still set and TearDown does the deleting.
    RendererDelete(renderer_made_, 1);
    // Zero keeps TearDown from deleting the same renderer again.
    renderer_made_ = 0;
  }
}

TEST_F(RenderDeviceTest, ShutdownReleasesEverythingAndRetiresTheGpuHeapBeforeItsMemoryGoes) {
  // Taken before the set-up, so objects that already exist do not count against the shutdown.
  const uint32_t objects_before = gpu::GpuLiveObjectCount();
  ASSERT_EQ(InitDevice("1280x720", 3), 1u);
  // Shutdown takes the device away but leaves the Renderer record in place, which is why its
  // fields can still be read below.
  RenderDeviceShutdown(renderer_made_);
  const Renderer& r = render();
  EXPECT_EQ(r.device, 0u);
  EXPECT_EQ(r.back_buffer, 0u);
  EXPECT_EQ(r.frame_color_target[0].object, 0u);
  EXPECT_EQ(r.depth_target.object, 0u);
  EXPECT_EQ(gpu::GpuLiveObjectCount(), objects_before);
  EXPECT_EQ(*gVblankEvent, 0u);
  // Nothing points into the freed block any more: no arena, and the heap hands out nothing.
  EXPECT_EQ(r.gpu_heap_block, 0u);
  EXPECT_EQ(r.frame_arena[0].base, 0u);
  EXPECT_EQ(RenderFrameAlloc(renderer_made_, 1, 16), 0u);
  EXPECT_EQ(MemGpuHeapAlloc(64, 16), 0u);
  RenderDeviceShutdown(renderer_made_);  // a second shutdown finds no device and does nothing
  // The one device is free again for a new set-up.
  RendererDelete(renderer_made_, 1);
  renderer_made_ = 0;
  EXPECT_EQ(InitDevice("640x480", 3), 1u);
}

TEST_F(RenderDeviceTest, TheDevicesVerticalBlankSignalsTheRenderersEvent) {
  ASSERT_EQ(InitDevice("1280x720", 3), 1u);
  // The wait returns only once the 60 Hz vertical blank has called RenderVblankCallback.
  for (int k = 0; k < 2; ++k) rex::GuestVirtualCall(renderer_made_, kRenderSlotWaitVblank);
  // The device keeps the callback as a guest address, so the host function is compared by its
  // guest address too.
  EXPECT_EQ(gpu_state().vblank_callback, rex::GuestAddressOfFunction<&RenderVblankCallback>());
}

TEST_F(RenderDeviceTest, AFailedDeviceCreationStopsWithAClearError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process, so this process never gets a device and TearDown finds
  // renderer_made_ at 0. The second InitDevice replaces renderer_made_ without deleting the first
  // renderer, which therefore still holds the device.
  EXPECT_DEATH(
      {
        // The console has one graphics device; a second creation is refused.
        InitDevice("1280x720", 3);
        InitDevice("1280x720", 3);
      },
      "graphics device could not be created");
}

}  // namespace
