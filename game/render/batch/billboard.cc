#include "game/render/batch/billboard.h"

#include "game/core/math/math_types.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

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
  if (w.batch.vertex_count == 0) w.batch.vertex_format = format;

  rex::GuestLocal<Vec4> right;
  rex::GuestLocal<Vec4> down;
  ScaledRow(*right, w.batch_matrix, 0, rex::Load<float>(size) * 0.5f);
  ScaledRow(*down, w.batch_matrix, 1, rex::Load<float>(size + 4) * 0.5f);
  down->x = -down->x, down->y = -down->y, down->z = -down->z;
  rex::GuestLocal<Vec4> left_side;
  rex::GuestLocal<Vec4> right_side;
  rex::GuestLocal<Vec4> tl, tr, br, bl;
  Vec4SubTo(left_side.address(), centre, right.address());
  Vec4AddTo(right_side.address(), centre, right.address());
  Vec4SubTo(tl.address(), left_side.address(), down.address());
  Vec4SubTo(tr.address(), right_side.address(), down.address());
  Vec4AddTo(br.address(), right_side.address(), down.address());
  Vec4AddTo(bl.address(), left_side.address(), down.address());

  const uint32_t rect = tex_rect != 0 ? tex_rect : rex::GuestAddressOf(w.uv_transform);
  const float u_left = rex::Load<float>(rect), v_top = rex::Load<float>(rect + 4);
  const float u_right = rex::Load<float>(rect + 8), v_bottom = rex::Load<float>(rect + 12);
  struct Corner {
    const Vec4& p;
    float u;
    float v;
  };
  const Corner corners[6] = {{*tl, u_left, v_top},  {*tr, u_right, v_top},   {*bl, u_left, v_bottom},
                             {*tr, u_right, v_top}, {*bl, u_left, v_bottom}, {*br, u_right, v_bottom}};
  const uint32_t argument = w.batch.argument;
  for (const Corner& c : corners) {
    const uint32_t packed = PrimComputeVertexColor(rex::GuestAddressOf(&w.render_state), argument, colour);
    qvr1::render::EmitVertex(work, c.p.x, c.p.y, c.p.z, packed, textured, c.u, c.v);
  }
  w.batch.vertex_count = w.batch.vertex_count + 1;
}

REX_FUNC(PrimBox);
REX_FUNC(PrimBoxEx);
REX_FUNC(PrimBatchBillboard);
