// The depth-target resolve (tile by tile under predication when the target is
// tiled) and the binding of a vertex shader, pixel shader and declaration.
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/res_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"

namespace gpu = sdk::gpu;

namespace {
constexpr uint32_t kResolveDepth = 4;
}  // namespace

// With no depth target bound there is nothing to copy and the device is left untouched.
// RenderSetTarget calls this while the outgoing target is still the current one.
void RenderResolveDepthTarget(uint32_t renderer) {
  const auto* r = rex::GuestPtr<Renderer>(renderer);
  const uint32_t target = r->current_depth_target.object;
  if (target == 0) return;
  const auto* t = rex::GuestPtr<RenderTexture>(target);
  const uint32_t flags = kResolveDepth | (t->multisample != 0 ? kResolveMultisampled : 0);
  // The signed view sends a zero count, or one with its top bit set, to the single resolve, which
  // passes neither rectangle nor point.
  const auto rect_count = static_cast<int32_t>(static_cast<uint32_t>(t->rect_count));
  if (rect_count <= 0) {
    gpu::GpuResolve(r->device, flags, 0, t->texture, 0, 0, 0, 0, 0.0f, 0, 0);
    return;
  }
  rex::GuestLocal<rex::be<int32_t>[2]> point;
  for (int32_t i = 0; i < rect_count; ++i) {
    // Each tile owns two mask bits: tiles 0, 1 and 2 give 0x3, 0xC and 0x30, so a resolve runs
    // only for its own tile.
    gpu::GpuSetPredication(r->device, 3u << (2 * i));
    (*point)[0] = t->rects[i].left;
    (*point)[1] = t->rects[i].top;
    // The device takes guest addresses, so the rectangle is located by offset. Its own left and
    // top go along as the point, which keeps the tile's place in the texture.
    const uint32_t rect = target + offsetof(RenderTexture, rects) + i * sizeof(gpu::GpuRect);
    gpu::GpuResolve(r->device, flags, rect, t->texture, point.address(), 0, 0, 0, 0.0f, 0, 0);
  }
  // Without this reset, later commands would stay limited to the last tile.
  gpu::GpuSetPredication(r->device, 0);
}
REX_FUNC(RenderResolveDepthTarget);

// Both lookups write a reference into a guest stack local, and each one is released before
// returning.
void RenderBindShader(uint32_t renderer, int32_t vertex_slot, int32_t pixel_slot, int32_t decl_slot) {
  const uint32_t table = renderer + offsetof(Renderer, res_table);
  rex::GuestLocal<SharedRef> vertex_shader;
  if (pixel_slot == kNoPixelShader) {
    RenderResTableGetBoundShader(vertex_shader.address(), table, vertex_slot, kNoPixelShader, decl_slot);
    if (vertex_shader->object != 0) rex::GuestVirtualCall(vertex_shader->object, kShaderBind);
    StdSharedRelease(vertex_shader->control);
    gpu::GpuSetPixelShader(rex::GuestPtr<Renderer>(renderer)->device, 0);
    return;
  }
  rex::GuestLocal<SharedRef> pixel_shader;
  RenderResTableGetPixelShader(pixel_shader.address(), table, static_cast<uint32_t>(pixel_slot));
  RenderResTableGetBoundShader(vertex_shader.address(), table, vertex_slot, pixel_slot, decl_slot);
  // The pair is bound only when both objects exist; otherwise the shaders already on the device
  // stay.
  if (vertex_shader->object != 0 && pixel_shader->object != 0) {
    rex::GuestVirtualCall(renderer, kRenderSlotBindShaderPair, vertex_shader.address(), pixel_shader.address());
  }
  StdSharedRelease(vertex_shader->control);
  StdSharedRelease(pixel_shader->control);
}
REX_FUNC(RenderBindShader);
