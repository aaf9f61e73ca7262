// The flush of the primitive batch: program selection, constants and draw.
#include <array>

#include "game/core/math/matrix_transform.h"
#include "game/platform/renderer/renderer.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/helpers/prim_batch_platform.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_matrix.h"

REX_GLOBAL(rex::be<float>, gDrawDualScalar);

namespace {

using qvr1::render::RenderOp;
using Float4 = std::array<rex::be<float>, 4>;

// Turns a colour byte into a colour component.
constexpr float kByteToColour = 1.0f / 255.0f;
// Program numbers of the overrides.
constexpr int32_t kLitScreenPixelProgram = 23;
constexpr int32_t kAuxPixelProgram = 26;
constexpr int32_t kOverridePixelProgramA = 52;
constexpr int32_t kOverridePixelProgramB = 53;

struct Programs {
  int32_t vertex = -1;
  int32_t pixel = -1;
  int32_t layout = -1;
};

bool Has(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }
// The kinds of the colour constant B (the others take A).
bool IsWorldKind(int32_t kind) { return kind == 0 || kind == 2 || kind == 4 || kind == 6; }
// The kinds whose vertices are in the frame's 2D layout: every caller of the
// even kinds (menus, dialogs, transitions, the loading indicator, element
// quads) gives layout units, every caller of the odd kinds (billboards, strips,
// sparks and trails of the effects) points of the world.
bool IsLayoutKind(int32_t kind) { return kind % 2 == 0; }

Programs Kind7Programs(uint32_t flags) {
  const bool textured_single = Has(flags, kStateTextured) && !Has(flags, kStateNoDrawSwitch);
  if (Has(flags, kStateDualTexture)) return textured_single ? Programs{7, 23, 4} : Programs{8, 27, 4};
  const bool lit = Has(flags, kStateLit);
  const int32_t layout = 2 * static_cast<int32_t>(flags & kStateVertexNormal) + (lit ? 2 : 1);
  return {8, textured_single && lit ? 5 : 27, layout};
}

Programs SelectPrograms(int32_t kind, uint32_t flags) {
  const bool textured = Has(flags, kStateTextured);
  const bool dual = textured && Has(flags, kStateDualTexture);
  switch (kind) {
    case 0:
    case 2:
      return {6, 27, 1};
    case 1:
    case 3:
      return Has(flags, kStateVertexNormal) ? Programs{9, 27, 3} : Programs{4, 27, 1};
    case 4:
    case 6:
      if (dual) return {5, 25, 2};
      return textured ? Programs{5, 5, 2} : Programs{6, 27, 1};
    case 5:
      if (dual) return {5, 25, 2};
      return textured ? Programs{3, 5, 2} : Programs{4, 27, 1};
    case 7:
      return Kind7Programs(flags);
    default:
      return {};
  }
}

void SetDualTextures(const SystemWork& w) {
  RenderOp(kRenderSlotSetTexture, uint32_t{w.front.texture_stage1}, 1u);
  RenderOp(kRenderSlotSetTexture, uint32_t{w.front.texture_stage2}, 2u);
  RenderOp(kRenderSlotSetTextureFilter, 1u, 1u, 1u);
  RenderOp(kRenderSlotSetTextureFilter, 2u, 0u, 0u);
  RenderSetPixelConstants(PlatformRenderer(), 15, 1, rex::GuestAddressOf(&w.front.dual_constant));
}

void ApplyPixelOverrides(const SystemWork& w, Programs& programs) {
  if (w.render_state.program_override_a != 0) programs.pixel = kOverridePixelProgramA;
  if (w.switches.aux_texture_switch != 0) {
    programs.pixel = kAuxPixelProgram;
    const auto record = RenderOp<uint32_t>(kRenderSlotGetDepthTarget);
    RenderOp(kRenderSlotBindDepthTexture, rex::GuestPtr<SharedRef>(record)->object.Get(), 1u);
    RenderSetPixelConstants(PlatformRenderer(), 16, 1, rex::GuestAddressOf(&w.front.aux_constant));
  }
  if (w.render_state.program_override_b != 0) programs.pixel = kOverridePixelProgramB;
}

void StoreFloat4(uint32_t out, float a, float b, float c, float d) { *rex::GuestPtr<Float4>(out) = {a, b, c, d}; }

// The extra constants of the lit screen-kind pair: the eye, the dual scalar and the first light direction.
void SetLitScreenConstants(uint32_t renderer) {
  rex::GuestLocal<Float4> vector;
  StoreFloat4(vector.address(), 1.0f, 0.0f, 0.0f, 0.0f);
  RenderOp(kRenderSlotSetVertexConstants, 39u, 1u, vector.address());
  rex::GuestLocal<Matrix44> inverse;
  sdk::gpu::GpuMatrixInverse(inverse.address(), 0, RenderOp<uint32_t>(kRenderSlotGetView));
  RenderSetPixelConstants(renderer, 14, 1, inverse.address() + 48);
  StoreFloat4(vector.address(), *gDrawDualScalar, 0.0f, 0.0f, 0.0f);
  RenderSetPixelConstants(renderer, 1, 1, vector.address());
  const Matrix44& light = gDrawContext->light_dir_matrix;
  StoreFloat4(vector.address(), light.m[0], light.m[4], light.m[8], 0.0f);
  RenderSetPixelConstants(renderer, 4, 1, vector.address());
}

void DrawBatch(uint32_t work, int32_t kind) {
  const uint32_t renderer = PlatformRenderer();
  const SystemWork& w = SystemWorkAt(work);
  const uint32_t flags = w.render_state.flags;
  Programs programs = SelectPrograms(kind, flags);
  if (kind >= 4 && kind <= 6 && Has(flags, kStateTextured) && Has(flags, kStateDualTexture)) SetDualTextures(w);
  ApplyPixelOverrides(w, programs);

  rex::GuestLocal<Float4> colour;
  rex::GuestLocal<Float4> fog;
  const uint32_t block = rex::GuestAddressOf(&w.render_state);
  if (IsWorldKind(kind)) {
    DrawColorVecB(colour.address(), block);
  } else {
    DrawColorVecA(colour.address(), block);
  }
  DrawFogColorVec(fog.address(), block);
  RenderBindShader(renderer, programs.vertex, programs.pixel, programs.layout);
  rex::GuestLocal<Float4> effect;
  StoreFloat4(effect.address(), w.render_state.effect_param_a, w.render_state.effect_param_b, 0.0f, 0.0f);

  // The layout kinds' programs take the world matrix (c8-c11), then the screen
  // matrix; the world kinds' programs take one matrix, world x view x projection.
  rex::GuestLocal<Matrix44> transform;
  if (IsLayoutKind(kind)) {
    PrimScreenMatrix(transform.address(), *gFrameWidth, *gFrameHeight);
    RenderOp(kRenderSlotSetVertexConstants, 8u, 4u, RenderOp<uint32_t>(kRenderSlotGetWorld));
  } else {
    rex::GuestLocal<Matrix44> world_view;
    MatrixMultiply(RenderOp<uint32_t>(kRenderSlotGetWorld), RenderOp<uint32_t>(kRenderSlotGetView),
                   world_view.address());
    MatrixMultiply(world_view.address(), RenderOp<uint32_t>(kRenderSlotGetProjection), transform.address());
  }
  RenderOp(kRenderSlotSetVertexConstants, 0u, 4u, transform.address());
  if (programs.pixel == kLitScreenPixelProgram) SetLitScreenConstants(renderer);
  RenderOp(kRenderSlotSetVertexConstants, 13u, 1u, effect.address());
  RenderOp(kRenderSlotSetVertexConstants, 12u, 1u, RenderOp<uint32_t>(kRenderSlotGetFogParams));
  RenderSetPixelConstants(renderer, 2, 1, colour.address());
  RenderSetPixelConstants(renderer, 3, 1, fog.address());

  qvr1::render::PrimBufferDraw();
  for (uint32_t stage = 0; stage < 3; ++stage) RenderOp(kRenderSlotSetTexture, 0u, stage);
}

uint32_t ColourVec(uint32_t out, uint32_t block, uint32_t bit, float r, float g, float b, float a) {
  if ((rex::Load<uint32_t>(block) & bit) == 0) r = g = b = a = 0.0f;
  StoreFloat4(out, r, g, b, a);
  return out;
}

float Byte(uint32_t word, uint32_t shift) { return static_cast<float>((word >> shift) & 0xFF) * kByteToColour; }

}  // namespace

// Frame pixels to clip space, for row vectors: x from [0, w] to [-1, 1], y
// from [0, h] (downwards) to [1, -1]; z passes unchanged, so 2D vertices keep
// the depth their callers give them (z 0 is the near plane), and w is 1.
void PrimScreenMatrix(uint32_t out, float width, float height) {
  Matrix44& s = *rex::GuestPtr<Matrix44>(out);
  for (auto& element : s.m) element = 0.0f;
  s.m[0] = 2.0f / width;
  s.m[5] = -2.0f / height;
  s.m[10] = 1.0f;
  s.m[12] = -1.0f;
  s.m[13] = 1.0f;
  s.m[15] = 1.0f;
}

void PrimFlush() { PrimBatchFlush(*gSystemWork); }

void PrimBatchFlush(uint32_t work) {
  const int32_t kind = *gPrimBatchKind;
  SystemWork& w = SystemWorkAt(work);
  if (kind != kPrimBatchNone && w.batch.vertex_count != 0) DrawBatch(work, kind);
  *gPrimBatchKind = kPrimBatchNone;
  w.stage1_texture_index = -1;
}

uint32_t DrawColorVecA(uint32_t out, uint32_t block) {
  const uint32_t c = *gDrawColorA;
  const uint32_t a = ~static_cast<uint32_t>(*gDrawAlphaA);
  return ColourVec(out, block, kStateColourConstant, Byte(c, 0), Byte(c, 8), Byte(c, 16), Byte(a, 0));
}

uint32_t DrawColorVecB(uint32_t out, uint32_t block) {
  const uint32_t c = *gDrawColorB;
  const uint32_t a = *gDrawAlphaB;
  return ColourVec(out, block, kStateColourConstant, Byte(c, 24), Byte(c, 16), Byte(c, 8), Byte(a, 0));
}

uint32_t DrawFogColorVec(uint32_t out, uint32_t block) {
  const uint32_t c = *gFogColor;
  return ColourVec(out, block, kStateFog, Byte(c, 0), Byte(c, 8), Byte(c, 16), 1.0f);
}

REX_FUNC(PrimFlush);
REX_FUNC(PrimBatchFlush);
REX_FUNC(DrawColorVecA);
REX_FUNC(DrawColorVecB);
REX_FUNC(DrawFogColorVec);
