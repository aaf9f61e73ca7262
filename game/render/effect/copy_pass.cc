/*
 * Copies a source texture to a destination target by drawing a screen quad with the copy shader;
 * the constructor ties this draw to the pass's object table.
 */
#include "game/render/effect/copy_pass.h"

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(PrimObjectTable, gPrimCopyPassTable);

uint32_t PrimCopyPassConstruct(uint32_t pass) {
  return PrimObjectConstructWithDraw<&PrimCopyPassDraw>(pass, gPrimCopyPassTable);
}

void PrimCopyPassDraw(uint32_t pass, uint32_t source, uint32_t destination) {
  const uint32_t device = PrimObjectDevice(pass);
  // The current depth target is fetched and bound again with the new destination, so switching the
  // colour target leaves depth as it was.
  const auto depth = rex::GuestVirtualCall<uint32_t>(device, kRenderSlotGetDepthTarget);
  rex::GuestVirtualCall(device, kRenderSlotSetTarget, destination, depth, kBindWithDepth);
  qvr1::effect::BindTexture(device, source, 0);
  PrimBindShader(device, kEffectShaderCopy);
  PrimDrawScreenQuad();
}

REX_FUNC(PrimCopyPassConstruct);
REX_FUNC(PrimCopyPassDraw);
