/*
 * Opens the one primitive batch and switches its textures; *gPrimBatchKind says whether a batch is
 * open. Each PrimBeginKind call ends in PrimBatchBegin, which draws a batch still open, resets the
 * counters, applies the state and then binds textures by the flags that result. Vertices are added
 * after that, and a flush draws them and closes the batch. A second texture has to be named
 * between the last flush and the begin, because the flush forgets it and the begin binds it.
 */
#include "game/render/batch/prim_batch.h"

#include <cstring>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/texture_desc.h"
#include "game/render/batch/texture_set_entry.h"
#include "game/render/helpers/prim_batch_platform.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/state/render_state_block.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gPrimBatchDrawFlags);
// Keeps the word given at the begin; a texture switch does not change it, which is how
// PrimSetTexture can go back to it.
REX_GLOBAL(rex::be<uint32_t>, gPrimBatchTexture);

namespace {

using qvr1::render::PrimBufferBegin;
using qvr1::render::RenderOp;

// The kind-5 view's third column is mirrored: the axes face the viewer.
constexpr float kAxesDepthFactor = -1.0f;

uint32_t StateFlags(uint32_t work) { return SystemWorkAt(work).render_state.flags; }

// Kinds 4 to 6 need a texture and no dual texture; kind 7 also needs the lit bit and no
// kStateNoDrawSwitch. So flags 0x20 give true for kind 5 but false for kind 7, which needs 0x24.
bool DrawSwitchOf(int32_t kind, uint32_t flags) {
  const bool textured_single = (flags & kStateTextured) != 0 && (flags & kStateDualTexture) == 0;
  if (kind >= 4 && kind <= 6) return textured_single;
  if (kind == 7) return textured_single && (flags & kStateNoDrawSwitch) == 0 && (flags & kStateLit) != 0;
  return false;
}

}  // namespace

void PrimBatchBegin(uint32_t work, uint32_t texture, int32_t kind, uint32_t draw_flags, uint32_t arg, int32_t tex_index,
                    uint64_t state_b, uint64_t state_c) {
  // Must come before any change below, since the flush draws with the vertex count and state flags
  // still held in the system work.
  if (*gPrimBatchKind != kPrimBatchNone) {
    PrimFlush();
    *gPrimBatchKind = kPrimBatchNone;
  }
  SystemWork& w = SystemWorkAt(work);
  w.batch.vertex_format = 0;
  w.batch.texture_mode = 0;
  w.batch.vertex_count = 0;
  // The StateFlags reads further down depend on this call having run.
  RenderStateApply(work, draw_flags, state_b, state_c);
  RenderOp(kRenderSlotSetWorld, gMatrixCurrent.address());
  // Other kinds start no buffer here and keep texture mode 0. Kinds 4 and 5 start theirs with word
  // 0, whatever texture was passed.
  if (kind >= 2 && kind <= 7) {
    const uint32_t mode = kind >= 4 ? 1 : 0;
    PrimBufferBegin(kind == 4 || kind == 5 ? 0 : texture, mode);
    w.batch.texture_mode = mode;
  }
  const bool blending = w.render_state.blend_enable != 0;
  RenderOp(kRenderSlotBatchFlag, static_cast<uint32_t>(DrawSwitchOf(kind, StateFlags(work)) && blending));
  // A negative index skips the call, so stage 0 is left as it is rather than cleared.
  if (tex_index >= 0) RenderCallWithContext(0, tex_index);
  const int32_t stage1 = w.stage1_texture_index;
  if (stage1 >= 0 && (StateFlags(work) & kStateDualTexture) != 0) RenderCallWithContext(1, stage1);
  // PrimBatchBillboard later hands this to the vertex colour calculation.
  w.batch.argument = arg;
  *gPrimBatchKind = kind;
  *gPrimBatchDrawFlags = draw_flags;
  *gPrimBatchTexture = texture;
}

// Passes -1 as the texture index, so the begin binds nothing to stage 0.
void PrimBeginKind2(uint32_t texture, uint32_t draw_flags, uint32_t arg, uint64_t state_b) {
  PrimBatchBegin(*gSystemWork, texture, 2, draw_flags, arg, -1, state_b, 0);
}
void PrimBeginKind3(uint32_t texture, uint32_t draw_flags, uint32_t arg, uint64_t state_b) {
  PrimBatchBegin(*gSystemWork, texture, 3, draw_flags, arg, -1, state_b, 0);
}
void PrimBeginKind4(uint32_t draw_flags, uint32_t arg, int32_t tex_index, uint64_t state_b, uint64_t state_c) {
  PrimBatchBegin(*gSystemWork, 0, 4, draw_flags, arg, tex_index, state_b, state_c);
}
void PrimBeginKind5(uint32_t ignored, uint32_t draw_flags, uint32_t arg, uint32_t uv_transform, int32_t tex_index,
                    uint64_t state_b, uint64_t state_c) {
  PrimBatchBeginTexTransform(*gSystemWork, 5, ignored, draw_flags, arg, uv_transform, tex_index, state_b, state_c);
}
void PrimBeginKind6(uint32_t texture, uint32_t draw_flags, uint32_t arg, int32_t tex_index, uint64_t state_b,
                    uint64_t state_c) {
  PrimBatchBegin(*gSystemWork, texture, 6, draw_flags, arg, tex_index, state_b, state_c);
}
void PrimBeginKind7(uint32_t texture, uint32_t draw_flags, uint32_t arg, int32_t tex_index, uint64_t state_b,
                    uint64_t state_c) {
  PrimBatchBegin(*gSystemWork, texture, 7, draw_flags, arg, tex_index, state_b, state_c);
}

void PrimBatchBeginTexTransform(uint32_t work, int32_t kind, uint32_t /*ignored*/, uint32_t draw_flags, uint32_t arg,
                                uint32_t uv_transform, int32_t tex_index, uint64_t state_b, uint64_t state_c) {
  PrimBatchBegin(work, 0, kind, draw_flags, arg, tex_index, state_b, state_c);
  SystemWork& w = SystemWorkAt(work);
  rex::be<float>* rectangle = w.uv_transform;
  if (uv_transform != 0) {
    // Left, top, right and bottom, copied so that the caller's block is not needed afterwards.
    // Without one, the box shows the whole texture, from (0, 0) to (1, 1).
    std::memcpy(rectangle, rex::GuestPtr(uv_transform), 16);
  } else {
    rectangle[0] = 0.0f, rectangle[1] = 0.0f, rectangle[2] = 1.0f, rectangle[3] = 1.0f;
  }
  rex::GuestLocal<Matrix44> model;
  rex::GuestLocal<Matrix44> view;
  // Has to be read before the push below replaces the current matrix.
  MatrixGetCurrent(model.address());
  MatrixCopy(view.address(), gViewMatrix.address());
  // Negates the third column of the copy only; gViewMatrix stays as it was.
  for (int element : {2, 6, 10, 14}) view->m[element] = view->m[element] * kAxesDepthFactor;
  MatrixPush(view.address());
  MatrixPreMultiply(model.address());
  // Inverting model and view together brings the viewer's axes back into model space;
  // PrimBatchBillboard scales rows 0 and 1 as right and up.
  MatrixInvertOrtho(0);
  MatrixGetCurrent(rex::GuestAddressOf(&w.batch_matrix));
  // Balances the push, so the caller's current matrix returns.
  MatrixPop(1);
}

void PrimSetTexture(uint32_t texture) {
  if (texture == 0xFFFFFFFFu) texture = *gPrimBatchTexture;
  const int32_t kind = *gPrimBatchKind;
  // Also covers the case of no open batch, where the call does nothing.
  if (kind < 2 || kind > 7) return;
  PrimBatchSwitchTexture(*gSystemWork, texture);
}

// The flush marks the batch closed and sets the second texture index to -1, so both are saved
// first and put back, and the batch stays open.
void PrimBatchSwitchTexture(uint32_t work, uint32_t texture) {
  const int32_t kind = *gPrimBatchKind;
  SystemWork& w = SystemWorkAt(work);
  const int32_t stage1 = w.stage1_texture_index;
  PrimBatchFlush(work);
  PrimBufferBegin(texture, w.batch.texture_mode);
  *gPrimBatchKind = kind;
  w.stage1_texture_index = stage1;
}

void PrimSetSecondTexture(uint32_t work, int32_t index) { SystemWorkAt(work).stage1_texture_index = index; }

// Returns 0 whatever the bind did, so the result does not tell whether a texture was found.
uint32_t RenderCallWithContext(uint32_t stage, int32_t index) {
  TextureSetBind(*gSystemWork, stage, index);
  return 0;
}

void TextureSetBind(uint32_t work, uint32_t stage, int32_t index) {
  const uint32_t set = *gTaskCurData;
  // One record serves all stages and describes the latest bind; when a begin binds both, that is
  // stage 1.
  BoundTexture& bound = SystemWorkAt(work).texture;
  // Clears the record only; the renderer's stage is not touched on this path.
  if (set == 0 || index == kNoTextureIndex) {
    bound = BoundTexture{};
    return;
  }
  const uint32_t entry = TextureSetEntryFor(work, set, *gTaskCurSection, index);
  const uint32_t texture = entry == 0 ? 0 : uint32_t{rex::GuestPtr<TextureEntry>(entry)->texture};
  // Runs for a zero texture too, so a missing entry empties the stage instead of leaving the
  // previous texture there.
  RenderOp(kRenderSlotSetTexture, texture, stage);
  if (texture == 0) {
    bound = BoundTexture{};
    return;
  }
  bound.description = *rex::GuestPtr<TextureDescription>(TextureGetDesc(texture));
  bound.entry = entry;
}

REX_FUNC(PrimBatchBegin);
REX_FUNC(PrimBeginKind2);
REX_FUNC(PrimBeginKind3);
REX_FUNC(PrimBeginKind4);
REX_FUNC(PrimBeginKind5);
REX_FUNC(PrimBeginKind6);
REX_FUNC(PrimBeginKind7);
REX_FUNC(PrimSetTexture);
REX_FUNC(PrimBatchSwitchTexture);
REX_FUNC(PrimSetSecondTexture);
REX_FUNC(RenderCallWithContext);
REX_FUNC(TextureSetBind);
