/*
 * Runs a list of registered guest routines into a half-size layer and merges that layer with the
 * source in one full-screen pass. IdListPush fills the list, PrimKind0Attach makes the layer
 * targets, and PrimKind0Draw uses both on each call without emptying the list. PrimKind0Release
 * drops the list contents and the targets but leaves the object usable for another attach, while
 * deletion also frees the list storage.
 */
#include "game/model/effect/overlay_kind0.h"

#include "game/core/memory/deleting_destructor.h"
#include "game/model/effect/constants.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/texture_desc.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(PrimObjectTable, gPrimKind0Table);

namespace {

using namespace qvr1::effect;

// The value the device's clear takes after the layer targets are bound.
constexpr uint32_t kLayerClearColour = 0xFF808000;

PrimObjectKind0& Kind0At(uint32_t effect) { return *rex::GuestPtr<PrimObjectKind0>(effect); }

// Members go in reverse order of construction and the base last, since PrimObjectDestroy ends the
// part that the others are built on.
void Kind0Destroy(uint32_t effect) {
  PrimObjectKind0& e = Kind0At(effect);
  StdSharedRelease(e.layer_depth.control);
  StdSharedRelease(e.layer_colour.control);
  GuestVectorFree(rex::GuestAddressOf(&e.callbacks));
  PrimObjectDestroy(effect);
}

}  // namespace

uint32_t PrimKind0Construct(uint32_t effect) {
  PrimObjectConstruct(effect);
  PrimObjectKind0& e = Kind0At(effect);
  // The kind's own table is written after the base constructor has run, so that later virtual
  // calls reach the PrimKind0 routines.
  e.base.table =
      FillPrimObjectTable<&PrimKind0Delete, &PrimKind0Attach, &PrimKind0Release, &PrimKind0Draw>(gPrimKind0Table);
  GuestVectorInit(rex::GuestAddressOf(&e.callbacks));
  e.layer_colour = SharedRef{};
  e.layer_depth = SharedRef{};
  e.layer_param_a = kLayerParamADefault;
  e.layer_param_b = kLayerParamBDefault;
  return effect;
}

uint32_t PrimKind0Delete(uint32_t effect, uint32_t flags) { return DeletingDestructor(effect, flags, Kind0Destroy); }

void PrimKind0Attach(uint32_t effect, uint32_t owner) {
  // The base attach comes first because the device is then looked up from the effect alone.
  PrimObjectAttach(effect, owner);
  PrimObjectKind0& e = Kind0At(effect);
  const uint32_t device = PrimObjectDevice(effect);
  // Halving drops an odd pixel: 1280 x 720 gives 640 x 360, and a height of 725 gives 362. Colour
  // and depth must share one size, as they are bound together.
  const uint32_t width = ScreenWidth(device) >> 1;
  const uint32_t height = ScreenHeight(device) >> 1;
  CreateTarget(device, rex::GuestAddressOf(&e.layer_colour), kTargetColour, width, height, kTargetFlagsRender, 0);
  CreateTarget(device, rex::GuestAddressOf(&e.layer_depth), kTargetDepth, width, height, kTargetFlagsRender,
               kTargetDepthEdramBase);
}

void PrimKind0Release(uint32_t effect) {
  PrimObjectKind0& e = Kind0At(effect);
  // Moving the end back to the beginning empties the list and keeps its storage for later
  // registrations; Kind0Destroy frees it.
  e.callbacks.end = static_cast<uint32_t>(e.callbacks.begin);
  EmptyRef(rex::GuestAddressOf(&e.layer_colour));
  EmptyRef(rex::GuestAddressOf(&e.layer_depth));
}

void PrimKind0Draw(uint32_t effect, uint32_t source, uint32_t destination) {
  PrimObjectKind0& e = Kind0At(effect);
  const uint32_t device = PrimObjectDevice(effect);
  // The scene depth is copied before the layer is bound, so the callbacks can test against the
  // scene. The later clear is for colour, and the copied depth has to survive it.
  rex::GuestVirtualCall(device, kRenderSlotCopyDepth, rex::GuestAddressOf(&e.base.owner->depth),
                        rex::GuestAddressOf(&e.layer_depth));
  rex::GuestVirtualCall(device, kRenderSlotSetTarget, rex::GuestAddressOf(&e.layer_colour),
                        rex::GuestAddressOf(&e.layer_depth), kBindWithDepth);
  rex::GuestVirtualCall(device, kRenderSlotClearColor, kLayerClearColour);
  // Entries are four-byte guest addresses, called in order of registration. An empty list leaves
  // the layer at its clear colour, and the combining pass still runs.
  for (uint32_t at = e.callbacks.begin; at < e.callbacks.end; at += 4) rex::GuestCall(rex::Load<uint32_t>(at));
  // From here the layer is read as a texture, so the destination has to replace it as the bound
  // target first.
  BindColourOnly(device, destination);
  rex::GuestVirtualCall(device, kRenderSlotBatchFlag, 0u);
  BindTexture(device, source, 0);
  BindTexture(device, rex::GuestAddressOf(&e.layer_colour), 1);
  // The callbacks may have changed these states; with them off, the quad covers the whole
  // destination and neither tests nor writes depth.
  SwitchOff(device, {kRenderSlotSetZEnable, kRenderSlotSetZWriteEnable, kRenderSlotSetBlendEnable,
                     kRenderSlotSetAlphaTestEnable});
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 1u, 1u, 1u);
  const auto& layer = *rex::GuestPtr<TextureDescription>(TextureGetDesc(e.layer_colour.object));
  // The middle two constants are the size of one layer texel in texture coordinates: a 640-wide
  // layer gives 1 / 640 = 0.0015625.
  SetConstant(device, 0, e.layer_param_a, 1.0f / static_cast<float>(static_cast<uint16_t>(layer.width)),
              1.0f / static_cast<float>(static_cast<uint16_t>(layer.height)), e.layer_param_b);
  PrimBindShader(device, kEffectShaderOverlay);
  PrimDrawScreenQuad();
}

void IdListPush(uint32_t effect, uint32_t callback) {
  // The append takes a guest address to copy from, so the value is first placed on the guest
  // stack. Duplicates are not filtered: a routine pushed twice runs twice per draw.
  rex::GuestLocal<rex::be<uint32_t>> entry;
  *entry = callback;
  GuestVectorAppend(rex::GuestAddressOf(&Kind0At(effect).callbacks), entry.address(), sizeof(uint32_t));
}

REX_FUNC(PrimKind0Construct);
REX_FUNC(PrimKind0Delete);
REX_FUNC(PrimKind0Attach);
REX_FUNC(PrimKind0Release);
REX_FUNC(PrimKind0Draw);
REX_FUNC(IdListPush);
