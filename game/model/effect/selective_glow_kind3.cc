/*
 * Draws a glow from whatever a guest callback renders. PrimKind3Draw lets the callback draw into a
 * small target, optionally runs the inherited pre-pass on it, sends the image through
 * PrimKind3Blur twice on each of three shrinking levels, and blends the last level over a copy of
 * the source. Each stage reads the target written by the one before, so their order is fixed.
 * PrimKind3Attach must come before drawing or release, since both find the device through the
 * attached group.
 */
#include "game/model/effect/selective_glow_kind3.h"

#include <cmath>

#include "game/core/math/guest_float.h"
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

REX_GLOBAL(PrimObjectTable, gPrimKind3Table);

namespace {

using namespace qvr1::effect;
namespace gf = qvr1::gf;

constexpr uint32_t kGlowClearColour = 0xFF000000;
constexpr uint32_t kTaps = 13;
constexpr uint32_t kBlendGlowOver = 2;

PrimObjectKind3& Kind3At(uint32_t effect) { return *rex::GuestPtr<PrimObjectKind3>(effect); }
// Reads the group pointer, so it may be used only once attached_group is set.
uint32_t DeviceOf(const PrimObjectKind3& e) { return e.attached_group->device.address(); }

// Releases the levels from last to first, then depth and colour, the reverse of the order in which
// they are declared, and leaves the pre-pass and auxiliary targets to the base.
void Kind3Destroy(uint32_t effect) {
  PrimObjectKind3& e = Kind3At(effect);
  for (int level = 2; level >= 0; --level) {
    StdSharedRelease(e.glow_levels[level][1].control);
    StdSharedRelease(e.glow_levels[level][0].control);
  }
  StdSharedRelease(e.glow_depth.control);
  StdSharedRelease(e.glow_colour.control);
  PrimTargetEffectDestroy(effect);
}

// The source's image onto `destination` with the copy shader.
void CopySource(uint32_t device, uint32_t source, uint32_t destination) {
  BindColourOnly(device, destination);
  BindTexture(device, source, 0);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 0u, 0u, 0u);
  PrimBindShader(device, kEffectShaderCopy);
  PrimDrawScreenQuad();
}

void SwitchOffForGlow(uint32_t device) {
  SwitchOff(device, {kRenderSlotBatchFlag, kRenderSlotSetZEnable, kRenderSlotSetZWriteEnable, kRenderSlotSetBlendEnable,
                     kRenderSlotSetAlphaTestEnable});
}

}  // namespace

uint32_t PrimKind3Construct(uint32_t effect) {
  PrimTargetEffectConstruct(effect);
  PrimObjectKind3& e = Kind3At(effect);
  e.base.base.table =
      FillPrimObjectTable<&PrimKind3Delete, &PrimKind3Attach, &PrimKind3Release, &PrimKind3Draw>(gPrimKind3Table);
  e.attached_group = 0;
  e.glow_colour = SharedRef{};
  e.glow_depth = SharedRef{};
  // The references are set to empty without a release, which is right only for freshly allocated
  // memory.
  for (auto& level : e.glow_levels) level[0] = level[1] = SharedRef{};
  e.draw_callback = 0;
  e.blur_angle = 0.0f;
  e.blur_spread = kKind3TapCentre;
  e.glow_intensity = 1.0f;
  return effect;
}

uint32_t PrimKind3Delete(uint32_t effect, uint32_t flags) { return DeletingDestructor(effect, flags, Kind3Destroy); }

void PrimKind3Attach(uint32_t effect, uint32_t owner) {
  PrimObjectKind3& e = Kind3At(effect);
  // Must be set before DeviceOf, which goes through this pointer.
  e.attached_group = owner;
  const uint32_t device = DeviceOf(e);
  uint32_t width = ScreenWidth(device) >> 2;
  uint32_t height = ScreenHeight(device) >> 2;
  CreateListedTarget(device, rex::GuestAddressOf(&e.glow_colour), kTargetColour, width, height, kTargetFlagsRender, 0);
  CreateListedTarget(device, rex::GuestAddressOf(&e.glow_depth), kTargetDepth, width, height, kTargetFlagsRender,
                     kTargetDepthEdramBase);
  // The base attach has to come before PrimTargetCreate, which looks the device up through the
  // base part of the effect.
  PrimObjectAttach(effect, owner);
  PrimTargetCreate(effect, kKind3PreScale);
  // Both passes of a level share one size, halved after each level: a 1280 x 720 screen gives 320
  // x 180, 160 x 90 and 80 x 45.
  for (auto& level : e.glow_levels) {
    for (SharedRef& pass : level) {
      CreateListedTarget(device, rex::GuestAddressOf(&pass), kTargetColour, width, height, kTargetFlagsRender, 0);
    }
    width >>= 1;
    height >>= 1;
  }
}

void PrimKind3Release(uint32_t effect) {
  PrimObjectKind3& e = Kind3At(effect);
  // The callback is forgotten here, so its user has to set it again before a later draw can glow.
  e.draw_callback = 0;
  const uint32_t device = DeviceOf(e);
  RetireTarget(device, rex::GuestAddressOf(&e.glow_colour));
  RetireTarget(device, rex::GuestAddressOf(&e.glow_depth));
  for (auto& level : e.glow_levels) {
    for (SharedRef& pass : level) RetireTarget(device, rex::GuestAddressOf(&pass));
  }
  // The base retires the targets it holds itself, the pre-pass target among them.
  PrimTargetRelease(effect);
}

// Places 13 taps on a line through each pixel and weights them by table and intensity. The
// intensity enters all six passes of a draw, so it compounds: 0.5 scales the last level by 0.5 to
// the sixth power, 1/64, before any clamping by the targets.
void PrimKind3Blur(uint32_t effect, uint32_t source, uint32_t destination, float angle) {
  const PrimObjectKind3& e = Kind3At(effect);
  const uint32_t device = DeviceOf(e);
  const auto& image = *rex::GuestPtr<TextureDescription>(TextureGetDesc(rex::GuestPtr<SharedRef>(source)->object));
  // Multiplying the vertical offset by width / height keeps the tap distance equal in pixels at
  // any angle. On a 320 x 180 image, 0.01 across is 3.2 pixels, and 0.01 * 1.778 down is also 3.2
  // pixels.
  const float aspect =
      static_cast<float>(static_cast<uint16_t>(image.width)) / static_cast<float>(static_cast<uint16_t>(image.height));
  BindColourOnly(device, destination);
  BindTexture(device, source, 0);
  const float c = gf::Single(std::cos(static_cast<double>(angle)));
  const float s = gf::Single(std::sin(static_cast<double>(angle)));
  rex::GuestLocal<rex::be<float>[kTaps][4]> registers;
  for (uint32_t tap = 0; tap < kTaps; ++tap) {
    // Taps are half a unit apart before the spread is applied, running from -kKind3TapCentre for
    // tap 0 to 6 - kKind3TapCentre for tap 12. A spread of 0 puts them all on the centre pixel.
    const float d = gf::Fma(static_cast<float>(tap), 0.5f, -kKind3TapCentre) * e.blur_spread;
    (*registers)[tap][0] = kKind3TapScale * d * c;
    (*registers)[tap][1] = kKind3TapScale * aspect * d * s;
    (*registers)[tap][2] = kKind3TapWeights[tap] * e.glow_intensity;
  }
  PrimSetConstants(device, 0, kTaps, registers.address());
  PrimBindShader(device, kEffectShaderTapBlur);
  PrimDrawScreenQuad();
}

void PrimKind3Draw(uint32_t effect, uint32_t source, uint32_t destination) {
  PrimObjectKind3& e = Kind3At(effect);
  const uint32_t device = DeviceOf(e);
  // The glow target starts with the scene's depth, so the callback's drawing can be hidden by
  // nearer parts of the scene.
  rex::GuestVirtualCall(device, kRenderSlotCopyDepth, rex::GuestAddressOf(&e.attached_group->depth),
                        rex::GuestAddressOf(&e.glow_depth));
  rex::GuestVirtualCall(device, kRenderSlotSetTarget, rex::GuestAddressOf(&e.glow_colour),
                        rex::GuestAddressOf(&e.glow_depth), kBindWithDepth);
  rex::GuestVirtualCall(device, kRenderSlotClearColor, kGlowClearColour);
  const uint32_t callback = e.draw_callback;
  const uint32_t drawn = callback != 0 ? rex::GuestCall<uint32_t>(callback) : 0;
  // Written as a negated test so that a NaN intensity also takes the plain copy. The callback has
  // already run by then, even when the intensity is 0.
  if (drawn == 0 || !(static_cast<float>(e.glow_intensity) > 0.0f)) {
    SwitchOffForGlow(device);
    CopySource(device, source, destination);
    return;
  }
  uint32_t image = rex::GuestAddressOf(&e.glow_colour);
  // The first pre-pass parameter doubles as the switch: at 0 or below, the blur reads the raw glow
  // image.
  if (static_cast<float>(e.base.pre_params[0]) > 0.0f) image = PrimTargetPrepass(effect, image);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureAddress, 0u, 1u, 1u, 0u);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 0u, 1u, 1u);
  // Comes after the optional pre-pass and the callback, so whatever states they leave behind
  // cannot affect the blur quads.
  SwitchOffForGlow(device);
  rex::GuestLocal<SharedRef> in;
  // This local reference holds its own share of the current input and is reassigned after each
  // level; the release at the end of the routine gives up the last one.
  SharedPtrAssign(in.address(), image);
  for (auto& level : e.glow_levels) {
    PrimKind3Blur(effect, in.address(), rex::GuestAddressOf(&level[0]), e.blur_angle);
    // The second pass reads the first pass's target at the crossed angle, and its result becomes
    // the input of the next, smaller level.
    PrimKind3Blur(effect, rex::GuestAddressOf(&level[0]), rex::GuestAddressOf(&level[1]),
                  e.blur_angle + kKind3CrossAngle);
    SharedPtrAssign(in.address(), rex::GuestAddressOf(&level[1]));
  }
  // The source must be laid down with blending still off, because the glow is then blended onto
  // it.
  CopySource(device, source, destination);
  rex::GuestVirtualCall(device, kRenderSlotSetBlendEnable, 1u);
  rex::GuestVirtualCall(device, kRenderSlotSetBlendFactors, 0u, kBlendGlowOver, kBlendGlowOver, kBlendGlowOver);
  // The last level alone is drawn, as it already carries the blur of the two before it. The filter
  // is set again below because CopySource changed it.
  BindTexture(device, rex::GuestAddressOf(&e.glow_levels[2][1]), 0);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 0u, 1u, 1u);
  PrimBindShader(device, kEffectShaderCopy);
  PrimDrawScreenQuad();
  // Blending and the filter are put back to zero so that they do not carry over into the next
  // pass.
  rex::GuestVirtualCall(device, kRenderSlotSetBlendEnable, 0u);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 0u, 0u, 0u);
  StdSharedRelease(in->control);
}

REX_FUNC(PrimKind3Construct);
REX_FUNC(PrimKind3Delete);
REX_FUNC(PrimKind3Attach);
REX_FUNC(PrimKind3Release);
REX_FUNC(PrimKind3Draw);
REX_FUNC(PrimKind3Blur);
