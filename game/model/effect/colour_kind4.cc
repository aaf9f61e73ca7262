/*
 * The constructor installs the draw function and sets the default parameters; each draw reads the
 * parameters afresh, binds source and destination and runs the filter shader over one screen quad,
 * so a changed parameter shows at the next draw.
 */
#include "game/model/effect/colour_kind4.h"

#include "game/model/effect/constants.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(PrimObjectTable, gPrimKind4Table);

namespace {
using namespace qvr1::effect;
PrimObjectKind4& Kind4At(uint32_t effect) { return *rex::GuestPtr<PrimObjectKind4>(effect); }
}  // namespace

uint32_t PrimKind4Construct(uint32_t effect) {
  PrimObjectConstructWithDraw<&PrimKind4Draw>(effect, gPrimKind4Table);
  PrimObjectKind4& e = Kind4At(effect);
  // Clears all nine first, so the ones not set below start at zero.
  for (auto& param : e.params) param = 0.0f;
  e.params[1] = kGlowScale;
  e.params[2] = kGlowScale;
  e.params[5] = 1.0f;
  return effect;
}

void PrimKind4Draw(uint32_t effect, uint32_t source, uint32_t destination) {
  const PrimObjectKind4& e = Kind4At(effect);
  const uint32_t device = PrimObjectDevice(effect);
  BindColourOnly(device, destination);
  BindTexture(device, source, 0);
  SwitchOff(device, {kRenderSlotSetZEnable, kRenderSlotSetZWriteEnable, kRenderSlotSetBlendEnable});
  // The order is 1, 2, 6, 5, not ascending: an effect with untouched defaults sends 0.5, 0.5, 0
  // and 1.
  SetConstant(device, 0, e.params[1], e.params[2], e.params[6], e.params[5]);
  PrimBindShader(device, kEffectShaderFilter);
  PrimDrawScreenQuad();
}

REX_FUNC(PrimKind4Construct);
REX_FUNC(PrimKind4Draw);
