/*
 * Provides the common part of effects that first run their image through a pre-pass into a target
 * of their own. A derived effect constructs this base, attaches, calls PrimTargetCreate with a
 * scale, runs PrimTargetPrepass while drawing, and ends with PrimTargetRelease. The pre-pass
 * target links these steps: one creates it, one fills it and hands it on, and PrimTargetEffectDraw
 * copies it to the destination.
 */
#include "game/model/effect/target_effect.h"

#include "game/core/math/guest_float.h"
#include "game/core/memory/deleting_destructor.h"
#include "game/model/effect/constants.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(PrimObjectTable, gPrimTargetEffectTable);

namespace {
PrimTargetEffect& TargetEffectAt(uint32_t effect) { return *rex::GuestPtr<PrimTargetEffect>(effect); }
uint32_t RefAddress(const SharedRef& ref) { return rex::GuestAddressOf(&ref); }
}  // namespace

namespace qvr1::effect {
void SwitchOffForPass(uint32_t device) {
  SwitchOff(device, {kRenderSlotSetBlendEnable, kRenderSlotSetZWriteEnable, kRenderSlotSetZEnable,
                     kRenderSlotSetStencilEnable, kRenderSlotSetFogEnable, kRenderSlotSetAlphaTestEnable});
}
}  // namespace qvr1::effect

uint32_t PrimTargetEffectConstruct(uint32_t effect) {
  PrimObjectConstruct(effect);
  PrimTargetEffect& e = TargetEffectAt(effect);
  // Attach and release are the plain base routines here, so this table alone neither makes nor
  // retires the pre-pass target; a derived kind does so in its own attach and release.
  e.base.table =
      FillPrimObjectTable<&PrimTargetEffectDelete, &PrimObjectAttach, &PrimObjectRelease, &PrimTargetEffectDraw>(
          gPrimTargetEffectTable);
  e.aux_target = SharedRef{};
  e.pre_target = SharedRef{};
  e.pre_params[0] = qvr1::effect::kPreParamDefault;
  for (int i = 1; i < 4; ++i) e.pre_params[i] = 0.0f;
  return effect;
}

// Derived destructors call this last. It drops the two references and then the base, and needs no
// device, unlike PrimTargetRelease.
void PrimTargetEffectDestroy(uint32_t effect) {
  PrimTargetEffect& e = TargetEffectAt(effect);
  StdSharedRelease(e.pre_target.control);
  StdSharedRelease(e.aux_target.control);
  PrimObjectDestroy(effect);
}

uint32_t PrimTargetEffectDelete(uint32_t effect, uint32_t flags) {
  return DeletingDestructor(effect, flags, PrimTargetEffectDestroy);
}

// The source argument is ignored: the image comes from the pre-pass target, which must have been
// created and filled beforehand.
void PrimTargetEffectDraw(uint32_t effect, uint32_t, uint32_t destination) {
  const uint32_t device = PrimObjectDevice(effect);
  qvr1::effect::BindColourOnly(device, destination);
  qvr1::effect::SwitchOffForPass(device);
  qvr1::effect::BindTexture(device, RefAddress(TargetEffectAt(effect).pre_target), 0);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 0u, 1u, 1u);
  PrimBindShader(device, kEffectShaderCopy);
  PrimDrawScreenQuad();
}

// Needs an attached effect, since the device and the screen size come through it. The scale
// applies to each side: 0.25 on 1280 x 720 gives 320 x 180, a sixteenth of the pixels.
void PrimTargetCreate(uint32_t effect, float scale) {
  const uint32_t device = PrimObjectDevice(effect);
  const float width = static_cast<float>(qvr1::effect::ScreenWidth(device));
  const float height = static_cast<float>(qvr1::effect::ScreenHeight(device));
  qvr1::effect::CreateListedTarget(device, RefAddress(TargetEffectAt(effect).pre_target), kTargetColour,
                                   qvr1::gf::ToInt32Saturating(width * scale),
                                   qvr1::gf::ToInt32Saturating(height * scale), kTargetFlagsRender, 0);
}

// Returns the address of the effect's own reference, not a texture and not a new share, so the
// caller must not release it. Each call overwrites the previous result, and the source must be a
// different target from the one written.
uint32_t PrimTargetPrepass(uint32_t effect, uint32_t source) {
  PrimTargetEffect& e = TargetEffectAt(effect);
  const uint32_t device = PrimObjectDevice(effect);
  qvr1::effect::BindColourOnly(device, RefAddress(e.pre_target));
  qvr1::effect::SwitchOffForPass(device);
  qvr1::effect::BindTexture(device, source, 0);
  // The four parameters travel together as one four-float constant register.
  PrimSetConstants(device, 0, 1, rex::GuestAddressOf(&e.pre_params));
  PrimBindShader(device, kEffectShaderPrepass);
  PrimDrawScreenQuad();
  return RefAddress(e.pre_target);
}

// Retires both targets through the device, so it must run while the effect can still reach its
// group.
void PrimTargetRelease(uint32_t effect) {
  PrimTargetEffect& e = TargetEffectAt(effect);
  const uint32_t device = PrimObjectDevice(effect);
  qvr1::effect::RetireTarget(device, RefAddress(e.aux_target));
  qvr1::effect::RetireTarget(device, RefAddress(e.pre_target));
}

REX_FUNC(PrimTargetEffectConstruct);
REX_FUNC(PrimTargetEffectDestroy);
REX_FUNC(PrimTargetEffectDelete);
REX_FUNC(PrimTargetEffectDraw);
REX_FUNC(PrimTargetCreate);
REX_FUNC(PrimTargetPrepass);
REX_FUNC(PrimTargetRelease);
