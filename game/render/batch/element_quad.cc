/*
 * Builds a shape element's four corners in a stack block and feeds them to the open primitive
 * batch. The three entry points differ only in the style they pass to DrawElementQuad. The main
 * quad goes out first, since the edge pass then shifts the same corners in place. An edge pass
 * also closes the caller's batch, so a new one must be begun before the next element is drawn.
 */
#include "game/render/batch/element_quad.h"

#include <array>

#include "game/core/math/math_types.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/math_functions.h"

namespace {

// The edge pass's batch: a strip (texture word 1) under these state values.
constexpr uint32_t kEdgeBatchStrip = 1;
constexpr uint64_t kEdgeStateB = 0x44;
constexpr uint64_t kEdgeStateC = 5;
// The first edge copy lies this far above the quad.
constexpr float kEdgeFirstShift = 1.0f;

// Corners c0 = (x0, y0), c1 = (x1, y0), c2 = (x0, y1), c3 = (x1, y1) and their texture coordinates.
struct Quad {
  // Emit finds the corners at the start of the block and the texture coordinates by offsetof, so
  // corner must stay the first field.
  std::array<Vec4, 4> corner;
  std::array<Vec4, 4> tex_coord;
};

// How one of the three routines draws.
struct ElementStyle {
  bool textured;
  bool edge_keeps_state_bit;
};

// Rotates about the origin of the corner coordinates, so Build calls it before adding the
// position. At 90 degrees, (10, 0) becomes (0, 10).
void Turn(Quad& quad, float angle) {
  const float radians = kElementAngleUnit * angle;
  const auto s = static_cast<float>(sdk::crt::sin(radians));
  const auto c = static_cast<float>(sdk::crt::cos(radians));
  for (Vec4& p : quad.corner) {
    // Both old values are kept because the y formula still needs x after p.x is overwritten.
    const float x = p.x;
    const float y = p.y;
    p.x = x * c - y * s;
    p.y = x * s + y * c;
  }
}

void Build(Quad& quad, const ShapeElement& e) {
  const float x0 = e.corner0.x, y0 = e.corner0.y, x1 = e.corner1.x, y1 = e.corner1.y;
  quad.corner = {Vec4{x0, y0, 0.0f, 1.0f}, Vec4{x1, y0, 0.0f, 1.0f}, Vec4{x0, y1, 0.0f, 1.0f},
                 Vec4{x1, y1, 0.0f, 1.0f}};
  if (e.angle != 0.0f) Turn(quad, e.angle);  // a NaN angle turns too
  for (Vec4& p : quad.corner) {
    p.x = p.x + e.position.x;
    p.y = p.y + e.position.y;
    p.z = p.z + e.position.z;
  }
  const float u0 = e.tex_coord0.x, v0 = e.tex_coord0.y, u1 = e.tex_coord1.x, v1 = e.tex_coord1.y;
  // Same order as the corners, so corner i and coordinate i belong together.
  quad.tex_coord = {e.tex_coord0, Vec4{u1, v0, 1.0f, 1.0f}, Vec4{u0, v1, 1.0f, 1.0f}, e.tex_coord1};
}

void Emit(const rex::GuestLocal<Quad>& quad, bool strip, bool textured) {
  const auto corner = [&quad](int i) { return quad.address() + static_cast<uint32_t>(i) * sizeof(Vec4); };
  if (!textured) {
    if (strip) {
      PrimVertex2(corner(0), corner(1));
      PrimVertex2(corner(2), corner(3));
    } else {
      PrimVertex3(corner(0), corner(1), corner(2));
      PrimVertex3(corner(1), corner(2), corner(3));
    }
    return;
  }
  const auto tex_coord = [&corner](int i) { return corner(i) + offsetof(Quad, tex_coord); };
  static constexpr int kStrip[] = {0, 1, 2, 3};
  // Spells out the two triangles that the strip 0, 1, 2, 3 forms by itself; they share the edge
  // 1-2.
  static constexpr int kTriangles[] = {0, 1, 2, 1, 2, 3};
  if (strip) {
    for (int i : kStrip) PrimVertexUV(corner(i), tex_coord(i));
  } else {
    for (int i : kTriangles) PrimVertexUV(corner(i), tex_coord(i));
  }
}

void ShiftY(Quad& quad, float shift) {
  for (Vec4& p : quad.corner) p.y = p.y + shift;
}

// Two copies of the quad, one unit above it and then shifted down by the edge
// shift, in a strip batch of their own with the colour's alpha scaled.
void EdgePass(const ShapeElement& e, rex::GuestLocal<Quad>& quad, ElementStyle style) {
  const uint32_t saved_mode = gDrawModeWords->word[0];
  rex::GuestLocal<Vec4> colour;
  *colour = e.colour;
  // Works on a copy, so the element keeps its own alpha.
  colour->w = colour->w * kElementEdgeAlpha;
  // Stays in force until after the flush below. For example, 0x12345678 becomes 0x1235520B.
  gDrawModeWords->word[0] = (saved_mode & kEdgeModeKeepMask) | kEdgeModeBits;
  const uint32_t flags = e.draw_flags;
  const uint32_t edge_flags =
      (style.edge_keeps_state_bit ? flags : flags & ~kElementDrawStateMask) | kElementDrawNoState;
  // Beginning this batch flushes the caller's open one, which draws the main quad before its edge
  // copies.
  PrimBeginKind6(kEdgeBatchStrip, edge_flags, colour.address(), e.texture_index, kEdgeStateB, kEdgeStateC);
  ShiftY(*quad, -kEdgeFirstShift);
  Emit(quad, true, style.textured);
  // Flushes the first copy and restarts the buffer, so the two strips are not joined into one.
  PrimSetTexture(kEdgeBatchStrip);
  // Counts from the already shifted corners: a corner at y 10 stands at 9 here, and the shift is
  // added to 9.
  ShiftY(*quad, kElementEdgeShift);
  Emit(quad, true, style.textured);
  PrimFlush();
  gDrawModeWords->word[0] = saved_mode;
}

void DrawElementQuad(uint32_t element, int32_t strip, ElementStyle style) {
  const ShapeElement& e = *rex::GuestPtr<ShapeElement>(element);
  rex::GuestLocal<Quad> quad;
  Build(*quad, e);
  Emit(quad, strip != 0, style.textured);
  if ((e.flags & kElementFlagEdgePass) != 0) EdgePass(e, quad, style);
}

}  // namespace

void ElementDrawPlain(uint32_t element, int32_t strip) { DrawElementQuad(element, strip, {false, false}); }
void ElementDrawTextured(uint32_t element, int32_t strip) { DrawElementQuad(element, strip, {true, false}); }
void ElementDrawTexturedKeep(uint32_t element, int32_t strip) { DrawElementQuad(element, strip, {true, true}); }

REX_FUNC(ElementDrawPlain);
REX_FUNC(ElementDrawTextured);
REX_FUNC(ElementDrawTexturedKeep);
