/*
 * Points the renderer's function table at small recorders, then checks how draw flags and global
 * draw state become a render state block and which renderer calls that block causes. The recorders
 * append each call as text to one shared list, so a test compares order and values in a single
 * step. Block tests go through the fixture's Build and read fields; upload tests go through
 * RenderStateApply and read the list. The rest drive the global swaps, the reset and the scratch
 * area directly. Set-up must install the recorders and reset the draw state before a test body
 * runs, as the expected values start from those defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/render_state_block.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/render_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// The recorders are free functions with no way to reach the fixture, so the list lives in a
// function static. It outlasts each test, which is why SetUp clears it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and is cut to "0.5", while 10
// goes from "10.000000" to "10." and then "10". The decimal point stops the trimming, which keeps
// the zero of 10. A float 0.2 widened to double also ends as "0.2", as its error lies beyond the
// sixth decimal.
std::string Format(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Casting every value to double lets integer and float recorders share one path, and a double
// holds any uint32_t exactly. At least one value is needed, since the loop cannot run over an
// empty brace list.
template <typename... Values>
void Note(const char* name, Values... values) {
  std::string call = name;
  call += '(';
  bool first = true;
  for (double value : {static_cast<double>(values)...}) {
    if (!first) call += ',';
    call += Format(value);
    first = false;
  }
  Calls().push_back(call + ')');
}

}  // namespace

// The recorders leave their first argument unnamed and out of the text, so expected strings list
// only the values that follow it.
void RecBlendEnable(uint32_t, uint32_t on) { Note("BlendEnable", on); }
void RecBlendOp(uint32_t, uint32_t op, uint32_t alpha) { Note("BlendOp", op, alpha); }
void RecBlendFactors(uint32_t, uint32_t a, uint32_t b, uint32_t c, uint32_t d) { Note("BlendFactors", a, b, c, d); }
void RecAlphaTestEnable(uint32_t, uint32_t on) { Note("AlphaTest", on); }
void RecAlphaFunc(uint32_t, uint32_t reference, uint32_t func) { Note("AlphaFunc", reference, func); }
void RecStencilEnable(uint32_t, uint32_t on) { Note("Stencil", on); }
void RecStencilWriteMask(uint32_t, uint32_t mask) { Note("StencilWriteMask", mask); }
// Of the three values the pass operation comes last: the upload test expects "StencilOps(0,0,4)"
// for a block whose pass op is 4.
void RecStencilOps(uint32_t, uint32_t a, uint32_t b, uint32_t c) { Note("StencilOps", a, b, c); }
// The order is function, reference, mask, as in "StencilFunc(4,1,255)".
void RecStencilFunc(uint32_t, uint32_t a, uint32_t b, uint32_t c) { Note("StencilFunc", a, b, c); }
void RecDepthEnable(uint32_t, uint32_t on) { Note("Depth", on); }
void RecDepthFunc(uint32_t, uint32_t func) { Note("DepthFunc", func); }
void RecDepthWrite(uint32_t, uint32_t on) { Note("DepthWrite", on); }
void RecCullEnable(uint32_t, uint32_t on) { Note("Cull", on); }
void RecCullMode(uint32_t, uint32_t mode) { Note("CullMode", mode); }
void RecStageModeA(uint32_t, uint32_t s, uint32_t a, uint32_t b, uint32_t c) { Note("StageA", s, a, b, c); }
void RecStageModeB(uint32_t, uint32_t s, uint32_t a, uint32_t b) { Note("StageB", s, a, b); }
void RecFogEnable(uint32_t, uint32_t on) { Note("Fog", on); }
void RecFogParams(uint32_t, float a, float b, float c, float d) { Note("FogParams", a, b, c, d); }
void RecDrawParamA(uint32_t, float value) { Note("ParamA", value); }
void RecDrawParamB(uint32_t, float value) { Note("ParamB", value); }
REX_FUNC(RecBlendEnable);
REX_FUNC(RecBlendOp);
REX_FUNC(RecBlendFactors);
REX_FUNC(RecAlphaTestEnable);
REX_FUNC(RecAlphaFunc);
REX_FUNC(RecStencilEnable);
REX_FUNC(RecStencilWriteMask);
REX_FUNC(RecStencilOps);
REX_FUNC(RecStencilFunc);
REX_FUNC(RecDepthEnable);
REX_FUNC(RecDepthFunc);
REX_FUNC(RecDepthWrite);
REX_FUNC(RecCullEnable);
REX_FUNC(RecCullMode);
REX_FUNC(RecStageModeA);
REX_FUNC(RecStageModeB);
REX_FUNC(RecFogEnable);
REX_FUNC(RecFogParams);
REX_FUNC(RecDrawParamA);
REX_FUNC(RecDrawParamB);

namespace {

using rex::GuestAddressOfFunction;

// The scratch tests count on these 256 bytes: one fills them in steps of 16, the other asks for
// halves of 128.
constexpr uint32_t kStateScratchBytes = 0x100;

class RenderStateTest : public qvr1::testing::RenderTest {
 protected:
  // The base set-up runs first because renderer() is read straight after it. Recorders go in
  // before any state call, so whatever a test uploads is caught.
  void SetUp() override {
    RenderTest::SetUp();
    Calls().clear();
    // The renderer's first word holds the address of its function table. Entries are four bytes
    // wide, so slot 3 would sit at table + 12.
    const uint32_t table = rex::Load<uint32_t>(renderer());
    const auto put = [table](RenderSlot slot, uint32_t function) { rex::Store(table + slot * 4, function); };
    put(kRenderSlotSetBlendEnable, GuestAddressOfFunction<&RecBlendEnable>());
    put(kRenderSlotSetBlendOp, GuestAddressOfFunction<&RecBlendOp>());
    put(kRenderSlotSetBlendFactors, GuestAddressOfFunction<&RecBlendFactors>());
    put(kRenderSlotSetAlphaTestEnable, GuestAddressOfFunction<&RecAlphaTestEnable>());
    put(kRenderSlotSetAlphaFunc, GuestAddressOfFunction<&RecAlphaFunc>());
    put(kRenderSlotSetStencilEnable, GuestAddressOfFunction<&RecStencilEnable>());
    put(kRenderSlotSetStencilWriteMask, GuestAddressOfFunction<&RecStencilWriteMask>());
    put(kRenderSlotSetStencilOps, GuestAddressOfFunction<&RecStencilOps>());
    put(kRenderSlotSetStencilFunc, GuestAddressOfFunction<&RecStencilFunc>());
    put(kRenderSlotSetZEnable, GuestAddressOfFunction<&RecDepthEnable>());
    put(kRenderSlotSetZFunc, GuestAddressOfFunction<&RecDepthFunc>());
    put(kRenderSlotSetZWriteEnable, GuestAddressOfFunction<&RecDepthWrite>());
    put(kRenderSlotSetCullEnable, GuestAddressOfFunction<&RecCullEnable>());
    put(kRenderSlotSetCullMode, GuestAddressOfFunction<&RecCullMode>());
    put(kRenderSlotSetTextureAddress, GuestAddressOfFunction<&RecStageModeA>());
    put(kRenderSlotSetTextureFilter, GuestAddressOfFunction<&RecStageModeB>());
    put(kRenderSlotSetFogEnable, GuestAddressOfFunction<&RecFogEnable>());
    put(kRenderSlotSetFogRange, GuestAddressOfFunction<&RecFogParams>());
    put(kRenderSlotSetDepthBias, GuestAddressOfFunction<&RecDrawParamA>());
    put(kRenderSlotSetSlopeScaleDepthBias, GuestAddressOfFunction<&RecDrawParamB>());
    work_ = MemAlloc(sizeof(SystemWork));
    // The work block is cleared so that its switches start at 0; a test then sets only the ones it
    // is about, such as cull_override.
    std::fill_n(rex::GuestPtr(work_), sizeof(SystemWork), uint8_t{0});
    *gSystemWork = work_;
    // The scratch area is described by its start and end addresses, and this comes before the
    // reset below because DrawStateReset also empties that area.
    scratch_ = MemAlloc(kStateScratchBytes);
    *gDrawScratch = {scratch_, scratch_ + kStateScratchBytes, 0, 0};
    DrawStateDataInit();
    DrawStateReset();
    block_ = MemAlloc(kRenderStateBlockSize);
  }
  // The blocks go back to the heap before the base fixture is torn down, in the reverse order of
  // their allocation.
  void TearDown() override {
    MemHeapFree(block_);
    MemHeapFree(scratch_);
    MemHeapFree(work_);
    RenderTest::TearDown();
  }
  // Fills the block with 0xA5 before building, so a field that RenderStateBuild leaves alone
  // cannot pass for a written 0 or 1. The reference returned is to the one shared block: the next
  // Build overwrites what an earlier reference shows, so finish checking one result before asking
  // for another.
  const RenderStateBlock& Build(uint32_t flags, uint64_t state_b = 68, uint64_t state_c = 0,
                                uint32_t stencil_switch = 0, uint32_t override_switch = 0) {
    std::fill_n(rex::GuestPtr(block_), kRenderStateBlockSize, uint8_t{0xA5});
    EXPECT_EQ(RenderStateBuild(block_, flags, state_b, state_c, stencil_switch, override_switch), block_);
    return *rex::GuestPtr<RenderStateBlock>(block_);
  }
  uint32_t work_ = 0;
  uint32_t scratch_ = 0;
  uint32_t block_ = 0;
};

// One row: draw flags and settings, and the block fields they must give.
struct BuildCase {
  const char* what;
  // In the rows, 0x800 turns blending on, 0x1000 turns the alpha test on and bit 31 turns depth
  // writes off.
  uint32_t flags;
  // Kept at 64 bits because the high half counts: 0x100000006 must take the fallback blend,
  // whereas cut to 32 bits it would read as mode 6.
  uint64_t state_b;
  // The rows agree with this layout: bit 0 alpha test, bits 1 to 3 its function, bits 4 to 11 its
  // reference, bit 14 stencil mode B, bit 15 the stencil reference, bit 16 depth test, bits 17 and
  // 18 its function. So 0x0005040A gives alpha function 5, reference 0x40, depth on and depth
  // function 2.
  uint32_t mode_word;
  uint32_t stencil_value;
  // When 1, selects stencil mode A, where the reference is the stencil value itself: 7 in the row
  // that uses it.
  uint32_t stencil_switch;
  // Expected.
  uint32_t resolved;
  uint32_t blend[4];    // enable, op, src, dst
  uint32_t alpha[3];    // enable, reference, function
  uint32_t depth[3];    // enable, function, write
  uint32_t stencil[4];  // enable, function, reference, pass op
};

// The reference is doubled, 64 to 128, unless the effect field at bit 22 is 3. It is not clamped:
// 0xA1 gives 322. Stencil mode B also adds 0x1000 to the resolved flags, so its rows expect an
// alpha test although their flags are 0; mode word bit 0 enables the test without touching the
// flags. In mode B the pass op depends on both the stencil value and the reference bit: value 1
// gives 2 with the bit set and 3 with it clear.
TEST_F(RenderStateTest, BuildTurnsFlagsAndModeWordIntoTheBlock) {
  const BuildCase cases[] = {
      {"defaults, no blending", 0, 68, 0x0005040A, 1, 0, 0, {0, 0, 0, 0}, {0, 0, 0}, {1, 2, 1}, {0, 0, 0, 0}},
      {"blend mode 6", 0x800, 6, 0x0005040A, 1, 0, 0x800, {1, 1, 2, 0}, {0, 0, 0}, {1, 2, 1}, {0, 0, 0, 0}},
      {"blend mode 66", 0x800, 66, 0x0005040A, 1, 0, 0x800, {1, 2, 0, 2}, {0, 0, 0}, {1, 2, 1}, {0, 0, 0, 0}},
      {"blend mode 72", 0x800, 72, 0x0005040A, 1, 0, 0x800, {1, 0, 0, 2}, {0, 0, 0}, {1, 2, 1}, {0, 0, 0, 0}},
      {"other blend modes fall back",
       0x800,
       0x100000006,
       0x0005040A,
       1,
       0,
       0x800,
       {1, 0, 0, 1},
       {0, 0, 0},
       {1, 2, 1},
       {0, 0, 0, 0}},
      {"alpha test flag, doubled reference",
       0x1000,
       68,
       0x0005040A,
       1,
       0,
       0x1000,
       {0, 0, 0, 0},
       {1, 128, 5},
       {1, 2, 1},
       {0, 0, 0, 0}},
      {"effect field 3 keeps the reference",
       0x00C01000,
       68,
       0x0005040A,
       1,
       0,
       0x00C01000,
       {0, 0, 0, 0},
       {1, 64, 5},
       {1, 2, 1},
       {0, 0, 0, 0}},
      {"no depth writes by flag 31",
       0x80000000,
       68,
       0x0005040A,
       1,
       0,
       0x80000000,
       {0, 0, 0, 0},
       {0, 0, 0},
       {1, 2, 0},
       {0, 0, 0, 0}},
      {"depth test off, alpha by mode bit 0",
       0,
       68,
       0x00000A17,
       1,
       0,
       0,
       {0, 0, 0, 0},
       {1, 2 * 0xA1, 3},
       {0, 0, 1},
       {0, 0, 0, 0}},
      {"stencil mode A with the switch", 0, 68, 0x0005040A, 7, 1, 0, {0, 0, 0, 0}, {0, 0, 0}, {1, 2, 1}, {1, 1, 7, 2}},
      {"stencil mode B, ref bit set, value 0",
       0,
       68,
       0x0005C40A,
       0,
       0,
       0x1000,
       {0, 0, 0, 0},
       {1, 128, 5},
       {1, 2, 1},
       {1, 4, 1, 4}},
      {"stencil mode B, ref bit set, value 1",
       0,
       68,
       0x0005C40A,
       1,
       0,
       0x1000,
       {0, 0, 0, 0},
       {1, 128, 5},
       {1, 2, 1},
       {1, 4, 1, 2}},
      {"stencil mode B, ref bit clear, value 1",
       0,
       68,
       0x0005440A,
       1,
       0,
       0x1000,
       {0, 0, 0, 0},
       {1, 128, 5},
       {1, 2, 1},
       {1, 4, 0, 3}},
      {"stencil mode B, ref bit clear, value 2",
       0,
       68,
       0x0005440A,
       2,
       0,
       0x1000,
       {0, 0, 0, 0},
       {1, 128, 5},
       {1, 2, 1},
       {1, 4, 0, 2}},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The mode word and the stencil value reach the build through globals, not arguments, so both
    // must be set before Build is called.
    gDrawModeWords->word[0] = c.mode_word;
    *gDrawStencilValue = c.stencil_value;
    const RenderStateBlock& b = Build(c.flags, c.state_b, 0, c.stencil_switch);
    EXPECT_EQ(b.flags, c.resolved);
    EXPECT_EQ((std::vector<uint32_t>{b.blend_enable, b.blend_op, b.blend_src, b.blend_dst}),
              (std::vector<uint32_t>(c.blend, c.blend + 4)));
    // The alpha half is checked only for blending rows: its operation follows the colour
    // operation, while its factors are 2 and 2 whatever the colour factors are.
    if (c.blend[0] != 0) {
      EXPECT_EQ(b.blend_op_alpha, c.blend[1]);
      EXPECT_EQ(b.blend_src_alpha, 2u);
      EXPECT_EQ(b.blend_dst_alpha, 2u);
    }
    EXPECT_EQ((std::vector<uint32_t>{b.alpha_test_enable, b.alpha_ref, b.alpha_func}),
              (std::vector<uint32_t>(c.alpha, c.alpha + 3)));
    EXPECT_EQ((std::vector<uint32_t>{b.depth_enable, b.depth_func, b.depth_write}),
              (std::vector<uint32_t>(c.depth, c.depth + 3)));
    EXPECT_EQ((std::vector<uint32_t>{b.stencil_enable, b.stencil_func, b.stencil_ref, b.stencil_pass_op}),
              (std::vector<uint32_t>(c.stencil, c.stencil + 4)));
    // Both masks are 255 in every row, including those with the stencil off.
    EXPECT_EQ(b.stencil_write_mask, 255u);
    EXPECT_EQ(b.stencil_mask, 255u);
    EXPECT_EQ(b.cull_enable, 0);
  }
}

TEST_F(RenderStateTest, BuildStagesEffectLightingLevelAndOverrides) {
  *gDrawEffectParamA = 0.25f;
  *gDrawEffectParamB = 0.75f;
  // The flags carry small fields beside single bits: 5 at bit 16 is the level and 2 at bit 22 is
  // the effect. The state value 0x6 sets both of the first two stage-0 modes, where 0x8 further
  // down sets just the second.
  const RenderStateBlock& textured = Build(0x2020 | 0x4000 | (5u << 16) | (2u << 22), 68, 0x6);
  EXPECT_EQ(textured.stage0_enable, 1);
  EXPECT_EQ((std::vector<uint32_t>{textured.stage0_mode[0], textured.stage0_mode[1], textured.stage0_mode[2],
                                   textured.stage0_mode[3]}),
            (std::vector<uint32_t>{1, 1, 1, 1}));
  EXPECT_EQ(textured.stage1_enable, 1);
  EXPECT_EQ(textured.stage1_mode[0], 1u);
  EXPECT_EQ(textured.stage1_mode[2], 0u);
  EXPECT_EQ(textured.effect_enable, 1);
  EXPECT_EQ(textured.effect_param_a, 0.25f);
  EXPECT_EQ(textured.effect_param_b, 0.75f);
  EXPECT_EQ(textured.level_enable, 1);
  EXPECT_EQ(textured.level, 5 * kRenderLevelScale);
  EXPECT_EQ(textured.stage_shift, 0);
  EXPECT_EQ(textured.program_override_b, 0);

  // This build reuses the block that `textured` refers to, so every check on `textured` has to
  // stand above this line.
  const RenderStateBlock& sampler_only_b = Build(0x20, 68, 0x8);
  EXPECT_EQ(sampler_only_b.stage0_mode[0], 0u);
  EXPECT_EQ(sampler_only_b.stage0_mode[1], 1u);
  EXPECT_EQ(sampler_only_b.stage1_enable, 0);
  EXPECT_EQ(Build(0x10000020).stage0_enable, 0) << "flag 0x10000000 suppresses the stage-0 set-up";
  // Value 4 of the field at bit 22 sets the program override by itself; the next line gets the
  // same result from the switch argument with no flags at all.
  EXPECT_EQ(Build(0x4u << 22).program_override_b, 1);
  EXPECT_EQ(Build(0, 68, 0, 0, 1).program_override_b, 1);
  EXPECT_EQ(Build(0x3u << 22).stage_shift, 1);

  EXPECT_EQ(Build(0x8).lighting_enable, 0) << "no light enabled";
  // Slot 2 alone is enough to turn lighting on, so the build must look beyond the first slot. Flag
  // 0x8 is still required, as the last check shows.
  gDrawContext->light_enable.slot[2] = 1;
  EXPECT_EQ(Build(0x8).lighting_enable, 1);
  EXPECT_EQ(Build(0).lighting_enable, 0);
}

TEST_F(RenderStateTest, FogBitNeedsFogOnAndVisibleAndOverrideFlagsApply) {
  DrawSetFogAux(1.0f, 1.0f);
  EXPECT_EQ(Build(0x80).flags, 0u) << "fog off clears the bit";
  DrawSetFogEnable(1);
  EXPECT_EQ(Build(0x80).flags, 0x80u);
  // A second value equal to the epsilon already counts as not visible; the bit survives only above
  // it.
  DrawSetFogAux(1.0f, kFogVisibleEpsilon);
  EXPECT_EQ(Build(0x80).flags, 0u) << "fog not visible";
  EXPECT_EQ(DrawFlagsResolve(0x80), 0x80u) << "the interface's resolution ignores visibility";

  // Bits 0x880 are taken out of the object's flags and then set from the values given here. With
  // fog on, 0x1 becomes 0x1 | 0x880 = 0x881.
  DrawModifyFlags(0x800 | 0x80, 0, 0, 0x800 | 0x80, 0);  // force blending on, fog bit from the values
  EXPECT_EQ(DrawFlagsResolve(0x1), 0x881u) << "fog on: the fog bit still comes from the object only if set";
  DrawSetFogEnable(0);
  // The fog switch acts after the forced bits: 0x81 loses 0x80 to the mask, gains 0x880, then
  // loses 0x80 again because fog is off, leaving 0x801.
  EXPECT_EQ(DrawFlagsResolve(0x81), 0x801u);
  EXPECT_EQ(*gDrawFlagMask, ~0x880u);
}

TEST_F(RenderStateTest, GlobalBlendModeOnlyInsideKindFiveOrSevenBatches) {
  // The global mode 66 gives operation 2 and the argument 6 gives operation 1, so blend_op alone
  // tells which of them was used.
  gDrawModeQwords->word[0] = 66;
  const uint32_t flags = 0x20000800;
  EXPECT_EQ(Build(flags, 6).blend_op, 1u) << "no batch open";
  *gPrimBatchKind = 5;
  EXPECT_EQ(Build(flags, 6).blend_op, 2u);
  // The batch of kind 5 is still open here, so only the absent flag can make the build fall back
  // to the argument.
  EXPECT_EQ(Build(0x800, 6).blend_op, 1u) << "without flag 0x20000000";
  *gPrimBatchKind = 7;
  EXPECT_EQ(Build(flags, 6).blend_op, 2u);
  *gPrimBatchKind = 4;
  EXPECT_EQ(Build(flags, 6).blend_op, 1u);
}

// A feature that is off uploads just its enable call: AlphaTest(0) has no AlphaFunc after it and
// Fog(0) no FogParams. Blending is on with mode 66, hence operation 2 for colour and alpha, then
// colour factors 0 and 2 and alpha factors 2 and 2. The two depth parameters are sent last.
TEST_F(RenderStateTest, ApplyCopiesToTheWorkBlockAndUploadsInOrder) {
  SystemWorkAt(work_).switches.view_pass_active = 1;
  SystemWorkAt(work_).switches.pixel_override = 1;
  *gDrawParamA = 0.5f;
  *gDrawParamB = 2.0f;
  // The result is the address of the block inside the work area, not of a temporary, so the checks
  // below read it there.
  EXPECT_EQ(RenderStateApply(work_, 0x800 | 0x20, 66, 0x1), rex::GuestAddressOf(&SystemWorkAt(work_).render_state));
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"BlendEnable(1)", "BlendOp(2,2)", "BlendFactors(0,2,2,2)", "AlphaTest(0)",
                                      "Stencil(0)", "Depth(1)", "DepthFunc(2)", "DepthWrite(1)", "Cull(0)",
                                      "StageA(0,1,0,0)", "StageB(0,1,1)", "Fog(0)", "ParamA(0.5)", "ParamB(2)"}));
  const RenderStateBlock& current = SystemWorkAt(work_).render_state;
  EXPECT_EQ(current.flags, 0x820u);
  // Both values come from the work block's switches set at the top, view_pass_active and
  // pixel_override, not from the flags.
  EXPECT_EQ(current.work_switch_a, 1);
  EXPECT_EQ(current.program_override_a, 1);
}

// Turns on what the test above leaves off. The alpha reference stays 64 because the effect field
// is 3, which also causes the stage shift: stage 0 gets a fixed set-up and index 1 is written
// twice. The second write is the one that lasts, so the order of those calls matters.
TEST_F(RenderStateTest, UploadStencilFogStageShiftAndCullOverride) {
  gDrawModeWords->word[0] = 0x0005C40A;
  *gDrawStencilValue = 0;
  DrawSetFogEnable(1);
  DrawSetFogRange(10.0f, 20.0f);
  // Both values are uploaded divided by 255: 255 becomes 1 and 51 becomes 0.2, the last two
  // numbers of FogParams.
  DrawSetFogAux(255.0f, 51.0f);
  // Culling comes from the work block here; no draw flag passed below asks for it.
  SystemWorkAt(work_).switches.cull_override = 1;
  SystemWorkAt(work_).switches.cull_mode = 2;
  RenderStateApply(work_, 0x80 | 0x20 | 0x2000 | (3u << 22), 68, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"BlendEnable(0)",
                                               "AlphaTest(1)",
                                               "AlphaFunc(64,5)",
                                               "Stencil(1)",
                                               "StencilWriteMask(255)",
                                               "StencilOps(0,0,4)",
                                               "StencilFunc(4,1,255)",
                                               "Depth(1)",
                                               "DepthFunc(2)",
                                               "DepthWrite(1)",
                                               "Cull(1)",
                                               "CullMode(2)",
                                               "StageA(0,1,1,0)",
                                               "StageB(0,0,0)",
                                               "StageA(1,0,0,0)",
                                               "StageB(1,1,1)",
                                               "StageA(1,1,1,0)",
                                               "StageB(1,0,0)",
                                               "Fog(1)",
                                               "FogParams(10,20,1,0.2)",
                                               "ParamA(0)",
                                               "ParamB(0)"}));
}

TEST_F(RenderStateTest, ModeWordSwapsAndResetDefaults) {
  // Selector 2 stores into both words: the swaps of word 1 and word 0 that follow each get 0x11
  // back.
  EXPECT_EQ(DrawSwapModeWord(2, 0x11), kDrawModeWordDefault);
  EXPECT_EQ(gDrawModeWords->word[1], 0x11u);
  EXPECT_EQ(DrawSwapModeWord(1, 0x22), 0x11u) << "which 1 returns the old word 1";
  EXPECT_EQ(DrawSwapModeWord(0, 0x33), 0x11u);
  EXPECT_EQ(DrawSwapModeWord(-1, 0x44), 0x33u) << "which -1 stores nothing";
  EXPECT_EQ((std::vector<uint32_t>{gDrawModeWords->word[0], gDrawModeWords->word[1]}),
            (std::vector<uint32_t>{0x33, 0x22}));
  // A value above 32 bits must come back whole from the next swap. The 5 stored there stays in
  // word 1 and is what the check after the reset looks for.
  EXPECT_EQ(DrawSwapModeQword(1, 0x100000000), 0u);
  EXPECT_EQ(DrawSwapModeQword(1, 5), 0x100000000u);
  EXPECT_EQ(DrawSwapStateFlag(2, 7), 0u);
  EXPECT_EQ(DrawSwapStateFlag(0, 0), 7u);
  EXPECT_EQ(DrawSwapFogColor(0x123456), 0u);
  EXPECT_EQ(DrawSwapFogColor(0), 0x123456u);

  *gPrimBatchKind = 5;
  *gDrawStencilValue = 9;
  // The state is moved off its defaults before the reset, so the checks below cannot pass on
  // values that were right already.
  gDrawModeQwords->word[0] = 6;
  DrawStateReset();
  EXPECT_EQ(*gPrimBatchKind, kPrimBatchNone);
  EXPECT_EQ(*gDrawStencilValue, 1u);
  EXPECT_EQ(gDrawModeWords->word[0], kDrawModeWordDefault);
  EXPECT_EQ(gDrawModeWords->word[1], kDrawModeWordDefault);
  EXPECT_EQ(gDrawModeQwords->word[0], 68u);
  EXPECT_EQ(gDrawModeQwords->word[1], 5u) << "word 1 has no reset";

  // Equal start and end leave a range of zero, and the scale becomes infinite instead of being
  // guarded.
  DrawSetFogRange(3.0f, 3.0f);
  EXPECT_TRUE(std::isinf(*gFogScale));
}

// Offsets run as follows: size 0 takes nothing, 1 takes 16, 16 takes the next 16, and 208 starts
// at 32 and ends at 240. A request for 17 rounds to 32 and does not fit the last 16 bytes, but a
// request for 16 does and fills the area exactly.
TEST_F(RenderStateTest, ScratchRoundsUpToSixteenAndRefusesPastTheEnd) {
  EXPECT_EQ(DrawScratchAlloc(0), scratch_);
  EXPECT_EQ(DrawScratchAlloc(1), scratch_);
  EXPECT_EQ(DrawScratchAlloc(16), scratch_ + 16);
  EXPECT_EQ(DrawScratchAlloc(kStateScratchBytes - 48), scratch_ + 32);
  EXPECT_EQ(DrawScratchAlloc(17), 0u) << "only 16 bytes are left";
  EXPECT_EQ(DrawScratchAlloc(-32), 0u) << "a negative size is refused";
  EXPECT_EQ(DrawScratchAlloc(16), scratch_ + kStateScratchBytes - 16) << "a refusal takes nothing";
  EXPECT_EQ(DrawScratchAlloc(1), 0u);
  DrawStateReset();
  EXPECT_EQ(DrawScratchAlloc(kStateScratchBytes), scratch_) << "the reset empties the area";
}

// A full area refuses every later request of its frame, frame after frame: the
// run of refusing frames is told once, and the frame that fits again tells its count.
TEST_F(RenderStateTest, ScratchRefusalsAreToldOnceARun) {
  qvr1::testing::LogCapture log;
  // One call stands for one frame: the reset opens it, then each request asks for 128 of 256
  // bytes. Two fit and the rest are refused, so frame(4) refuses 2.
  const auto frame = [this](int32_t requests) {
    DrawStateReset();
    for (int32_t k = 0; k < requests; ++k) DrawScratchAlloc(kStateScratchBytes / 2);
  };
  frame(4);
  frame(3);
  frame(2);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"the draw scratch area cannot take 128 bytes (0 of 256 left this frame); its "
                                      "refusals are counted until a frame fits"}))
      << "frames one to three refused 2, 1 and 0 requests";
  // The recovery is not told during the third frame, though that one already fits, but only once
  // the next has begun. Its count covers the whole run: 2 + 1 + 0 = 3.
  frame(2);
  EXPECT_EQ(log.messages().size(), 2u);
  EXPECT_EQ(log.messages().back(), "the draw scratch area holds a frame's requests again, after refusing 3 in all");
  frame(3);
  EXPECT_EQ(log.messages().size(), 3u) << "a new run is told anew";
  EXPECT_TRUE(log.ContainsPrefix("the draw scratch area cannot take 128 bytes"));
}

}  // namespace
