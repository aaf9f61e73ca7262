// The vertices of the immediate-mode batch: texel-to-unit texture coordinates,
// the packed colour, the screen scale and offset, and the corner pairs of the
// rectangle kind (4), which become two triangles of six vertices.
#pragma once

#include <cstdint>
#include <span>

// Format flags of a batch's vertices.
inline constexpr uint32_t kVertexPosition = 0x01;
inline constexpr uint32_t kVertexColour = 0x10;
inline constexpr uint32_t kVertexTexCoord = 0x20;

void PrimVertex(uint32_t position);
void PrimVertex2(uint32_t position0, uint32_t position1);
void PrimVertex3(uint32_t position0, uint32_t position1, uint32_t position2);
void PrimVertexColor(uint32_t position, uint32_t colour);
void PrimVertexColor2(uint32_t position0, uint32_t colour0, uint32_t position1, uint32_t colour1);
void PrimVertexUV(uint32_t position, uint32_t tex_coord);
void PrimVertexColorUV(uint32_t position, uint32_t colour, uint32_t tex_coord);

void PrimBatchVertex(uint32_t work, uint32_t position);
void PrimBatchVertexUV(uint32_t work, uint32_t position, uint32_t tex_coord);
void PrimBatchVertexColorUV(uint32_t work, uint32_t position, uint32_t colour, uint32_t tex_coord);
void PrimBatchVertexColor(uint32_t work, uint32_t position, uint32_t colour);

// The packed colour (alpha, red, green, blue from the top byte down) of a
// vertex under a render state and the batch colour argument; null colours are white.
uint32_t PrimComputeVertexColor(uint32_t state, uint32_t term_input, uint32_t vertex_colour);
uint32_t ColorPackArgb(uint32_t colour);
// The texture coordinates at `tex_coord`; when the flags give them in texels,
// they are scaled by the set entry's image size over its texture size and
// divided by the size of the bound texture (a BoundTexture record).
uint32_t PrimTexCoordNormalize(uint32_t out, uint32_t flags_word, uint32_t bound_texture, uint32_t tex_coord);
void PrimRectVertex(uint32_t work, uint32_t position, uint32_t colour);
void PrimRectVertexUV(uint32_t work, uint32_t position, uint32_t colour, uint32_t tex_coord);

namespace qvr1::render {
// Places one vertex on the screen (scale, then offset, one rounding each) and
// appends it to the primitive buffer, with (u, v) when textured.
void EmitVertex(uint32_t work, float x, float y, float z, uint32_t colour, bool textured, float u, float v);
// A vertex as EmitVertex takes it.
struct ScreenVertexIn {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
// EmitVertex for each vertex in turn, their guest words in one stack block.
void EmitVertices(uint32_t work, std::span<const ScreenVertexIn> vertices, bool textured);
// Whether a batch is open to take vertices; logs the refusal when not.
bool BatchOpenFor(const char* writer);
}  // namespace qvr1::render
