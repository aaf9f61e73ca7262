/*
 * Switches the renderer's colour and depth targets on the device. A switch first copies the
 * outgoing targets into their textures, then binds the new surfaces and stores the new references,
 * and finally begins tiling or draws earlier contents back where needed. The outgoing targets are
 * found through the renderer's current references, so they must be resolved before those are
 * replaced.
 */
#include "game/platform/renderer/render_frame.h"

#include <cstddef>

#include "game/core/resources/shared_ref.h"
#include "game/platform/device/render_device.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/screen_passes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"

namespace gpu = sdk::gpu;

namespace {

// Indexed by sampler number, counting down from the top bit: 0x80000000 >> sampler.
constexpr uint32_t kSamplerBits[3] = {0x80000000, 0x40000000, 0x20000000};
constexpr uint32_t kDepthBoundState = 2;

uint32_t ObjectOf(uint32_t ref) { return rex::GuestPtr<SharedRef>(ref)->object; }
uint32_t RectsOf(uint32_t texture) { return texture + offsetof(RenderTexture, rects); }

// Copies a colour target left by the target switch into its texture.
void ResolveOutgoingColour(uint32_t device, uint32_t target) {
  // An untiled target needs an explicit resolve. For a tiled one, the call that ends tiling also
  // receives the texture to copy into.
  const RenderTexture* t = RenderTextureAt(target);
  if (t->rect_count == 0) {
    gpu::GpuResolve(device, t->multisample != 0 ? kResolveMultisampled : 0, 0, t->texture, 0, 0, 0, 0, 0.0f, 0, 0);
  } else {
    gpu::GpuEndTiling(device, 0, 0, t->texture, 0, 1.0f, 0, 0);
  }
}

}  // namespace

// The fields are cleared before the release, so code run by the release finds the reference
// already empty.
void RenderEmptyRef(SharedRef& ref) {
  const uint32_t control = ref.control;
  ref.object = 0;
  ref.control = 0;
  StdSharedRelease(control);
}

void RenderUnbindInputs(uint32_t device) {
  for (uint32_t sampler = 0; sampler < 3; ++sampler) gpu::GpuSetTexture(device, sampler, 0, kSamplerBits[sampler]);
  gpu::GpuSetStreamSource(device, 0, 0, 0, 0, 1);
  gpu::GpuSetStreamSource(device, 1, 0, 0, 0, 1);
  gpu::GpuSetIndices(device, 0);
}

void RenderSetTarget(uint32_t renderer, uint32_t colour, uint32_t depth, uint32_t flags) {
  Renderer* r = RendererAt(renderer);
  const uint32_t device = r->device;
  RenderResolveDepthTarget(renderer);
  // Used after the assignment below only as an address to compare, since the old object may be
  // gone by then.
  const uint32_t outgoing = r->current_color_target.object;
  if (outgoing != 0) ResolveOutgoingColour(device, outgoing);

  const uint32_t depth_object = ObjectOf(depth);
  gpu::GpuSetDepthStencil(device, depth_object != 0 ? uint32_t{RenderTextureAt(depth_object)->surface} : 0);
  SharedPtrAssign(RendererField(renderer, offsetof(Renderer, current_depth_target)), depth);
  const uint32_t depth_state = depth_object != 0 ? kDepthBoundState : 0;
  gpu::GpuSetSoftStateFieldB(device, depth_state);
  gpu::GpuSetSoftStateField(device, depth_state);

  const uint32_t incoming = ObjectOf(colour);
  SharedPtrAssign(RendererField(renderer, offsetof(Renderer, current_color_target)), colour);
  gpu::GpuSetRenderTarget(device, 0, incoming != 0 ? uint32_t{RenderTextureAt(incoming)->surface} : 0);
  // Tiling begins before the colour is drawn back, so that the copy belongs to the new tiled pass.
  if (incoming != 0 && incoming != outgoing) {
    const RenderTexture* n = RenderTextureAt(incoming);
    if (n->rect_count != 0) {
      gpu::GpuBeginTiling(device, 1, n->rect_count, RectsOf(incoming), gClearColor.address(), 1.0f, 0);
    }
    if ((flags & kSetTargetRestoreColour) != 0) RenderBlitTexture(renderer, incoming, kFilterNearest, 0, 0);
  }
  const uint32_t bound_depth = r->current_depth_target.object;
  // Depth is restored whenever the flag asks, even if the same depth target was bound before.
  if (bound_depth != 0 && (flags & kSetTargetRestoreDepth) != 0) RenderRestoreDepth(renderer, bound_depth);
}
REX_FUNC(RenderSetTarget);
