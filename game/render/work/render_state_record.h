// The render state block: the 152-byte record of renderer states that every
// primitive batch and model part builds from its draw flags, its blend mode
// (stateB), its sampler word (stateC) and the draw-state settings, and then
// sends to the renderer (render_state_block.h). The current block is
// SystemWork::render_state; its first word, the resolved flags, drives shader
// selection. Where the model part drawing reads a field under another name,
// that name follows in brackets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

struct RenderStateBlock {
  rex::be<uint32_t> flags;  // resolved draw flags (+0x1000 in stencil mode B)
  uint8_t blend_enable;
  uint8_t unused_5[3];
  rex::be<uint32_t> blend_op;
  rex::be<uint32_t> blend_src;
  rex::be<uint32_t> blend_dst;
  rex::be<uint32_t> blend_op_alpha;
  rex::be<uint32_t> blend_src_alpha;
  rex::be<uint32_t> blend_dst_alpha;
  uint8_t alpha_test_enable;  // +32
  uint8_t unused_33[3];
  rex::be<uint32_t> alpha_ref;
  rex::be<uint32_t> alpha_func;
  uint8_t depth_enable;  // +44
  uint8_t unused_45[3];
  rex::be<uint32_t> depth_func;
  uint8_t depth_write;         // +52
  uint8_t cull_enable;         // +53 [override A]
  uint8_t stage_shift;         // +54 effect field 3: stage-0 words go to stage 1 [override B]
  uint8_t work_switch_a;       // +55 copy of switches.view_pass_active [override default]
  uint8_t program_override_a;  // +56 copy of switches.pixel_override
  uint8_t program_override_b;  // +57
  uint8_t unused_58[2];
  rex::be<uint32_t> stencil_write_mask;  // +60
  rex::be<uint32_t> stencil_enable;
  rex::be<uint32_t> stencil_func;
  rex::be<uint32_t> stencil_ref;
  rex::be<uint32_t> stencil_mask;
  rex::be<uint32_t> stencil_fail_op;
  rex::be<uint32_t> stencil_depth_fail_op;
  rex::be<uint32_t> stencil_pass_op;
  uint8_t stage0_enable;  // +92
  uint8_t unused_93[3];
  rex::be<uint32_t> stage0_mode[4];  // +96: A, B, C, D
  uint8_t stage1_enable;             // +112
  uint8_t unused_113[3];
  rex::be<uint32_t> stage1_mode[4];  // +116: A, B, C, D
  uint8_t effect_enable;             // +132
  uint8_t unused_133[3];
  rex::be<float> effect_param_a;  // +136 [depth cue]
  rex::be<float> effect_param_b;  // +140
  uint8_t lighting_enable;        // +144
  uint8_t level_enable;           // +145 [second light]
  uint8_t unused_146[2];
  rex::be<float> level;  // +148 [second light scale]
};
REX_CHECK_OFFSET(RenderStateBlock, blend_enable, 4);
REX_CHECK_OFFSET(RenderStateBlock, alpha_test_enable, 32);
REX_CHECK_OFFSET(RenderStateBlock, depth_write, 52);
REX_CHECK_OFFSET(RenderStateBlock, cull_enable, 53);
REX_CHECK_OFFSET(RenderStateBlock, stage_shift, 54);
REX_CHECK_OFFSET(RenderStateBlock, work_switch_a, 55);
REX_CHECK_OFFSET(RenderStateBlock, program_override_a, 56);
REX_CHECK_OFFSET(RenderStateBlock, program_override_b, 57);
REX_CHECK_OFFSET(RenderStateBlock, stencil_write_mask, 60);
REX_CHECK_OFFSET(RenderStateBlock, stencil_pass_op, 88);
REX_CHECK_OFFSET(RenderStateBlock, stage0_enable, 92);
REX_CHECK_OFFSET(RenderStateBlock, stage1_enable, 112);
REX_CHECK_OFFSET(RenderStateBlock, stage1_mode, 116);
REX_CHECK_OFFSET(RenderStateBlock, effect_enable, 132);
REX_CHECK_OFFSET(RenderStateBlock, effect_param_a, 136);
REX_CHECK_OFFSET(RenderStateBlock, lighting_enable, 144);
REX_CHECK_OFFSET(RenderStateBlock, level_enable, 145);
REX_CHECK_OFFSET(RenderStateBlock, level, 148);
REX_CHECK_SIZE(RenderStateBlock, 152);
inline constexpr uint32_t kRenderStateBlockSize = sizeof(RenderStateBlock);
