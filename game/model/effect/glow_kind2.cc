/*
 * A reduced copy of the source is blurred at three widths, and the results are added to the source
 * image by a composite shader. Each level takes two passes, across into a shared middle target and
 * then down into the level's own target. Construct only sets defaults and empty references; Attach
 * creates the targets at sizes taken from the screen, and Release drops them, so drawing belongs
 * between those two. The weight and offset arrays inside the effect are working storage that each
 * draw rewrites.
 */
#include "game/model/effect/glow_kind2.h"

#include "game/core/math/guest_float.h"
#include "game/core/memory/deleting_destructor.h"
#include "game/model/effect/blur_weights.h"
#include "game/model/effect/constants.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(PrimObjectTable, gPrimKind2Table);

namespace {

using namespace qvr1::effect;
namespace gf = qvr1::gf;

PrimObjectKind2& Kind2At(uint32_t effect) { return *rex::GuestPtr<PrimObjectKind2>(effect); }

// Releases the kind's own references, levels from last to first and then the middle target, before
// the base part is destroyed.
void Kind2Destroy(uint32_t effect) {
  PrimObjectKind2& e = Kind2At(effect);
  for (int level = 2; level >= 0; --level) StdSharedRelease(e.level_targets[level].control);
  StdSharedRelease(e.mid_target.control);
  PrimTargetEffectDestroy(effect);
}

// One blur pass: `image` at stage 0 into `target`, the offsets at registers 0-3
// and, when given, the weights at registers 4-7 (else they stay as they are).
void BlurPass(uint32_t device, uint32_t target, uint32_t image, uint32_t offsets, uint32_t weights, int32_t shader) {
  BindColourOnly(device, target);
  BindTexture(device, image, 0);
  PrimSetConstants(device, 0, 4, offsets);
  if (weights != 0) PrimSetConstants(device, 4, 4, weights);
  PrimBindShader(device, shader);
  PrimDrawScreenQuad();
}

}  // namespace

uint32_t PrimKind2Construct(uint32_t effect) {
  PrimTargetEffectConstruct(effect);
  PrimObjectKind2& e = Kind2At(effect);
  // Written after the base constructor, so this table is the one that stays in the object.
  e.base.base.table =
      FillPrimObjectTable<&PrimKind2Delete, &PrimKind2Attach, &PrimKind2Release, &PrimKind2Draw>(gPrimKind2Table);
  // Each tap is an x, y pair: tap 3 puts 3 in offsets_h[6] and offsets_v[7]. Eight pairs make 16
  // floats, the four registers that BlurPass loads. The zeros matter, because the draw rewrites
  // only the other half of each pair.
  for (int32_t tap = 0; tap < kGlowTaps; ++tap) {
    e.offsets_h[2 * tap] = static_cast<float>(tap);
    e.offsets_h[2 * tap + 1] = 0.0f;
    e.offsets_v[2 * tap] = 0.0f;
    e.offsets_v[2 * tap + 1] = static_cast<float>(tap);
  }
  for (int32_t i = 0; i < 16; ++i) {
    e.weights[i] = 0.0f;
    e.composite[i] = kGlowCompositeDefault[i];
  }
  e.mid_width = kGlowMidWidthDefault;
  e.mid_height = kGlowMidHeightDefault;
  // The references start empty; the images behind them are made in Attach.
  e.mid_target = SharedRef{};
  for (SharedRef& level : e.level_targets) level = SharedRef{};
  return effect;
}

uint32_t PrimKind2Delete(uint32_t effect, uint32_t flags) { return DeletingDestructor(effect, flags, Kind2Destroy); }

void PrimKind2Attach(uint32_t effect, uint32_t owner) {
  PrimObjectAttach(effect, owner);
  PrimTargetCreate(effect, kGlowScale);
  PrimObjectKind2& e = Kind2At(effect);
  for (auto& offset : e.offsets_h) offset = offset * kGlowScale;
  const uint32_t device = PrimObjectDevice(effect);
  // A 1280 by 720 screen gives a middle target of 640 by 360 and levels of 320 by 180. The stored
  // size keeps its fraction while the target's is truncated: a width of 1281 stores 640.5 and
  // creates 640.
  const float mid_width = static_cast<float>(ScreenWidth(device)) * kGlowScale;
  const float mid_height = static_cast<float>(ScreenHeight(device)) * kGlowScale;
  e.mid_width = mid_width;
  e.mid_height = mid_height;
  CreateTarget(device, rex::GuestAddressOf(&e.mid_target), kTargetColour, gf::ToInt32Saturating(mid_width),
               gf::ToInt32Saturating(mid_height), kTargetFlagsRender, 0);
  for (SharedRef& level : e.level_targets) {
    CreateTarget(device, rex::GuestAddressOf(&level), kTargetColour, gf::ToInt32Saturating(mid_width * kGlowScale),
                 gf::ToInt32Saturating(mid_height * kGlowScale), kTargetFlagsRender, 0);
  }
}

// Drops the images only; the weights, offsets and composite constants keep their values.
void PrimKind2Release(uint32_t effect) {
  PrimObjectKind2& e = Kind2At(effect);
  for (SharedRef& level : e.level_targets) EmptyRef(rex::GuestAddressOf(&level));
  EmptyRef(rex::GuestAddressOf(&e.mid_target));
  PrimTargetRelease(effect);
}

void PrimKind2Draw(uint32_t effect, uint32_t source, uint32_t destination) {
  PrimObjectKind2& e = Kind2At(effect);
  const uint32_t device = PrimObjectDevice(effect);
  // The reduced copy is the input of all three levels, so no level builds on the blur of the one
  // before.
  const uint32_t pre = PrimTargetPrepass(effect, source);
  SwitchOffForPass(device);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureAddress, 0u, 0u, 1u, 0u);
  rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, 0u, 1u, 1u);
  // Turns offsets counted in texels of the middle target into texture coordinates: at 640 wide an
  // offset of 1.25 becomes about 0.00195.
  const float texel_x = 1.0f / static_cast<float>(e.mid_width);
  const float texel_y = 1.0f / static_cast<float>(e.mid_height);
  // Sixteen floats, because the widest tier writes 15 taps here.
  rex::GuestLocal<rex::be<float>[16]> scratch;
  for (uint32_t level = 0; level < kGlowLevels.size(); ++level) {
    const GlowLevel& plan = kGlowLevels[level];
    PrimBlurWeights(scratch.address(), rex::GuestAddressOf(&e.weights), plan.width);
    for (int32_t tap = 0; tap < kGlowTaps; ++tap) {
      // Eight values are copied at each level, but the number of fetch offsets among them depends
      // on the width: two for 1.0, four for 2.0 and seven for 4.0.
      e.offsets_h[2 * tap] = (*scratch)[tap] * texel_x;
      e.offsets_v[2 * tap + 1] = (*scratch)[tap] * texel_y;
    }
    BlurPass(device, rex::GuestAddressOf(&e.mid_target), pre, rex::GuestAddressOf(&e.offsets_h),
             rex::GuestAddressOf(&e.weights), plan.shader);
    // Passing no weights relies on the pass just before, which loaded this level's weights into
    // registers 4-7. It must also run before the next level, which overwrites the middle target.
    BlurPass(device, rex::GuestAddressOf(&e.level_targets[level]), rex::GuestAddressOf(&e.mid_target),
             rex::GuestAddressOf(&e.offsets_v), 0, plan.shader);
  }
  BindColourOnly(device, destination);
  BindTexture(device, source, 0);
  // Level 0 goes to stage 1, up to level 2 at stage 3, since stage 0 holds the unblurred source.
  for (uint32_t stage = 1; stage <= 3; ++stage)
    BindTexture(device, rex::GuestAddressOf(&e.level_targets[stage - 1]), stage);
  // Stage 0 is included because the blur passes used it with a different addressing setting.
  for (uint32_t stage = 0; stage <= 3; ++stage) {
    rex::GuestVirtualCall(device, kRenderSlotSetTextureAddress, stage, 0u, 0u, 0u);
  }
  for (uint32_t stage = 0; stage <= 3; ++stage)
    rex::GuestVirtualCall(device, kRenderSlotSetTextureFilter, stage, 1u, 1u);
  // Registers 0-3 held the blur offsets until now, so the composite constants can go in only after
  // the last blur pass.
  PrimSetConstants(device, 0, 4, rex::GuestAddressOf(&e.composite));
  PrimBindShader(device, kEffectShaderComposite);
  PrimDrawScreenQuad();
}

REX_FUNC(PrimKind2Construct);
REX_FUNC(PrimKind2Delete);
REX_FUNC(PrimKind2Attach);
REX_FUNC(PrimKind2Release);
REX_FUNC(PrimKind2Draw);
