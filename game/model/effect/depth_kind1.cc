/*
 * The constructor sets a default parameter pair, and the draw combines the source image with the
 * depth target of the owning group in one screen quad. The effect owns no target of its own: depth
 * comes from the owner and the near distance from the current view, both looked up at draw time.
 */
#include "game/model/effect/depth_kind1.h"

#include "game/model/effect/constants.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(PrimObjectTable, gPrimKind1Table);

namespace {
using namespace qvr1::effect;
PrimObjectKind1& Kind1At(uint32_t effect) { return *rex::GuestPtr<PrimObjectKind1>(effect); }
}  // namespace

uint32_t PrimKind1Construct(uint32_t effect) {
  PrimObjectConstructWithDraw<&PrimKind1Draw>(effect, gPrimKind1Table);
  PrimObjectKind1& e = Kind1At(effect);
  e.depth_param_a = kDepthParamADefault;
  e.depth_param_b = kDepthParamBDefault;
  return effect;
}

void PrimKind1Draw(uint32_t effect, uint32_t source, uint32_t destination) {
  PrimObjectKind1& e = Kind1At(effect);
  const uint32_t device = PrimObjectDevice(effect);
  BindColourOnly(device, destination);
  BindTexture(device, source, 0);
  // Reads through the owner, so the effect must be attached to a group before it is drawn.
  const uint32_t depth = e.base.owner->depth.object;
  rex::GuestVirtualCall(device, kRenderSlotBindDepthTexture, depth, 1u);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 0u, 1u, 1u);
  // With these tests and blending off, the quad replaces what the destination held instead of
  // mixing with it.
  SwitchOff(device, {kRenderSlotSetBlendEnable, kRenderSlotSetZWriteEnable, kRenderSlotSetAlphaTestEnable,
                     kRenderSlotSetZEnable, kRenderSlotSetStencilEnable, kRenderSlotSetFogEnable});
  // Sent to register 1; with the default pair the four values are 1, the view's near depth, 0 and
  // 1.
  SetConstant(device, 1, 1.0f, gViewCurrent->near_depth, e.depth_param_a, e.depth_param_b);
  PrimBindShader(device, kEffectShaderDepth);
  PrimDrawScreenQuad();
}

REX_FUNC(PrimKind1Construct);
REX_FUNC(PrimKind1Draw);
