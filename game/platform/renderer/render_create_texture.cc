/*
 * Builds a texture object in the caller's shared reference and then gives it storage, choosing
 * between a render target in EDRAM and a plain texture by one flag bit.
 */
#include "game/platform/renderer/render_create_texture.h"

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/render_texture.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_texture.h"

namespace {

// The format a target is sampled with and the one it is drawn with; only the last of the seven
// kinds has two different values.
struct KindFormats {
  uint32_t texture;
  uint32_t surface;
};

constexpr KindFormats kKindFormats[kTextureKindCount] = {
    {0x18280186, 0x18280186}, {0x18280086, 0x18280086}, {0x28000002, 0x28000002}, {0x2DA00196, 0x2DA00196},
    {0x2D200196, 0x2D200196}, {0x2DA2ABA4, 0x2DA2ABA4}, {0x2D200199, 0x2D20AB8D},
};

}  // namespace

void RenderCreateTexture(uint32_t out, uint32_t, uint32_t kind, uint32_t width, uint32_t height, uint32_t flags,
                         uint32_t edram_base) {
  // The check comes before the table lookup, and the caller's reference is still written, as an
  // empty one.
  if (kind >= kTextureKindCount) {
    rex::log::Get("render").error("a texture of unknown format kind {} is refused", kind);
    StdSharedFromPointer(out, 0, 0);
    return;
  }
  RenderTextureNew(out);
  const uint32_t texture = rex::GuestPtr<SharedRef>(out)->object;
  // With no texture object the reference stays empty and there is nothing to give storage to.
  if (texture == 0) return;
  const KindFormats formats = kKindFormats[kind];
  if ((flags & kTextureFlagRenderTarget) != 0) {
    rex::GuestLocal<sdk::gpu::GpuSurfaceParameters> parameters;
    parameters->edram_base = edram_base;
    parameters->hiz_base = 0;
    parameters->exponent_bias = 0;
    RenderTextureCreateTarget(texture, width, height, formats.texture, formats.surface, 0, 0, 0, parameters.address());
  } else {
    RenderTextureCreate(texture, width, height, 1, formats.texture);
  }
}
REX_FUNC(RenderCreateTexture);
