// A renderer constructed over a graphics device of the stand-in, for the
// fixtures that are not renderer tests: it reports a display of the given
// size. The renderer and then its device are deleted when the rig goes; by
// then the graphics objects made on the device must have been given back.
#pragma once

#include <cstdint>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/res_table.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"

namespace qvr1::testing {

class RendererRig {
 public:
  RendererRig(uint32_t display_width, uint32_t display_height)
      : live_objects_(sdk::gpu::GpuLiveObjectCount()),
        device_(sdk::gpu::GpuCreateDevice()),
        renderer_(RendererConstruct(MemAlloc(sizeof(Renderer)))) {
    Renderer& r = *rex::GuestPtr<Renderer>(renderer_);
    r.device = device_;
    r.display_width = display_width;
    r.display_height = display_height;
    RenderResTableSetOwner(renderer_ + offsetof(Renderer, res_table), renderer_);
  }
  ~RendererRig() {
    rex::GuestPtr<Renderer>(renderer_)->device = 0;  // the device is the rig's, not the renderer's to release
    RendererDelete(renderer_, 1);
    sdk::gpu::GpuDestroyDevice(device_);
  }
  RendererRig(const RendererRig&) = delete;
  RendererRig& operator=(const RendererRig&) = delete;

  uint32_t renderer() const { return renderer_; }
  // The graphics objects made on the device and not yet given back.
  uint32_t LiveObjects() const { return sdk::gpu::GpuLiveObjectCount() - live_objects_; }

 private:
  uint32_t live_objects_;
  uint32_t device_;
  uint32_t renderer_;
};

}  // namespace qvr1::testing
