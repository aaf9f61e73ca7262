/*
 * Draws one subset of a mesh. ModelDrawPart gathers its inputs in a PartDraw, applies the part's
 * render state, and lets the helpers bind textures, programs, streams and constants before a
 * single indexed draw. The order matters: the state is applied before the block's settings are
 * read, and a later texture binding replaces an earlier one on the same stage. The region and
 * screen-texture answers are worked out once, then steer both the choice of programs and the
 * bindings that go with them. Unbind ends the drawn and the refused path alike.
 */
#include "game/render/model/model_part_draw.h"

#include "game/core/math/math_types.h"
#include "game/core/math/matrix_transform.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/model/model_part_draw_programs.h"
#include "game/render/model/model_part_draw_region.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/state/draw_colour.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/render_state_block.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_bindings.h"
#include "sdk/gpu/gpu_matrix.h"

// Lit draws multiply this by the part's light_factors, component by component, and load the
// product in pixel register 12.
REX_GLOBAL(Vec4, gSceneLightVector);

namespace {

// When this bit is set in the block's flags, red, green and blue are scaled by 1/128 like alpha,
// instead of by 1/255.
constexpr uint32_t kStateFlagFullAlphaScale = 0x20;

// Renderer settings and program data.
constexpr int32_t kDrawValueDefault = 14;
constexpr int32_t kDrawValueAfter = 30;
constexpr float kColourByteScale = 1.0f / 255.0f;  // KC
constexpr float kAlphaScale = 1.0f / 128.0f;       // KA
constexpr float kRegionVectorWOffset = 0.5f;       // KP
constexpr float kOverrideConstant = 1.0f;          // F16

// Vertex constant registers.
constexpr uint32_t kVsViewProjection = 0;
// A matrix fills four registers, so the blocks abut: world 8 to 11 below fog at 12, then region A
// 18 to 21, region B 22 to 25 and the world variant 26 to 29. Moving one start or lengthening an
// upload overwrites a neighbour.
constexpr uint32_t kVsWorld = 8;
constexpr uint32_t kVsFog = 12;
constexpr uint32_t kVsDepthCue = 13;
constexpr uint32_t kVsColour = 14;
constexpr uint32_t kVsOverride = 16;
constexpr uint32_t kVsRegionA = 18;
constexpr uint32_t kVsRegionB = 22;
constexpr uint32_t kVsWorldVariant = 26;
// Pixel constant registers.
constexpr uint32_t kPsColourA = 2;
constexpr uint32_t kPsFog = 3;
// Four lights fill registers 4 to 7 with directions and 8 to 11 with colours, which ends just
// below the scene light at 12.
constexpr uint32_t kPsLightDirections = 4;
constexpr uint32_t kPsLightColours = 8;
constexpr uint32_t kPsSceneLight = 12;
constexpr uint32_t kPsSecondLight = 13;
constexpr uint32_t kPsEye = 14;
constexpr uint32_t kPsLightColourA = 17;
constexpr uint32_t kPsLightColourB = 18;
constexpr uint32_t kPsOverrideColour = 19;
constexpr uint32_t kPsRegion = 20;

// Keeps two vectors next to each other in guest memory, so that one call with a count of 2 can
// load both registers.
struct VecPair {
  Vec4 v[2];
};

void VertexConstants(uint32_t renderer, uint32_t start, uint32_t count, uint32_t data) {
  rex::GuestVirtualCall(renderer, kRenderSlotSetVertexConstants, start, count, data);
}
void SetTexture(uint32_t renderer, uint32_t texture, uint32_t stage) {
  rex::GuestVirtualCall(renderer, kRenderSlotSetTexture, texture, stage);
}
void SetStream(uint32_t renderer, uint32_t buffer, uint32_t word, uint32_t stream) {
  rex::CallOperation(renderer, kRenderSetStreamSource, buffer, word, stream);
}
// The texture object of a shared reference.
uint32_t TextureOf(const SharedRef& reference) { return reference.object; }

void SetVec(Vec4& v, float x, float y, float z, float w) {
  v.x = x;
  v.y = y;
  v.z = z;
  v.w = w;
}
// Product indexes four floats from this pointer, so x, y, z and w must stay adjacent and in that
// order.
const rex::be<float>* Floats(const Vec4& v) { return &v.x; }
void Product(Vec4& out, const rex::be<float>* a, const rex::be<float>* b) {
  // The four products are computed before SetVec stores anything, so out may be the same vector as
  // a or b.
  SetVec(out, a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]);
}

// Everything one draw reads, gathered once.
struct PartDraw {
  uint32_t work;
  const SystemWork& w;
  uint32_t renderer;
  // The same block as the reference below: the address goes to the colour functions, which take
  // guest addresses, and the reference serves direct reads.
  uint32_t state;  // the render state block's address
  const RenderStateBlock& block;
  const ModelSubset* subset;
  const ModelPart* part;
  const ModelGeometry* geometry;
  uint32_t part_flags;
  bool two_streams;
};

// Gives 0 for a plain-texture part or with blending off. Otherwise a two-stream part follows
// stage0_enable and a one-stream part follows its colour-terms flag, so a one-stream part without
// that flag gives 0 even while blending.
uint32_t DrawSwitchValue(const PartDraw& d) {
  if ((d.part_flags & kModelPartPlainTexture) != 0 || d.block.blend_enable == 0) return 0;
  if (d.two_streams) return d.block.stage0_enable != 0 ? 1 : 0;
  return (d.part_flags & kModelPartColourTerms) != 0 ? 1 : 0;
}

bool RegionEnabled(const PartDraw& d, uint32_t subset) {
  // The global switch admits a subset whose region_receive is 0, while the per-draw switch needs
  // that field set. The sphere test comes last, so its matrix work is skipped when the switches
  // already say no.
  const bool enabled =
      d.w.switches.region_enable_global != 0 || (d.w.switches.region_enable_draw != 0 && d.subset->region_receive != 0);
  return enabled && ModelSubsetInRegion(d.work, subset);
}

// Binds the screen-size target to stage 1 when the part asks for it in place
// of its own stage-1 texture; true when bound.
bool BindScreenTexture(const PartDraw& d) {
  const bool wanted = (d.part_flags & kModelPartScreenTexture) != 0 && (d.part_flags & kModelPartPlainTexture) == 0 &&
                      d.part->stage1_texture == 0;
  if (wanted) SetTexture(d.renderer, TextureOf(d.w.target_display), 1);
  return wanted;
}

void BindTextureSets(const PartDraw& d, bool screen_texture) {
  const int32_t stage0 = d.part->stage0_texture;
  const int32_t stage1 = d.part->stage1_texture;
  if (d.block.stage0_enable != 0 && stage0 != kModelNoTexture) RenderCallWithContext(0, stage0);
  // The screen target is already on stage 1 when screen_texture is true, and binding the part's
  // own entry here would replace it.
  if (d.block.stage1_enable != 0 && stage1 != kModelNoTexture && !screen_texture) {
    RenderCallWithContext(1, stage1);
  }
}

void ScalePartColour(const PartDraw& d, Vec4& c) {
  const auto& in = d.part->colour;
  const bool full_alpha_scale = (d.block.flags & kStateFlagFullAlphaScale) != 0;
  // Colour 255 becomes 1.0 at the byte scale but about 1.99 with the flag set. Alpha uses 1/128 in
  // both cases, so 128 is its 1.0.
  const float rgb_scale = full_alpha_scale ? kAlphaScale : kColourByteScale;
  SetVec(c, in[0] * rgb_scale, in[1] * rgb_scale, in[2] * rgb_scale, in[3] * kAlphaScale);
}

// The renderer's primitive type of a subset's kind; 0 for a kind it cannot draw.
uint32_t PrimitiveType(uint32_t kind) {
  if (kind == kModelPrimitiveList) return 4;
  if (kind == kModelPrimitiveStrip) return 6;
  return 0;
}

// Copies the state into plain flags for the program tables. The screen_texture and region
// arguments must be the values the draw also uses for its bindings, or the programs would not
// match what is loaded.
ModelProgramPair SelectPrograms(const PartDraw& d, bool screen_texture, bool region) {
  ModelProgramInputs in;
  in.part_flags = d.part_flags;
  in.world_variant = (d.part->draw_flags & kModelDrawWorldVariant) != 0;
  in.stage0_in_use = d.block.stage0_enable != 0;
  in.screen_texture = screen_texture;
  in.lighting = d.block.lighting_enable != 0;
  in.light_colours = d.w.switches.light_colour_switch != 0;
  in.second_light = d.block.level_enable != 0;
  in.region = region;
  in.four_lights = gDrawContext->light_mode != 0;
  in.override_a = d.block.cull_enable != 0;
  in.override_b = d.block.stage_shift != 0;
  in.override_default = d.block.work_switch_a != 0;
  in.override_program = d.w.switches.override_program != 0;
  return d.two_streams ? ModelProgramPairTwoStreams(in) : ModelProgramPairOneStream(in);
}

// Row 3 of the view's inverse: the eye position.
void EyePosition(uint32_t view, Vec4& eye) {
  rex::GuestLocal<Matrix44> inverse;
  sdk::gpu::GpuMatrixInverse(inverse.address(), 0, view);
  SetVec(eye, inverse->m[12], inverse->m[13], inverse->m[14], inverse->m[15]);
}

void BindOneStream(const PartDraw& d, ModelProgramPair pair, uint32_t view) {
  const DrawSwitches& switches = d.w.switches;
  // Runs after BindTextureSets, so the effect texture takes stage 0 from the part's own texture.
  // The same switch makes the one-stream choice end with the override pixel program, which goes
  // with the colour loaded here.
  if (switches.override_program != 0) {
    rex::GuestVirtualCall(d.renderer, kRenderSlotSetTextureAddress, 0u, 2u, 2u, 0u);
    SetTexture(d.renderer, TextureOf(d.w.shared_stage_effect), 0);
    rex::GuestLocal<Vec4> colour;
    SetVec(*colour, switches.override_colour1, switches.override_colour2, switches.override_colour3, 0.0f);
    RenderSetPixelConstants(d.renderer, kPsOverrideColour, 1, colour.address());
  }
  SetStream(d.renderer, d.geometry->vertex_buffer, d.subset->stream0_word, 0);
  RenderBindShader(d.renderer, pair.vertex, pair.pixel, kModelLayoutOneStream);
  // Tests the chosen program and not the screen flag, because an override may have replaced the
  // screen program after the table picked it.
  if (pair.pixel == kModelScreenPixelProgram) {
    SetTexture(d.renderer, TextureOf(d.w.target_display), 1);
    rex::GuestLocal<Vec4> eye;
    EyePosition(view, *eye);
    RenderSetPixelConstants(d.renderer, kPsEye, 1, eye.address());
  }
}

void BindTwoStreams(const PartDraw& d, ModelProgramPair pair) {
  constexpr uint32_t kSecondStreamWord = 48;
  // A subset with second_stream set needs geometry that has its second-stream record, since its
  // vertex buffer is read from there directly.
  const ModelSecondStream* second = d.geometry->second_stream.get();
  SetStream(d.renderer, d.geometry->vertex_buffer, d.subset->stream0_word, 0);
  SetStream(d.renderer, second->vertex_buffer, kSecondStreamWord, 1);
  RenderBindShader(d.renderer, pair.vertex, pair.pixel, kModelLayoutTwoStreams);
}

void LoadRegionConstants(const PartDraw& d) {
  const RegionRecord& record = d.w.region;
  rex::GuestLocal<Vec4> region;
  *region = record.vector;
  // The offset goes into the local copy. Adding it to the record itself would make it grow with
  // each draw; a w of 0.25 is loaded as 0.75.
  region->w = region->w + kRegionVectorWOffset;
  VertexConstants(d.renderer, kVsRegionB, 4, rex::GuestAddressOf(&record.matrix_b));
  VertexConstants(d.renderer, kVsRegionA, 4, rex::GuestAddressOf(&record.matrix_a));
  RenderSetPixelConstants(d.renderer, kPsRegion, 1, region.address());
  // Comes after the part's textures are bound, so the region target replaces whatever was on stage
  // 1.
  SetTexture(d.renderer, TextureOf(record.target), 1);
  rex::GuestVirtualCall(d.renderer, kRenderSlotSetTextureFilter, 1u, 1u, 1u);
  rex::GuestVirtualCall(d.renderer, kRenderSlotSetTextureAddress, 1u, 1u, 1u, 0u);
}

// Light directions: column i of the upper three rows of the direction matrix,
// for the first `count` columns.
void LoadLightDirections(uint32_t renderer, uint32_t count) {
  // Each direction is gathered from a column into a row, because a register takes four consecutive
  // floats: light 1 reads m[1], m[5] and m[9] and fills elements 4 to 7. The colour matrix goes
  // out as it stands, one row per light. One matrix has room for a count of at most 4.
  const Matrix44& dir = gDrawContext->light_dir_matrix;
  rex::GuestLocal<Matrix44> columns;
  for (uint32_t i = 0; i < count; ++i) {
    columns->m[4 * i + 0] = dir.m[i];
    columns->m[4 * i + 1] = dir.m[4 + i];
    columns->m[4 * i + 2] = dir.m[8 + i];
    columns->m[4 * i + 3] = 0.0f;
  }
  RenderSetPixelConstants(renderer, kPsLightDirections, count, columns.address());
  RenderSetPixelConstants(renderer, kPsLightColours, count, rex::GuestAddressOf(&gDrawContext->light_color_matrix));
}

void LoadLightConstants(const PartDraw& d, uint32_t view) {
  const auto* factors = d.part->light_factors;
  if (d.w.switches.light_colour_switch != 0) {
    rex::GuestLocal<Vec4> a;
    rex::GuestLocal<Vec4> b;
    Product(*a, Floats(d.w.light_colour_a), factors);
    Product(*b, Floats(d.w.light_colour_b), factors);
    RenderSetPixelConstants(d.renderer, kPsLightColourA, 1, a.address());
    RenderSetPixelConstants(d.renderer, kPsLightColourB, 1, b.address());
  }
  const int32_t mode = gDrawContext->light_mode;
  // Mode 0 loads one light and mode 1 loads four. In any other mode only the two light colours
  // above are loaded, and only if their switch is on.
  if (mode != 0 && mode != 1) return;
  rex::GuestLocal<Vec4> scene;
  Product(*scene, factors, Floats(*gSceneLightVector));
  rex::GuestLocal<Vec4> second;
  SetVec(*second, d.block.level, 0.0f, 0.0f, 0.0f);
  rex::GuestLocal<Vec4> eye;
  EyePosition(view, *eye);
  LoadLightDirections(d.renderer, mode == 0 ? 1 : 4);
  RenderSetPixelConstants(d.renderer, kPsSceneLight, 1, scene.address());
  // The eye shares its register with the one that BindOneStream loads for the screen program. Both
  // are derived from the same view, so loading it twice does no harm.
  if (d.block.level_enable != 0) {
    RenderSetPixelConstants(d.renderer, kPsEye, 1, eye.address());
    RenderSetPixelConstants(d.renderer, kPsSecondLight, 1, second.address());
  }
}

// Clears both streams and stages 0 to 2 whichever path the draw took, so a one-stream part leaves
// no second stream behind.
void Unbind(const PartDraw& d) {
  for (uint32_t stage = 0; stage < 3; ++stage) SetTexture(d.renderer, 0, stage);
  SetStream(d.renderer, 0, 0, 0);
  SetStream(d.renderer, 0, 0, 1);
  sdk::gpu::GpuSetBoundObject(rex::GuestPtr<Renderer>(d.renderer)->device, 0);
  // Uses the same test as the draw value set at the start of ModelDrawPart, so the value is either
  // set both before and after the draw or left alone.
  if (d.block.work_switch_a == 0) RenderSetDrawValue(d.renderer, kDrawValueAfter);
}

}  // namespace

void ModelDrawPart(uint32_t work, uint32_t mesh_data, uint32_t subset) {
  const auto* mesh = rex::GuestPtr<ModelMeshData>(mesh_data);
  const auto* sub = rex::GuestPtr<ModelSubset>(subset);
  const auto* part = rex::GuestPtr<ModelPart>(mesh->parts + sizeof(ModelPart) * sub->part_index);
  const SystemWork& w = SystemWorkAt(work);
  const PartDraw d{work,
                   w,
                   PlatformRenderer(),
                   rex::GuestAddressOf(&w.render_state),
                   w.render_state,
                   sub,
                   part,
                   mesh->geometry.get(),
                   part->part_flags,
                   sub->second_stream != 0};

  // The high word is widened before the shift, as shifting a 32-bit value by 32 is undefined. High
  // 1 and low 2 give 0x0000000100000002.
  const uint64_t state_c = (uint64_t{part->state_c_high} << 32) | part->state_c_low;
  // The PartDraw holds a reference to the block, not a copy, so the reads below see the block as
  // this call leaves it.
  RenderStateApply(work, d.part_flags, part->state_b, state_c);
  rex::GuestVirtualCall(d.renderer, kRenderSlotBatchFlag, DrawSwitchValue(d));
  if (d.block.work_switch_a == 0) {
    const int32_t value = w.switches.model_draw_value;
    // Only -1 stands for the default of 14; any other setting, 0 included, is passed on unchanged.
    RenderSetDrawValue(d.renderer, value == -1 ? kDrawValueDefault : value);
  }
  const bool region = RegionEnabled(d, subset);
  const bool screen_texture = BindScreenTexture(d);
  BindTextureSets(d, screen_texture);

  rex::GuestLocal<Vec4> part_colour;
  ScalePartColour(d, *part_colour);
  rex::GuestLocal<Vec4> colour_a;
  rex::GuestLocal<Vec4> vertex_colour;
  rex::GuestLocal<Vec4> fog_colour;
  DrawColorVecA(colour_a.address(), d.state);
  DrawColorSelect(vertex_colour.address(), d.state, part_colour.address());
  DrawFogColorVec(fog_colour.address(), d.state);

  const auto view = rex::GuestVirtualCall<uint32_t>(d.renderer, kRenderSlotGetView);
  const auto projection = rex::GuestVirtualCall<uint32_t>(d.renderer, kRenderSlotGetProjection);
  rex::GuestLocal<Matrix44> view_projection;
  // The view comes first in the product. The view address itself is kept, because the eye position
  // is later derived from it.
  MatrixMultiply(view, projection, view_projection.address());
  rex::GuestLocal<Vec4> depth_cue;
  SetVec(*depth_cue, d.block.effect_param_a, d.block.effect_param_b, 0.0f, 0.0f);

  const ModelProgramPair pair = SelectPrograms(d, screen_texture, region);
  if (d.two_streams) {
    BindTwoStreams(d, pair);
  } else {
    BindOneStream(d, pair, view);
  }
  const auto world = rex::GuestVirtualCall<uint32_t>(d.renderer, kRenderSlotGetWorld);
  const int32_t world_program = d.two_streams ? kModelWorldProgramTwoStreams : kModelWorldProgramOneStream;
  // True only when the table chose the world-variant program and no override replaced it. That
  // program gets the world matrix here as well as in the usual world registers below.
  if (pair.vertex == world_program) VertexConstants(d.renderer, kVsWorldVariant, 4, world);
  // The same field is the override_a input of the program choice, so these two registers are
  // loaded whenever that override is asked for, even if a later one wins.
  if (d.block.cull_enable != 0) {
    rex::GuestLocal<VecPair> override_pair;
    SetVec(override_pair->v[0], kOverrideConstant, 0.0f, 0.0f, 0.0f);
    override_pair->v[1] = *vertex_colour;
    VertexConstants(d.renderer, kVsOverride, 2, override_pair.address());
  }
  VertexConstants(d.renderer, kVsColour, 1, vertex_colour.address());
  if (region) LoadRegionConstants(d);
  if (d.block.lighting_enable != 0) LoadLightConstants(d, view);

  VertexConstants(d.renderer, kVsWorld, 4, world);
  VertexConstants(d.renderer, kVsViewProjection, 4, view_projection.address());
  VertexConstants(d.renderer, kVsDepthCue, 1, depth_cue.address());
  VertexConstants(d.renderer, kVsFog, 1, rex::GuestVirtualCall<uint32_t>(d.renderer, kRenderSlotGetFogParams));
  RenderSetPixelConstants(d.renderer, kPsColourA, 1, colour_a.address());
  RenderSetPixelConstants(d.renderer, kPsFog, 1, fog_colour.address());

  // The renderer's tables know list and strip only: another kind is refused
  // rather than handed on as an out-of-range type.
  const uint32_t type = PrimitiveType(sub->primitive_kind);
  // A refused kind only skips the draw call. Control still reaches Unbind, so the textures and
  // streams bound above are released.
  if (type == 0) {
    rex::log::Get("render").error(
        "model subset 0x{:08X}: primitive kind {} is neither a list (4) nor a strip (5); "
        "not drawn",
        subset, static_cast<uint32_t>(sub->primitive_kind));
  } else {
    rex::CallOperation(d.renderer, kRenderDrawIndexed, type, static_cast<uint32_t>(d.geometry->index_buffer),
                       static_cast<uint32_t>(sub->range_first), static_cast<uint32_t>(sub->range_second),
                       static_cast<uint32_t>(sub->range_third));
  }
  Unbind(d);
}
REX_FUNC(ModelDrawPart);
