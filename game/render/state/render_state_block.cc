/*
 * Turns a draw's flags and state words, together with the global draw state, into a
 * RenderStateBlock, then replays that block as calls on the renderer's slots. RenderStateApply
 * joins the two halves: it builds in a local block, copies that into the work block and uploads
 * the copy. Building calls no renderer slot, so settings reach the renderer only at upload. The
 * upload also writes two switches of the current system work block into the block it is given.
 */
#include "game/render/state/render_state_block.h"

#include <algorithm>
#include <cmath>

#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kFlagLighting = 0x8;
constexpr uint32_t kFlagTextured = 0x20;
constexpr uint32_t kFlagBlend = 0x800;
constexpr uint32_t kFlagAlphaTest = 0x1000;
constexpr uint32_t kFlagStage1 = 0x2000;
constexpr uint32_t kFlagLevel = 0x4000;
constexpr uint32_t kFlagNoStage0 = 0x10000000;
constexpr uint32_t kFlagGlobalBlend = 0x20000000;
constexpr uint32_t kEffectFieldShift = 22;
// This and the next constant are values of the four-bit effect field, not shift counts or masks.
constexpr uint32_t kEffectStageShift = 3;
constexpr uint32_t kEffectProgramOverride = 4;

// Bits of mode word 0. The same word holds the alpha comparison index in bits 1-3, the alpha
// reference in bits 4-11 and the depth function in bits 17-18.
constexpr uint32_t kModeAlphaTest = 0x1;
constexpr uint32_t kModeStencilB = 0x4000;
constexpr uint32_t kModeStencilBRef = 0x8000;
constexpr uint32_t kModeDepthTest = 0x10000;

// Batch kinds whose blocks take the global blend mode when asked.
constexpr int32_t kBatchKindGlobalBlendA = 5;
constexpr int32_t kBatchKindGlobalBlendB = 7;

struct BlendCodes {
  uint32_t op, src, dst;
};
// The renderer's indices of a blend mode: 6 source - destination x source alpha,
// 66 destination - source x source alpha, 72 additive (source x source alpha +
// destination), and the rest (the default 68) the alpha blend.
BlendCodes BlendFor(uint64_t mode) {
  switch (mode) {
    case 6:
      return {1, 2, 0};
    case 66:
      return {2, 0, 2};
    case 72:
      return {0, 0, 2};
    default:
      return {0, 0, 1};
  }
}

// When either value is near zero the fog counts as off, and resolving the flags then drops the fog
// bit even though fog is enabled.
bool FogVisible() { return std::fabs(*gFogAuxB) > kFogVisibleEpsilon && std::fabs(*gFogAuxA) > kFogVisibleEpsilon; }

void BuildBlend(RenderStateBlock& b, uint32_t flags, uint64_t state_b) {
  if ((flags & kFlagBlend) == 0) return;
  const int32_t kind = *gPrimBatchKind;
  // The global mode needs both a matching batch kind and the flag; otherwise the caller's state_b
  // selects the blend.
  const bool global = (kind == kBatchKindGlobalBlendA || kind == kBatchKindGlobalBlendB) && (flags & kFlagGlobalBlend);
  const BlendCodes codes = BlendFor(global ? static_cast<uint64_t>(gDrawModeQwords->word[0]) : state_b);
  b.blend_op = codes.op;
  b.blend_src = codes.src;
  b.blend_dst = codes.dst;
  b.blend_enable = 1;
  // The alpha factors are the same for every mode; only the alpha operation follows the colour
  // operation.
  b.blend_src_alpha = 2;
  b.blend_dst_alpha = 2;
  b.blend_op_alpha = codes.op;
}

// Returns the flags with the alpha-test bit that stencil mode B adds.
uint32_t BuildStencil(RenderStateBlock& b, uint32_t flags, uint32_t mode_word, uint32_t stencil_switch) {
  b.stencil_write_mask = 255;
  b.stencil_mask = 255;
  const uint32_t value = *gDrawStencilValue;
  if ((mode_word & kModeStencilB) == 0) {
    // Without mode B, stencil is on only when the caller's switch asks for it, and the global
    // stencil value becomes the reference.
    if (stencil_switch != 0) {
      b.stencil_func = 1;
      b.stencil_ref = value;
      b.stencil_pass_op = 2;
      b.stencil_enable = 1;
    }
    return flags;
  }
  b.stencil_func = 4;
  // Here the reference is bit 15 of the mode word, and the global value only picks the pass
  // operation. Word 0xC000 gives reference 1 and operation 2 for a non-zero value, else 4; word
  // 0x4000 gives reference 0 and operation 3 for value 1, else 2.
  b.stencil_ref = (mode_word >> 15) & 1;
  if ((mode_word & kModeStencilBRef) != 0) {
    b.stencil_pass_op = value != 0 ? 2 : 4;
  } else {
    b.stencil_pass_op = value == 1 ? 3 : 2;
  }
  flags |= kFlagAlphaTest;
  // The block received its flags before this call, so the added bit must be stored again as well
  // as returned; the caller's alpha-test check reads the returned flags.
  b.flags = flags;
  b.stencil_enable = 1;
  return flags;
}

void BuildStages(RenderStateBlock& b, uint32_t flags, uint64_t state_c) {
  // Stage 1 is set up only after this test passes, so it is never enabled without stage 0.
  if ((flags & (kFlagNoStage0 | kFlagTextured)) != kFlagTextured) return;
  b.stage0_enable = 1;
  // Each pair of bits collapses to 0 or 1: state_c 0x4 gives modes 0 and 1.
  b.stage0_mode[0] = (state_c & 0x3) != 0 ? 1 : 0;
  b.stage0_mode[1] = (state_c & 0xC) != 0 ? 1 : 0;
  b.stage0_mode[2] = 1;
  b.stage0_mode[3] = 1;
  if ((flags & kFlagStage1) == 0) return;
  b.stage1_enable = 1;
  b.stage1_mode[0] = 1;
  b.stage1_mode[1] = 1;
  b.stage1_mode[2] = 0;
  b.stage1_mode[3] = 0;
}

template <typename... Args>
void Call(uint32_t renderer, RenderSlot slot, Args... args) {
  rex::GuestVirtualCall(renderer, slot, args...);
}

// Looked up through SystemWorkBlock on each call, so the upload follows the current work block
// whatever block it is given.
const DrawSwitches& CurrentSwitches() { return SystemWorkAt(SystemWorkBlock()).switches; }

}  // namespace

uint32_t RenderStateBuild(uint32_t out, uint32_t draw_flags, uint64_t state_b, uint64_t state_c,
                          uint32_t stencil_switch, uint32_t override_switch) {
  RenderStateBlock& b = *rex::GuestPtr<RenderStateBlock>(out);
  // The helpers write only the groups they enable, so anything left over from an earlier draw must
  // be cleared first.
  b = {};
  uint32_t flags = DrawFlagsResolveFog(draw_flags, *gFogEnable != 0 && FogVisible());
  b.flags = flags;
  const uint32_t field = (flags >> kEffectFieldShift) & 0xF;
  b.stage_shift = field == kEffectStageShift ? 1 : 0;
  // Only the low byte of the switch counts, so 0x100 is off.
  b.program_override_b = (field == kEffectProgramOverride || (override_switch & 0xFF) != 0) ? 1 : 0;
  BuildBlend(b, flags, state_b);
  const uint32_t mode_word = gDrawModeWords->word[0];
  flags = BuildStencil(b, flags, mode_word, stencil_switch & 0xFF);
  if ((flags & kFlagAlphaTest) != 0 || (mode_word & kModeAlphaTest) != 0) {
    // The default mode word 0x0005040A gives reference 64, doubled to 128 unless the effect field
    // is 3, and comparison index 5.
    const uint32_t reference = (mode_word >> 4) & 0xFF;
    b.alpha_ref = field == kEffectStageShift ? reference : reference * 2;
    b.alpha_func = kAlphaFuncTable[(mode_word >> 1) & 7];
    b.alpha_test_enable = 1;
  }
  if ((mode_word & kModeDepthTest) != 0) {
    b.depth_enable = 1;
    // The default mode word has bits 16 and 18 set: depth test on, function 2.
    b.depth_func = (mode_word >> 17) & 3;
  }
  // Either the object's flag or the global switch is enough to stop depth writes.
  b.depth_write = (flags & kDrawFlagNoDepthWrite) == 0 && *gDrawStateFlag == 0 ? 1 : 0;
  BuildStages(b, flags, state_c);
  // Any non-zero field takes the effect parameters, including the values 3 and 4 handled above.
  if (field != 0) {
    b.effect_enable = 1;
    b.effect_param_a = *gDrawEffectParamA;
    b.effect_param_b = *gDrawEffectParamB;
  }
  // The enable bytes count in every light mode, so mode 0 also needs at least one slot on for
  // lighting.
  b.lighting_enable = LightAnyEnabled() && (flags & kFlagLighting) != 0 ? 1 : 0;
  if ((flags & kFlagLevel) != 0) {
    b.level_enable = 1;
    b.level = static_cast<float>((flags >> 16) & 7) * kRenderLevelScale;
  }
  return out;
}

void RenderStateUpload(uint32_t block, uint32_t renderer) {
  RenderStateBlock& b = *rex::GuestPtr<RenderStateBlock>(block);
  b.work_switch_a = CurrentSwitches().view_pass_active;
  // The enables are sent on every upload, even when off, so that nothing stays on from the
  // previous draw; the details follow only when they matter.
  Call(renderer, kRenderSlotSetBlendEnable, uint32_t{b.blend_enable});
  if (b.blend_enable != 0) {
    Call(renderer, kRenderSlotSetBlendOp, uint32_t{b.blend_op}, uint32_t{b.blend_op_alpha});
    Call(renderer, kRenderSlotSetBlendFactors, uint32_t{b.blend_src}, uint32_t{b.blend_dst},
         uint32_t{b.blend_src_alpha}, uint32_t{b.blend_dst_alpha});
  }
  Call(renderer, kRenderSlotSetAlphaTestEnable, uint32_t{b.alpha_test_enable});
  // The renderer takes the reference first and the comparison code second.
  if (b.alpha_test_enable != 0) Call(renderer, kRenderSlotSetAlphaFunc, uint32_t{b.alpha_ref}, uint32_t{b.alpha_func});
  const uint32_t stencil_on = b.stencil_enable != 0 ? 1 : 0;
  Call(renderer, kRenderSlotSetStencilEnable, stencil_on);
  if (stencil_on != 0) {
    Call(renderer, kRenderSlotSetStencilWriteMask, uint32_t{b.stencil_write_mask});
    Call(renderer, kRenderSlotSetStencilOps, uint32_t{b.stencil_fail_op}, uint32_t{b.stencil_depth_fail_op},
         uint32_t{b.stencil_pass_op});
    Call(renderer, kRenderSlotSetStencilFunc, uint32_t{b.stencil_func}, uint32_t{b.stencil_ref},
         uint32_t{b.stencil_mask});
  }
  // [RenderSetDepthEnable, RenderSetDepthFunc, RenderSetDepthWrite]
  Call(renderer, kRenderSlotSetZEnable, uint32_t{b.depth_enable});
  if (b.depth_enable != 0) Call(renderer, kRenderSlotSetZFunc, uint32_t{b.depth_func});
  Call(renderer, kRenderSlotSetZWriteEnable, uint32_t{b.depth_write});
  // The override replaces the block's own cull setting completely, both the enable and the mode.
  if (CurrentSwitches().cull_override != 0) {
    Call(renderer, kRenderSlotSetCullEnable, 1u);
    Call(renderer, kRenderSlotSetCullMode, static_cast<uint32_t>(CurrentSwitches().cull_mode));
  } else {
    Call(renderer, kRenderSlotSetCullEnable, uint32_t{b.cull_enable});
    if (b.cull_enable != 0) Call(renderer, kRenderSlotSetCullMode, 0u);
  }
  // [RenderSetStageModeA, RenderSetStageModeB]: the sampler address and filter words of a stage.
  if (b.stage_shift != 0) {
    // With the shift, sampler 0 gets fixed words and the block's stage 0 words go to sampler 1
    // below.
    Call(renderer, kRenderSlotSetTextureAddress, 0u, 1u, 1u, 0u);
    Call(renderer, kRenderSlotSetTextureFilter, 0u, 0u, 0u);
  }
  if (b.stage0_enable != 0) {
    const uint32_t stage = b.stage_shift != 0 ? 1 : 0;
    Call(renderer, kRenderSlotSetTextureAddress, stage, uint32_t{b.stage0_mode[0]}, uint32_t{b.stage0_mode[1]}, 0u);
    Call(renderer, kRenderSlotSetTextureFilter, stage, uint32_t{b.stage0_mode[2]}, uint32_t{b.stage0_mode[3]});
  }
  if (b.stage1_enable != 0) {
    Call(renderer, kRenderSlotSetTextureAddress, 1u, uint32_t{b.stage1_mode[0]}, uint32_t{b.stage1_mode[1]}, 0u);
    Call(renderer, kRenderSlotSetTextureFilter, 1u, uint32_t{b.stage1_mode[2]}, uint32_t{b.stage1_mode[3]});
  }
  // The bit was resolved against the fog switch and its visibility during the build, so gFogEnable
  // is not read again.
  const uint32_t fog_on = (b.flags & kDrawFlagFog) != 0 ? 1 : 0;
  Call(renderer, kRenderSlotSetFogEnable, fog_on);
  if (fog_on != 0) {
    // [RenderSetFogParams]
    Call(renderer, kRenderSlotSetFogRange, float{*gFogStart}, float{*gFogEnd}, *gFogAuxA * kByteToColour,
         *gFogAuxB * kByteToColour);
  }
  // [RenderSetDrawParamA, RenderSetDrawParamB]: the depth bias and its slope scale.
  Call(renderer, kRenderSlotSetDepthBias, float{*gDrawParamA});
  Call(renderer, kRenderSlotSetSlopeScaleDepthBias, float{*gDrawParamB});
  // This switch goes to no renderer slot here; it is only recorded in the block.
  b.program_override_a = CurrentSwitches().pixel_override;
}

uint32_t RenderStateApply(uint32_t work, uint32_t draw_flags, uint64_t state_b, uint64_t state_c) {
  SystemWork& w = SystemWorkAt(work);
  rex::GuestLocal<RenderStateBlock> block;
  RenderStateBuild(block.address(), draw_flags, state_b, state_c, w.switches.stencil_switch,
                   w.switches.program_override_b);
  // Copy before uploading: the upload writes its switches into the block it is given, and the
  // returned address must outlive the local.
  w.render_state = *block;
  const uint32_t current = rex::GuestAddressOf(&w.render_state);
  RenderStateUpload(current, PlatformRenderer());
  return current;
}

REX_FUNC(RenderStateApply);
REX_FUNC(RenderStateBuild);
REX_FUNC(RenderStateUpload);
