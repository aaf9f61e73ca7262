// A renderer whose graphics device RenderDeviceInit set up for the video mode
// of a display size, over the global heap of the platform fixture. The
// renderer, and with it the device, is deleted at the end of each test and
// the display flags are put back.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "game/core/memory/mem_heap.h"
#include "game/platform/device/render_device.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_life.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/platform/platform_fixture.h"

namespace qvr1::testing {

class RenderDeviceTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    MemHeapConstruct(gGpuHeap.address());  // as the program's static initialisers leave it
    saved_resolution_ = FLAGS_resolution_storage_();
  }
  void TearDown() override {
    if (renderer_made_ != 0) RendererDelete(renderer_made_, 1);
    FLAGS_resolution_storage_() = saved_resolution_;
    PlatformTest::TearDown();
  }

  // Constructs the renderer and sets its device up; returns RenderDeviceInit's result.
  uint32_t InitDevice(const std::string& resolution, uint32_t aa_mode) {
    FLAGS_resolution_storage_() = resolution;
    renderer_made_ = RendererConstruct(MemAlloc(sizeof(Renderer)));
    return RenderDeviceInit(renderer_made_, aa_mode);
  }

  Renderer& render() { return *rex::GuestPtr<Renderer>(renderer_made_); }
  uint32_t gpu() { return render().device; }
  sdk::gpu::GpuDevice& gpu_state() { return *rex::GuestPtr<sdk::gpu::GpuDevice>(gpu()); }
  uint32_t frame_slot(uint32_t k) {
    return renderer_made_ + offsetof(Renderer, frame_color_target) + k * sizeof(SharedRef);
  }
  uint32_t depth_slot() { return renderer_made_ + offsetof(Renderer, depth_target); }
  RenderTexture& target(uint32_t slot) { return *rex::GuestPtr<RenderTexture>(rex::GuestPtr<SharedRef>(slot)->object); }
  // The 32-bit pixel (A, R, G, B) of a surface or of a texture's level 0.
  static uint32_t SurfacePixel(uint32_t surface, uint32_t x, uint32_t y) {
    const auto* s = rex::GuestPtr<sdk::gpu::GpuSurface>(surface);
    return rex::Load<uint32_t>(s->header.data + y * s->pitch + x * 4);
  }
  static uint32_t TexturePixel(uint32_t texture, uint32_t x, uint32_t y) {
    const auto* t = rex::GuestPtr<sdk::gpu::GpuTexture>(texture);
    return rex::Load<uint32_t>(t->header.data + y * t->pitch + x * 4);
  }
  // A colour (A8R8G8B8) as the GL back end's present pass shows it: each channel
  // picks its entry of the device's gamma ramp, a 10-bit value in the entry's top bits.
  uint32_t ThroughRamp(uint32_t colour) {
    uint32_t shown = 0xFF000000u;
    for (uint32_t channel = 0; channel < 3; ++channel) {
      const uint32_t shift = 16 - 8 * channel;
      const uint32_t entry = gpu_state().gamma_ramp[channel][(colour >> shift) & 0xFF];
      shown |= static_cast<uint32_t>(std::lround((entry >> 6) * 255.0 / 1023.0)) << shift;
    }
    return shown;
  }

  uint32_t renderer_made_ = 0;

 private:
  std::string saved_resolution_;
};

}  // namespace qvr1::testing
