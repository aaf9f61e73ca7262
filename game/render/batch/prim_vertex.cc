/*
 * Takes vertices as guest addresses and appends them, placed on the screen, to the primitive
 * buffer. The PrimVertex calls add the current system work block and forward to the
 * PrimBatchVertex writers, which meet in WriteVertex. That either emits the vertex at once or, for
 * rectangles, goes through RectangleCorner, which holds one corner until its partner arrives. Both
 * paths take their colour from PrimComputeVertexColor and end in EmitVertices. Vertex count,
 * format, colour argument and pending corner are shared through the work block's batch state, so
 * vertices must arrive in order and inside an open batch.
 */
#include "game/render/batch/prim_vertex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "game/core/math/guest_float.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/helpers/prim_batch_platform.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/state/draw_colour.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

using Float4 = std::array<rex::be<float>, 4>;

// A colour component of 1.0 packs as 255.
constexpr float kColorChannelScale = 255.0f;
// When clear, a vertex's own colour is ignored and white is the base.
constexpr uint32_t kStateVertexColourBase = 0x2;
constexpr uint32_t kStateColourScalesAlpha = 0x20;
// If all three bits are clear, the draw-colour term is left out and the base colour packs as it
// is.
constexpr uint32_t kStateColourModeMask = 0x700;
constexpr uint32_t kStateTexelCoordinates = 0x40000000;
constexpr int32_t kRectangleKind = 4;

const Float4& F4(uint32_t address) { return *rex::GuestPtr<Float4>(address); }

PrimBatchState& Batch(uint32_t work) { return SystemWorkAt(work).batch; }

uint32_t Count(uint32_t work) { return Batch(work).vertex_count; }

// Only the first vertex of a batch sets the format, so this has to run before CountVertex raises
// the count from 0.
void NoteFormatAndCount(uint32_t work, uint32_t format) {
  if (Count(work) == 0) Batch(work).vertex_format = format;
}

void CountVertex(uint32_t work) { Batch(work).vertex_count = Count(work) + 1; }

uint32_t RenderStateOf(uint32_t work) { return rex::GuestAddressOf(&SystemWorkAt(work).render_state); }
uint32_t BoundTextureOf(uint32_t work) { return rex::GuestAddressOf(&SystemWorkAt(work).texture); }

uint32_t ColourOf(uint32_t work, uint32_t colour) {
  return PrimComputeVertexColor(RenderStateOf(work), Batch(work).argument, colour);
}

// The vertex colour as PrimComputeVertexColor packs it, from host values.
uint32_t PackArgb(const Float4& c) {
  const auto channel = [](float component) -> uint32_t {
    const float scaled = component * kColorChannelScale;
    // NaN is caught before the conversion and becomes 0.
    const int32_t whole = std::isnan(scaled) ? 0 : qvr1::gf::ToInt32Saturating(scaled);
    // Only the low 16 bits survive, read as signed, before the clamp to 0..255. A component of 2.0
    // scales to 510 and clamps to 255, but 200.0 scales to 51000, which reads as -14536 and gives
    // 0.
    const auto low = static_cast<int16_t>(whole & 0xFFFF);
    return low < 0 ? 0u : low > 255 ? 255u : static_cast<uint32_t>(low);
  };
  // Components are stored red, green, blue, alpha, while alpha takes the top byte: (1, 0, 0, 1)
  // packs as 0xFFFF0000.
  return channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

Float4 AsFloat4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// The texture coordinate as PrimTexCoordNormalize leaves it.
Float4 NormalizeTexCoord(uint32_t flags_word, uint32_t bound_texture, const Float4& tex_coord) {
  // Without the texel flag the coordinate passes through with all four components; the scaled
  // result below has zeros in the last two.
  if ((flags_word & kStateTexelCoordinates) == 0) return tex_coord;
  const BoundTexture& bound = *rex::GuestPtr<BoundTexture>(bound_texture);
  const auto width = static_cast<float>(bound.description.width);
  const auto height = static_cast<float>(bound.description.height);
  // Keeps the divisions below away from a zero size; the coordinate then stays in texels.
  if (width <= 0.0f || height <= 0.0f) return tex_coord;
  float u = tex_coord[0];
  float v = tex_coord[1];
  if (bound.entry) {
    // The entry's image size over its texture size; an entry without a
    // texture size (a damaged or hand-made file) leaves its axis as it is.
    const TextureEntry& entry = *bound.entry;
    const auto size = [](const rex::be<uint16_t>& value) { return static_cast<float>(static_cast<int16_t>(value)); };
    // With an entry width of 64, a draw width of 128 and a bound texture 64 wide, u = 32 becomes
    // 16 here and 0.25 after the division.
    if (size(entry.draw_width) != 0.0f) u = u * (size(entry.width) / size(entry.draw_width));
    if (size(entry.draw_height) != 0.0f) v = v * (size(entry.height) / size(entry.draw_height));
  }
  return {u / width, v / height, 0.0f, 0.0f};
}

Float4 TexCoordNormalized(uint32_t work, uint32_t tex_coord) {
  return NormalizeTexCoord(SystemWorkAt(work).render_state.flags, BoundTextureOf(work), F4(tex_coord));
}

// The shared path of the four writers; tex_coord 0 for the untextured ones.
void WriteVertex(uint32_t work, uint32_t format, uint32_t position, uint32_t colour, uint32_t tex_coord) {
  // A refused vertex returns before the format and the count are touched.
  if (!qvr1::render::BatchOpenFor("a vertex")) return;
  NoteFormatAndCount(work, format);
  const bool textured = (format & kVertexTexCoord) != 0;
  // A rectangle corner may emit nothing yet, but it is still counted below; that count is how
  // RectangleCorner tells first corners from second ones.
  if (*gPrimBatchKind == kRectangleKind) {
    if (textured) {
      PrimRectVertexUV(work, position, colour, tex_coord);
    } else {
      PrimRectVertex(work, position, colour);
    }
  } else {
    const Float4 uv = textured ? TexCoordNormalized(work, tex_coord) : Float4{};
    const Float4& p = F4(position);
    qvr1::render::EmitVertex(work, p[0], p[1], p[2], ColourOf(work, colour), textured, uv[0], uv[1]);
  }
  CountVertex(work);
}

// Appends the six vertices of a rectangle from the pending corner and this one.
void EmitRectangle(uint32_t work, uint32_t position, uint32_t colour, bool textured, const Float4& uv_b) {
  const PrimBatchState& batch = Batch(work);
  const Float4& a = F4(rex::GuestAddressOf(&batch.rect_corner));
  const Float4& uv_a = F4(rex::GuestAddressOf(&batch.rect_corner_uv));
  const Float4& b = F4(position);
  const uint32_t packed = ColourOf(work, colour);
  const float z = b[2];
  // Names the source vector for each coordinate; x and u are later read from element 0, y and v
  // from element 1. These are references, so the inputs must stay in place until the loop ends.
  struct Corner {
    const Float4& x;
    const Float4& y;
    const Float4& u;
    const Float4& v;
  };
  const Corner corners[6] = {{a, a, uv_a, uv_a}, {b, a, uv_b, uv_a}, {a, b, uv_a, uv_b},
                             {a, b, uv_a, uv_b}, {b, a, uv_b, uv_a}, {b, b, uv_b, uv_b}};
  std::array<qvr1::render::ScreenVertexIn, 6> out;
  for (size_t k = 0; k < out.size(); ++k) {
    const Corner& c = corners[k];
    out[k] = {c.x[0], c.y[1], z, packed, c.u[0], c.v[1]};
  }
  qvr1::render::EmitVertices(work, out, textured);
}

// An even count means a first corner, which is copied into the batch state so the caller may reuse
// its memory. An odd count completes the pair. A last corner without a partner draws nothing.
void RectangleCorner(uint32_t work, uint32_t position, uint32_t colour, bool textured, const Float4& uv) {
  if (Count(work) % 2 == 0) {
    PrimBatchState& batch = Batch(work);
    batch.rect_corner = *rex::GuestPtr<Vec4>(position);
    // An untextured corner leaves the stored coordinate as it was, which does no harm because
    // EmitVertices passes none on when textured is false.
    if (textured) std::memcpy(static_cast<void*>(&batch.rect_corner_uv), uv.data(), sizeof(Vec4));
    return;
  }
  EmitRectangle(work, position, colour, textured, uv);
}

}  // namespace

namespace qvr1::render {

void EmitVertex(uint32_t work, float x, float y, float z, uint32_t colour, bool textured, float u, float v) {
  const ScreenVertexIn vertex{x, y, z, colour, u, v};
  EmitVertices(work, {&vertex, 1}, textured);
}

void EmitVertices(uint32_t work, std::span<const ScreenVertexIn> vertices, bool textured) {
  // A vertex's position and packed colour as the primitive buffer's calls read them.
  struct VertexWords {
    std::array<rex::be<float>, 3> position;
    rex::be<uint32_t> colour;
  };
  // Six vertices of a rectangle fit in one round; a span of 20 goes out as 8, 8 and 4.
  constexpr size_t kMostAtOnce = 8;
  const ScreenTransform& screen = SystemWorkAt(work).screen;
  for (size_t first = 0; first < vertices.size(); first += kMostAtOnce) {
    const size_t n = std::min(kMostAtOnce, vertices.size() - first);
    std::array<VertexBuilderHostVertex, kMostAtOnce> placed;
    for (size_t k = 0; k < n; ++k) {
      const ScreenVertexIn& in = vertices[first + k];
      // Scale and offset are applied before the choice of path, so both paths receive the same
      // placed position. Depth is passed on unchanged.
      placed[k] = {gf::Fma(in.x, screen.scale_x, screen.offset_x),
                   gf::Fma(in.y, screen.scale_y, screen.offset_y),
                   in.z,
                   in.colour,
                   in.u,
                   in.v};
    }
    // The platform's own buffer takes them from the host; any other, or a full arena, gets its calls.
    if (VertexBuilderAppendHost(PrimBuffer(), std::span(placed).first(n), textured)) continue;
    // The fallback calls take guest addresses, so the host values are first written to guest stack
    // memory in guest byte order.
    rex::GuestLocal<std::array<VertexWords, kMostAtOnce>> block;
    for (size_t k = 0; k < n; ++k) {
      const VertexBuilderHostVertex& in = placed[k];
      (*block)[k] = {{in.x, in.y, in.z}, in.colour};
      // Each VertexWords is 16 bytes: vertex 2 has its position at offset 32 and its colour at 44.
      const uint32_t at = block.address() + static_cast<uint32_t>(k * sizeof(VertexWords));
      const uint32_t position = at + offsetof(VertexWords, position);
      const uint32_t packed = at + offsetof(VertexWords, colour);
      if (textured) {
        PrimBufferAddVertexUV(position, packed, in.u, in.v);
      } else {
        PrimBufferAddVertex(position, packed);
      }
    }
  }
}

// Logs on every refusal, so a loop of vertices outside a batch gives one error per vertex.
bool BatchOpenFor(const char* writer) {
  if (*gPrimBatchKind != kPrimBatchNone) return true;
  rex::log::Get("render").error("{} was given with no primitive batch open; it is dropped", writer);
  return false;
}

}  // namespace qvr1::render

// A colour address of 0 stands for no vertex colour, which PrimComputeVertexColor turns into a
// white base.
void PrimBatchVertex(uint32_t work, uint32_t position) { WriteVertex(work, kVertexPosition, position, 0, 0); }
void PrimBatchVertexUV(uint32_t work, uint32_t position, uint32_t tex_coord) {
  WriteVertex(work, kVertexPosition | kVertexTexCoord, position, 0, tex_coord);
}
void PrimBatchVertexColorUV(uint32_t work, uint32_t position, uint32_t colour, uint32_t tex_coord) {
  WriteVertex(work, kVertexPosition | kVertexColour | kVertexTexCoord, position, colour, tex_coord);
}
void PrimBatchVertexColor(uint32_t work, uint32_t position, uint32_t colour) {
  WriteVertex(work, kVertexPosition | kVertexColour, position, colour, 0);
}

void PrimVertex(uint32_t position) { PrimBatchVertex(*gSystemWork, position); }
void PrimVertex2(uint32_t position0, uint32_t position1) {
  PrimVertex(position0);
  PrimVertex(position1);
}
void PrimVertex3(uint32_t position0, uint32_t position1, uint32_t position2) {
  PrimVertex2(position0, position1);
  PrimVertex(position2);
}
void PrimVertexColor(uint32_t position, uint32_t colour) { PrimBatchVertexColor(*gSystemWork, position, colour); }
void PrimVertexColor2(uint32_t position0, uint32_t colour0, uint32_t position1, uint32_t colour1) {
  PrimVertexColor(position0, colour0);
  PrimVertexColor(position1, colour1);
}
void PrimVertexUV(uint32_t position, uint32_t tex_coord) { PrimBatchVertexUV(*gSystemWork, position, tex_coord); }
void PrimVertexColorUV(uint32_t position, uint32_t colour, uint32_t tex_coord) {
  PrimBatchVertexColorUV(*gSystemWork, position, colour, tex_coord);
}

// Starts from the vertex colour, or from white when the flag is clear or the address is 0, and
// multiplies it by the draw-colour term if a mode bit is set. A null term input counts as white.
uint32_t PrimComputeVertexColor(uint32_t state, uint32_t term_input, uint32_t vertex_colour) {
  const Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  const uint32_t flags = rex::Load<uint32_t>(state);
  const Float4 term = AsFloat4(DrawColourOfMode(flags, term_input != 0 ? *rex::GuestPtr<Vec4>(term_input) : white));
  const bool vertex_base = (flags & kStateVertexColourBase) != 0;
  Float4 result = vertex_base && vertex_colour != 0 ? F4(vertex_colour) : AsFloat4(white);
  if ((flags & kStateColourModeMask) != 0) {
    // With a vertex-colour base, alpha keeps its own value unless the alpha flag is set; without
    // one, the term's alpha always applies. The test looks at the flag, not the address, so a null
    // vertex colour under a set flag keeps alpha 1.
    const bool scale_alpha = (flags & kStateColourScalesAlpha) != 0 || !vertex_base;
    for (int i = 0; i < (scale_alpha ? 4 : 3); ++i) result[i] = result[i] * term[i];
  }
  return PackArgb(result);
}

uint32_t ColorPackArgb(uint32_t colour) { return PackArgb(F4(colour)); }

// The result is complete before it is stored, so out may be the same address as tex_coord.
uint32_t PrimTexCoordNormalize(uint32_t out, uint32_t flags_word, uint32_t bound_texture, uint32_t tex_coord) {
  *rex::GuestPtr<Float4>(out) = NormalizeTexCoord(flags_word, bound_texture, F4(tex_coord));
  return out;
}

// Neither checks for an open batch nor advances the count; WriteVertex does both around it. A
// direct caller that leaves the count alone would overwrite the pending corner instead of
// completing it.
void PrimRectVertex(uint32_t work, uint32_t position, uint32_t colour) {
  RectangleCorner(work, position, colour, false, Float4{});
}

// The coordinate is normalized as each corner arrives, so the pending one is stored in its final
// form.
void PrimRectVertexUV(uint32_t work, uint32_t position, uint32_t colour, uint32_t tex_coord) {
  RectangleCorner(work, position, colour, true, TexCoordNormalized(work, tex_coord));
}

REX_FUNC(PrimVertex);
REX_FUNC(PrimVertex2);
REX_FUNC(PrimVertex3);
REX_FUNC(PrimVertexColor);
REX_FUNC(PrimVertexColor2);
REX_FUNC(PrimVertexUV);
REX_FUNC(PrimVertexColorUV);
REX_FUNC(PrimBatchVertex);
REX_FUNC(PrimBatchVertexUV);
REX_FUNC(PrimBatchVertexColorUV);
REX_FUNC(PrimBatchVertexColor);
REX_FUNC(PrimComputeVertexColor);
REX_FUNC(ColorPackArgb);
REX_FUNC(PrimTexCoordNormalize);
REX_FUNC(PrimRectVertex);
REX_FUNC(PrimRectVertexUV);
