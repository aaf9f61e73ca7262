/*
 * Takes the renderer's GPU side down in order of dependence: bindings are dropped and the GPU
 * drained before the resources, targets and workers go, and the device follows the objects made on
 * it. The memory behind the GPU heap and the vblank event come last. Handles are zeroed once
 * released, so each step can tell what is still there.
 */
#include "game/platform/device/render_device.h"

#include <cstddef>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/res_table.h"
#include "game/platform/renderer/texture_pool.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/sys/threads.h"

namespace gpu = sdk::gpu;

namespace {}  // namespace

void RenderDeviceShutdown(uint32_t renderer) {
  Renderer* r = rex::GuestPtr<Renderer>(renderer);
  const uint32_t device = r->device;
  // The device word is zeroed further down, so a repeated shutdown ends here.
  if (device == 0) return;
  RenderUnbindInputs(device);
  gpu::GpuSetVertexShader(device, 0);
  gpu::GpuSetPixelShader(device, 0);
  gpu::GpuSetDeviceWord(device, 0);
  // Queued GPU commands may still read the targets and shaders; the wait has to come before the
  // first release.
  gpu::GpuBlockUntilIdle(device);
  RenderResTableClear(RendererField(renderer, offsetof(Renderer, res_table)));
  RenderEmptyRef(r->frame_color_target[0]);
  RenderEmptyRef(r->frame_color_target[1]);
  RenderEmptyRef(r->depth_target);
  RenderEmptyRef(r->current_color_target);
  RenderEmptyRef(r->current_depth_target);
  TextureWorkerPoolStop(RendererField(renderer, offsetof(Renderer, texture_pool)));
  DecompressWorkerDestroy(RendererField(renderer, offsetof(Renderer, decompress_worker)));
  if (r->back_buffer != 0) {
    gpu::GpuRelease(r->back_buffer);
    r->back_buffer = 0;
  }
  gpu::GpuDeviceRelease(device);
  r->device = 0;
  if (r->gpu_heap_block != 0) {
    // The heap and the arenas carved from it point into the block: they go before the block does.
    MemHeapConstruct(gGpuHeap.address());
    r->frame_arena[0] = {};
    r->frame_arena[1] = {};
    sdk::crt::free(r->gpu_heap_block);
    r->gpu_heap_block = 0;
  }
  // The event is a global, not a field of the renderer.
  if (*gVblankEvent != 0) {
    sdk::sys::SysCloseHandle(*gVblankEvent);
    *gVblankEvent = 0;
  }
}
REX_FUNC(RenderDeviceShutdown);
