/*
 * Ends a frame: the frame's colour target is resolved into its texture, that texture is drawn onto
 * the back buffer, and the result is presented. Afterwards the frame's arena is emptied and the
 * index flips between 0 and 1.
 */
#include "game/platform/renderer/render_frame.h"

#include <cstdint>

#include "game/platform/device/render_device.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_presentation.h"

namespace gpu = sdk::gpu;

void RenderEndFrame(uint32_t renderer) {
  Renderer* r = rex::GuestPtr<Renderer>(renderer);
  const uint32_t device = r->device;
  const uint32_t index = r->frame_index & 1;
  const uint32_t frame = r->frame_color_target[index].object;
  const auto* t = rex::GuestPtr<RenderTexture>(frame);
  // A target with tile rectangles was drawn in tiles, so ending the tiling does the resolve.
  if (t->rect_count != 0) {
    gpu::GpuEndTiling(device, gpu::kResolveClearFlag, 0, t->texture, gClearColor.address(), 1.0f, 0, 0);
  } else {
    gpu::GpuResolve(device, gpu::kResolveClearFlag, 0, t->texture, 0, 0, 0, gClearColor.address(), 0.0f, 0, 0);
  }
  // The back buffer is bound only after the resolve, which reads the target bound until then.
  gpu::GpuSetRenderTarget(device, 0, r->back_buffer);
  gpu::GpuSetDepthStencil(device, 0);
  const int32_t x = r->final_pass_args[0];
  const int32_t y = r->final_pass_args[1];
  if (r->aa_mode == 3) {
    RenderBlitTextureFiltered(renderer, frame, x, y);
  } else {
    RenderBlitTexture(renderer, frame, kFilterLinear, x, y);
  }
  RenderUnbindInputs(device);
  gpu::GpuPresent(device);
  // The index was read before the flip, so this empties the arena of the frame just ended.
  r->frame_arena[index].top = r->frame_arena[index].base;
  r->frame_index = r->frame_index == 0 ? 1 : 0;
  RenderEmptyRef(r->current_color_target);
  RenderEmptyRef(r->current_depth_target);
}
REX_FUNC(RenderEndFrame);
