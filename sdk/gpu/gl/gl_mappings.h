// How the device's values become GL's: vertex declarations as attribute
// layouts, the byte order of vertices and indices, the rectangle list's fourth
// corner, fetch constants as sampler keys, texture formats, primitives and the
// render-state enumerations. Plain functions, no GL calls.
#pragma once

#include <GL/glcorearb.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sdk/gpu/gpu_objects.h"

namespace sdk::gpu {

// Attribute locations by usage; rows 1-3 of stream 1 (position usage 1-3) are 6-8.
inline constexpr GLuint kAttributePosition = 0, kAttributeNormal = 1, kAttributeColour = 2, kAttributeTexCoord = 3,
                        kAttributeBlendWeight = 4, kAttributeBlendIndices = 5, kAttributeStreamRow = 6;

struct GlAttribute {
  GLuint location = 0;
  uint32_t stream = 0;
  uint32_t offset = 0;  // bytes into the vertex
  GLint size = 0;       // components, or GL_BGRA for a packed colour
  GLenum type = GL_FLOAT;
  bool normalised = false;
  bool integer = false;  // read by glVertexAttribIPointer
  uint32_t bytes = 0;    // the element's size in the vertex
};

struct GlVertexLayout {
  std::vector<GlAttribute> attributes;
  std::vector<uint32_t> unknown_types;  // element types with no GL reading, left out
};

// The attribute layout of a declaration's elements.
GlVertexLayout VertexLayoutOf(std::span<const GpuVertexElement> elements);

// Every 32-bit word of guest vertex data swapped: floats and packed colours then read natively.
void SwapWords(std::span<const uint8_t> guest, std::span<uint8_t> host);
// 16-bit indices swap in halfwords, 32-bit in words.
void SwapIndices(std::span<const uint8_t> guest, std::span<uint8_t> host, bool wide);

// A rectangle list (host-order vertices, three per rectangle) as triangles:
// (v0, v1, v2) and (v2, v1, v3) with v3 = v1 + v2 - v0 in every attribute,
// which keeps the first triangle's winding. A partial last rectangle is dropped.
// `out` becomes the triangles' vertices; its storage is kept for the next list.
void ExpandRectangleList(std::span<const uint8_t> vertices, uint32_t stride, const GlVertexLayout& layout,
                         std::vector<uint8_t>& out);

// The GL primitive of a device primitive; none for one GL cannot draw as given.
std::optional<GLenum> PrimitiveOf(uint32_t primitive);

// A sampler as fetch-constant words 0, 3 and 4 choose it: the address modes
// (word 0), the filters within a level and between levels (word 3) and the
// anisotropy bits (word 4).
struct GlSamplerKey {
  GLint wrap_s = GL_REPEAT, wrap_t = GL_REPEAT, wrap_r = GL_REPEAT;
  GLint min_filter = GL_NEAREST, mag_filter = GL_NEAREST;
  bool anisotropic = false;
  bool operator==(const GlSamplerKey&) const = default;
};
// `mirror_once` false (the 3.3 path) reads mirror-once as clamp-to-edge.
GlSamplerKey SamplerKeyOf(uint32_t word0, uint32_t word3, uint32_t word4, bool mirror_once);

// The sampler a stage takes while the video setting gives anisotropy, for a
// texture of `levels` levels: one that minifies linearly a texture of several
// levels filters it anisotropically between its levels, the level picked by
// the footprint's short axis (the game's own draws filter linearly, level 0
// only, and never ask for anisotropy: the setting reaches them this way). A
// texture of one level has no chain to pick from and keeps the sampler as it
// is (the render targets, the screen copies and most pictures), as does a
// sampler that minifies nearest.
GlSamplerKey WithVideoAnisotropy(GlSamplerKey key, uint32_t levels);

// The most anisotropy an anisotropic sampler takes for the video setting (-1
// auto: the driver's most; 0 off; 1-5: 1x, 2x, 4x, 8x, 16x), never above the
// driver's most (1 when the driver has no anisotropic filtering).
float MaxAnisotropyOf(int32_t setting, float driver_most);

// Whether the driver named by GL_RENDERER leaves anisotropic filtering out of
// multisampled frames. llvmpipe's anisotropic filter reads texels along the
// whole of a pixel's footprint at the level its short axis picks, whatever the
// most anisotropy asked (2x and 16x cost alike). The texture coordinates of a
// face seen edge on, a sliver on the picture, span thousands of texels within
// each 2x2 quad it shades, and one such draw holds the frame for seconds.
// Multisampled, a sliver is shaded wherever it covers one of the two samples of
// a pixel; single-sampled only where it holds a pixel centre, which the
// battles' cameras were not seen to meet.
bool AnisotropyStallsMultisampledFrames(std::string_view renderer);

// How a guest texture format is kept on the host.
struct GlTextureFormat {
  GLenum internal_format = 0;
  GLenum format = 0;  // of the upload; 0 for compressed and depth formats
  GLenum type = 0;
  uint32_t texel_bytes = 4;  // of an uploaded texel in guest memory
  bool swap_words = false;   // each 32-bit texel is a big-endian word, swapped on the way up
  bool compressed = false;
  bool depth = false;
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};
// None for a format the back end does not keep.
std::optional<GlTextureFormat> TextureFormatOf(uint32_t format);

// Render-state enumerations: comparison 0-7 (never, less, equal, less-equal,
// greater, not-equal, greater-equal, always), stencil operations 0-7, blend
// operations 0-4 and factors.
GLenum ComparisonOf(uint32_t value);
GLenum StencilOpOf(uint32_t value);
GLenum BlendOpOf(uint32_t value);
GLenum BlendFactorOf(uint32_t value);

}  // namespace sdk::gpu
