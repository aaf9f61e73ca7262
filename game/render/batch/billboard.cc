/*
 * Turns a centre and a size into the six vertices of a rectangle that faces the viewer. The kind-5
 * begin has to run first, because it leaves the axes in batch_matrix and the default texture
 * rectangle in uv_transform. The two short entry points work on the current system work and pass
 * zero for what they lack; a zero rectangle address selects the batch's own rectangle.
 */
#include "game/render/batch/billboard.h"

#include <array>
#include <cstddef>

#include "game/core/math/math_types.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Joins kStateTextured (0x20) and kStateLit (0x4); either bit alone gives the box texture
// coordinates.
constexpr uint32_t kStateTexturedBox = 0x24;

// hx times a row of the axes matrix (x, y, z), with w 0.
void ScaledRow(Vec4& out, const Matrix44& axes, int row, float factor) {
  const rex::be<float>* m = &axes.m[4 * row];
  out = {m[0] * factor, m[1] * factor, m[2] * factor, 0.0f};
}

}  // namespace

void PrimBox(uint32_t centre, uint32_t size) { PrimBatchBillboard(*gSystemWork, centre, size, 0, 0); }

void PrimBoxEx(uint32_t centre, uint32_t size, uint32_t colour) {
  PrimBatchBillboard(*gSystemWork, centre, size, colour, 0);
}

void PrimBatchBillboard(uint32_t work, uint32_t centre, uint32_t size, uint32_t colour, uint32_t tex_rect) {
  if (!qvr1::render::BatchOpenFor("a billboard box")) return;
  SystemWork& w = SystemWorkAt(work);
  const bool textured = (w.render_state.flags & kStateTexturedBox) != 0;
  const uint32_t format = kVertexPosition | (colour != 0 ? kVertexColour : 0) | (textured ? kVertexTexCoord : 0);
  // The first box fixes the format for the whole batch, so a later box with a colour does not add
  // the colour bit.
  if (w.batch.vertex_count == 0) w.batch.vertex_format = format;

  // The box's vectors, worked out in one stack block.
  struct BoxVectors {
    Vec4 right, down, left_side, right_side, tl, tr, br, bl;
  };
  rex::GuestLocal<BoxVectors> box;
  BoxVectors& v = *box;
  const auto at = [&](const Vec4& vector) { return rex::GuestAddressOf(&vector); };
  ScaledRow(v.right, w.batch_matrix, 0, rex::Load<float>(size) * 0.5f);
  ScaledRow(v.down, w.batch_matrix, 1, rex::Load<float>(size + 4) * 0.5f);
  // Row 1 points up, hence the sign change. With unit axes, centre (0, 0, 0) and size 4 by 2,
  // right is (2, 0, 0) and down is (0, -1, 0), so tl lands at (-2, 1, 0) and br at (2, -1, 0).
  v.down.x = -v.down.x, v.down.y = -v.down.y, v.down.z = -v.down.z;
  Vec4SubTo(at(v.left_side), centre, at(v.right));
  Vec4AddTo(at(v.right_side), centre, at(v.right));
  Vec4SubTo(at(v.tl), at(v.left_side), at(v.down));
  Vec4SubTo(at(v.tr), at(v.right_side), at(v.down));
  Vec4AddTo(at(v.br), at(v.right_side), at(v.down));
  Vec4AddTo(at(v.bl), at(v.left_side), at(v.down));

  const uint32_t rect = tex_rect != 0 ? tex_rect : rex::GuestAddressOf(w.uv_transform);
  const float u_left = rex::Load<float>(rect), v_top = rex::Load<float>(rect + 4);
  const float u_right = rex::Load<float>(rect + 8), v_bottom = rex::Load<float>(rect + 12);
  struct Corner {
    const Vec4& p;
    float u;
    float v;
  };
  const Corner corners[6] = {{v.tl, u_left, v_top},  {v.tr, u_right, v_top},   {v.bl, u_left, v_bottom},
                             {v.tr, u_right, v_top}, {v.bl, u_left, v_bottom}, {v.br, u_right, v_bottom}};
  // The six corners share one colour.
  const uint32_t packed = PrimComputeVertexColor(rex::GuestAddressOf(&w.render_state), w.batch.argument, colour);
  std::array<qvr1::render::ScreenVertexIn, 6> out;
  for (size_t k = 0; k < out.size(); ++k) {
    const Corner& c = corners[k];
    out[k] = {c.p.x, c.p.y, c.p.z, packed, c.u, c.v};
  }
  qvr1::render::EmitVertices(work, out, textured);
  // Adds one per box, not six. PrimBatchFlush skips the draw while the count is zero.
  w.batch.vertex_count = w.batch.vertex_count + 1;
}

REX_FUNC(PrimBox);
REX_FUNC(PrimBoxEx);
REX_FUNC(PrimBatchBillboard);
