#include "game/render/helpers/platform_helpers.h"

#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/helpers/prim_batch_platform.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

using qvr1::render::RenderOp;

constexpr uint32_t kVectorBytes = 16;

}  // namespace

// The pair is the two integers of the renderer's final pass.
void RenderWorkSetPlatformPair(uint32_t /*work*/, int32_t a, int32_t b) { RenderOp(kRenderSlotSetFinalPassArgs, a, b); }

uint32_t RenderSetPlatformPair(uint32_t a, uint32_t b) {
  RenderWorkSetPlatformPair(SystemWorkBlock(), static_cast<int32_t>(a), static_cast<int32_t>(b));
  return 0;
}

uint32_t RenderQueryPlatformWord() { return RenderWorkQueryPlatformWord(SystemWorkBlock()); }

// Records A and B are the shared references of the current colour target and
// of the other frame's colour target; their object is the texture.
uint32_t RenderWorkQueryPlatformWord(uint32_t /*work*/) {
  return rex::GuestPtr<SharedRef>(RenderOp<uint32_t>(kRenderSlotGetCurrentColorTarget))->object;
}

uint32_t RenderQueryPlatformWordB(uint32_t /*work*/) {
  return rex::GuestPtr<SharedRef>(RenderOp<uint32_t>(kRenderSlotOtherFrameSlot))->object;
}

// The scaled parameter is the gamma setting; the two integer constants come in
// r4 and r5 and are not read.
void RenderCallPlatformOp(uint32_t /*work*/, uint32_t first, uint32_t second, float value) {
  RenderOp(kRenderSlotSetGamma, first, second, value);
}

void RenderCopyPlatformRecord(uint32_t work, uint32_t texture) {
  RenderOp(kRenderSlotSetTexture, texture, 0u);
  BoundTexture record{};
  if (texture != 0) {
    record.description = *rex::GuestPtr<TextureDescription>(rex::GuestVirtualCall<uint32_t>(texture, kTextureGetDesc));
  }
  record.entry = 0;
  SystemWorkAt(work).texture = record;
}

uint32_t RenderGetBoundPack(uint32_t work) { return SystemWorkAt(work).lists.bound_package; }

void VecCopyN(uint32_t dst, uint32_t src, uint32_t n) { sdk::crt::memcpy(dst, src, n * kVectorBytes); }

void CopyBytes(uint32_t dst, uint32_t src, uint32_t n) { sdk::crt::memcpy(dst, src, n); }

REX_FUNC(RenderWorkSetPlatformPair);
REX_FUNC(RenderSetPlatformPair);
REX_FUNC(RenderQueryPlatformWord);
REX_FUNC(RenderWorkQueryPlatformWord);
REX_FUNC(RenderQueryPlatformWordB);
REX_FUNC(RenderCallPlatformOp);
REX_FUNC(RenderCopyPlatformRecord);
REX_FUNC(RenderGetBoundPack);
REX_FUNC(VecCopyN);
REX_FUNC(CopyBytes);
