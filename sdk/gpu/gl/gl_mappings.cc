/*
 * Turns the numeric codes and big-endian bytes of the console's device into GL enumerations and
 * host-order data, through switches and small tables that keep nothing between calls. A rectangle
 * list takes several steps in order: VertexLayoutOf reads the declaration, SwapWords puts the
 * vertices in host order, and ExpandRectangleList does arithmetic on them at the places the layout
 * names. For a sampler, SamplerKeyOf makes a key that WithVideoAnisotropy may then raise. A code
 * with no counterpart gives either nullopt, which the caller has to handle, or a harmless default
 * such as GL_ONE.
 */
#include "sdk/gpu/gl/gl_mappings.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sdk::gpu {
namespace {

// Declaration types of the console's device.
constexpr uint32_t kTypeFloat1 = 0x2C83A4;
constexpr uint32_t kTypeFloat2 = 0x2C23A5;
constexpr uint32_t kTypeFloat3 = 0x2A23B9;
constexpr uint32_t kTypeFloat4 = 0x1A23A6;
constexpr uint32_t kTypeColour = 0x182886;
constexpr uint32_t kTypeUbyte4 = 0x1A2286;
// Usages.
constexpr uint8_t kUsagePosition = 0, kUsageBlendWeight = 1, kUsageBlendIndices = 2, kUsageNormal = 3,
                  kUsageTexCoord = 5, kUsageColour = 10;

// The index counts only for positions: index 0 is the vertex's own position, while 1 to 3 are
// rows, so index 2 gives 6 + 2 - 1 = location 7.
std::optional<GLuint> LocationOf(uint8_t usage, uint8_t index) {
  switch (usage) {
    case kUsagePosition:
      if (index == 0) return kAttributePosition;
      if (index <= 3) return kAttributeStreamRow + index - 1;
      return std::nullopt;
    case kUsageNormal:
      return kAttributeNormal;
    case kUsageColour:
      return kAttributeColour;
    case kUsageTexCoord:
      return kAttributeTexCoord;
    case kUsageBlendWeight:
      return kAttributeBlendWeight;
    case kUsageBlendIndices:
      return kAttributeBlendIndices;
    default:
      return std::nullopt;
  }
}

// Copied by memcpy because an attribute's offset need not be aligned. The caller makes sure that
// four bytes remain at `at`.
uint32_t Word(std::span<const uint8_t> bytes, uint32_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

}  // namespace

GlVertexLayout VertexLayoutOf(std::span<const GpuVertexElement> elements) {
  GlVertexLayout layout;
  for (const GpuVertexElement& e : elements) {
    GlAttribute a;
    a.stream = e.stream;
    a.offset = e.offset;
    // The type is compared as a whole word, so one that differs in a single bit counts as unknown.
    switch (uint32_t{e.type}) {
      case kTypeFloat1:
      case kTypeFloat2:
      case kTypeFloat3:
      case kTypeFloat4: {
        const uint32_t type = e.type;
        a.size = type == kTypeFloat1 ? 1 : type == kTypeFloat2 ? 2 : type == kTypeFloat3 ? 3 : 4;
        a.type = GL_FLOAT;
        a.bytes = 4 * static_cast<uint32_t>(a.size);
        break;
      }
      case kTypeColour:
        // A, R, G, B bytes; B, G, R, A once the word is swapped.
        a.size = GL_BGRA;
        // GL accepts GL_BGRA as a size only with normalised components of a packed or unsigned
        // byte type, so these three settings belong together.
        a.type = GL_UNSIGNED_BYTE;
        a.normalised = true;
        a.bytes = 4;
        break;
      // Read as whole numbers 0 to 255, not as fractions. Once SwapWords has run, the bytes stand
      // in reverse: guest 1, 2, 3, 4 arrives as 4, 3, 2, 1.
      case kTypeUbyte4:
        a.size = 4;
        a.type = GL_UNSIGNED_BYTE;
        a.integer = true;
        a.bytes = 4;
        break;
      default:
        // The element gets no attribute, but the rest of the declaration is still read. A type met
        // twice is listed twice.
        layout.unknown_types.push_back(e.type);
        continue;
    }
    const std::optional<GLuint> location = LocationOf(e.usage, e.usage_index);
    // A known type with an unmapped usage is dropped without an entry in unknown_types, which
    // records types alone.
    if (!location) continue;
    a.location = *location;
    layout.attributes.push_back(a);
  }
  return layout;
}

// Works on the whole words that fit both spans: with 10 bytes on each side, two words are swapped
// and the last two host bytes stay as they were. Each word passes through a local, so both spans
// may be the same storage.
void SwapWords(std::span<const uint8_t> guest, std::span<uint8_t> host) {
  const size_t words = std::min(guest.size(), host.size()) / 4;
  for (size_t k = 0; k < words; ++k) {
    uint32_t word;
    std::memcpy(&word, guest.data() + 4 * k, 4);
    word = __builtin_bswap32(word);
    std::memcpy(host.data() + 4 * k, &word, 4);
  }
}

void SwapIndices(std::span<const uint8_t> guest, std::span<uint8_t> host, bool wide) {
  if (wide) {
    SwapWords(guest, host);
    return;
  }
  const size_t halves = std::min(guest.size(), host.size()) / 2;
  for (size_t k = 0; k < halves; ++k) {
    // Unlike the word path, this one needs separate storage: in place, this store would overwrite
    // the byte the next line reads.
    host[2 * k] = guest[2 * k + 1];
    host[2 * k + 1] = guest[2 * k];
  }
}

void ExpandRectangleList(std::span<const uint8_t> vertices, uint32_t stride, const GlVertexLayout& layout,
                         std::vector<uint8_t>& out) {
  out.clear();
  if (stride == 0) return;
  // Both divisions round down: 112 bytes at a stride of 16 are 7 vertices, hence 2 rectangles and
  // 12 vertices out.
  const size_t rectangles = vertices.size() / stride / 3;
  out.resize(rectangles * 6 * stride);
  for (size_t r = 0; r < rectangles; ++r) {
    const uint8_t* v = vertices.data() + r * 3 * stride;
    uint8_t* o = out.data() + r * 6 * stride;
    const uint8_t* corners[5] = {v, v + stride, v + 2 * stride, v + 2 * stride, v + stride};
    for (int k = 0; k < 5; ++k) std::memcpy(o + k * stride, corners[k], stride);
    uint8_t* v3 = o + 5 * stride;
    // The fourth corner starts as a copy of v2, so bytes that no attribute below covers still hold
    // something definite.
    std::memcpy(v3, v + 2 * stride, stride);
    const std::span<const uint8_t> v0(v, stride), v1(v + stride, stride), v2(v + 2 * stride, stride);
    for (const GlAttribute& a : layout.attributes) {
      // Only stream 0 is in `vertices`, and an attribute that runs past the stride would touch the
      // next vertex. Those skipped keep v2's bytes.
      if (a.stream != 0 || a.offset + a.bytes > stride) continue;
      if (a.type == GL_FLOAT) {
        for (uint32_t at = a.offset; at < a.offset + a.bytes; at += 4) {
          // With corners (0, 0), (640, 0) and (0, 480) the sums give 640 + 0 - 0 and 0 + 480 - 0,
          // the missing corner (640, 480).
          const float value = std::bit_cast<float>(Word(v1, at)) + std::bit_cast<float>(Word(v2, at)) -
                              std::bit_cast<float>(Word(v0, at));
          std::memcpy(v3 + at, &value, 4);
        }
        continue;
      }
      for (uint32_t at = a.offset; at < a.offset + a.bytes; ++at) {
        // Summed as int and clamped, since a byte would wrap: 200 + 100 - 20 is 280 and becomes
        // 255, not 24.
        v3[at] = static_cast<uint8_t>(std::clamp(int{v1[at]} + int{v2[at]} - int{v0[at]}, 0, 255));
      }
    }
  }
}

std::optional<GLenum> PrimitiveOf(uint32_t primitive) {
  switch (primitive) {
    case 1:
      return GL_POINTS;
    case 2:
      return GL_LINES;
    case 3:
      return GL_LINE_STRIP;
    // For 8 this holds only once ExpandRectangleList has run, and the draw must then count six
    // vertices a rectangle instead of three.
    case 4:
    case 8:  // expanded into triangles first
      return GL_TRIANGLES;
    case 5:
      return GL_TRIANGLE_FAN;
    case 6:
      return GL_TRIANGLE_STRIP;
    case 12:
      return GL_LINE_LOOP;
    default:
      return std::nullopt;
  }
}

float MaxAnisotropyOf(int32_t setting, float driver_most) {
  const float most = std::max(driver_most, 1.0f);
  if (setting < 0) return most;
  if (setting == 0) return 1.0f;
  // Setting 3 gives 1 << 2 = 4x. Settings above 5 count as 5, so 9 asks for 16x, and a driver that
  // stops at 8 brings that down to 8x.
  return std::min(static_cast<float>(1u << (std::min(setting, 5) - 1)), most);
}

bool AnisotropyStallsMultisampledFrames(std::string_view renderer) {
  return renderer.find("llvmpipe") != std::string_view::npos;
}

// The three address modes are 3-bit fields of word 0 at bits 10, 13 and 16: a word of 0x400
// mirrors s and repeats t and r.
GlSamplerKey SamplerKeyOf(uint32_t word0, uint32_t word3, uint32_t word4, bool mirror_once) {
  const auto wrap = [&](uint32_t shift) -> GLint {
    switch ((word0 >> shift) & 7) {
      case 0:
        return GL_REPEAT;
      case 1:
        return GL_MIRRORED_REPEAT;
      case 3:
        return mirror_once ? GL_MIRROR_CLAMP_TO_EDGE : GL_CLAMP_TO_EDGE;
      case 6:
        return GL_CLAMP_TO_BORDER;
      default:
        return GL_CLAMP_TO_EDGE;
    }
  };
  // Only the lowest bit of the shifted word decides, so the bits above it need no mask.
  const auto filter = [](uint32_t bits) -> GLint { return (bits & 1) != 0 ? GL_LINEAR : GL_NEAREST; };
  // Between levels: 0 the nearest level, 1 a blend of the two nearest; 2 (and 3) level 0 only.
  const auto min_filter = [](bool linear, uint32_t mip) -> GLint {
    switch (mip) {
      case 0:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      case 1:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      default:
        return linear ? GL_LINEAR : GL_NEAREST;
    }
  };
  GlSamplerKey key;
  key.wrap_s = wrap(10);
  key.wrap_t = wrap(13);
  key.wrap_r = wrap(16);
  key.mag_filter = filter(word3 >> 19);
  // Bit 21 is the filter within a level, bits 23 and 24 the one between levels: 0xA00000 sets bits
  // 21 and 23 and gives GL_LINEAR_MIPMAP_LINEAR.
  key.min_filter = min_filter(((word3 >> 21) & 1) != 0, (word3 >> 23) & 3);
  key.anisotropic = (word4 & (3u << 10)) != 0;
  return key;
}

GlSamplerKey WithVideoAnisotropy(GlSamplerKey key, uint32_t levels) {
  const bool linear = key.min_filter == GL_LINEAR || key.min_filter == GL_LINEAR_MIPMAP_NEAREST ||
                      key.min_filter == GL_LINEAR_MIPMAP_LINEAR;
  // A GL_LINEAR key for a texture of 5 levels goes on to become trilinear and anisotropic; for 1
  // level it returns unchanged. The magnifying filter is never touched.
  if (levels < 2 || !linear) return key;
  key.min_filter = GL_LINEAR_MIPMAP_LINEAR;
  key.anisotropic = true;
  return key;
}

std::optional<GlTextureFormat> TextureFormatOf(uint32_t format) {
  GlTextureFormat f;
  switch (format) {
    case 0x2D200196:  // D24S8
      f.internal_format = GL_DEPTH24_STENCIL8;
      f.depth = true;
      return f;
    // GL has no 24-bit float depth format, so the values are kept in 32-bit floats, with the
    // stencil beside them.
    case 0x2DA00196:  // 24-bit float depth
      f.internal_format = GL_DEPTH32F_STENCIL8;
      f.depth = true;
      return f;
    case 0x28280186:  // the back buffer: alpha ignored
      f.internal_format = GL_RGBA8;
      f.format = GL_BGRA;
      f.type = GL_UNSIGNED_INT_8_8_8_8;
      f.swizzle[3] = GL_ONE;
      return f;
    default:
      break;
  }
  // The whole values above must be tried first: 0x28280186 has the low six bits 0x06 and would
  // otherwise match the next case, which keeps the alpha.
  switch (format & 0x3F) {
    case 0x06:  // A, R, G, B bytes, read as one big-endian word
      f.internal_format = GL_RGBA8;
      f.format = GL_BGRA;
      // A little-endian host reads the guest bytes A, R, G, B as a word with B on top, just where
      // this type looks for the first component of GL_BGRA. That is why swap_words stays false.
      f.type = GL_UNSIGNED_INT_8_8_8_8;
      return f;
    case 0x02:  // 8-bit
      f.internal_format = GL_R8;
      f.format = GL_RED;
      f.type = GL_UNSIGNED_BYTE;
      f.texel_bytes = 1;
      // All four channels read the one stored, alpha included.
      std::fill(std::begin(f.swizzle), std::end(f.swizzle), GL_RED);
      return f;
    case 0x24:  // one 32-bit float, read as (r, 1, 1, 1)
      f.internal_format = GL_R32F;
      f.format = GL_RED;
      f.type = GL_FLOAT;
      f.swap_words = true;
      std::fill(std::begin(f.swizzle) + 1, std::end(f.swizzle), GL_ONE);
      return f;
    case 0x19:  // two 16-bit channels, the first in the word's low half, read as (r, g, 1, 1)
    case 0x0D:  // the EDRAM surface of that texture: its resolve copies the same two channels
      f.internal_format = GL_RG16;
      f.format = GL_RG;
      // After the word swap the low half comes first in memory: a word of 0xBBBBAAAA gives red
      // 0xAAAA and green 0xBBBB.
      f.type = GL_UNSIGNED_SHORT;
      f.swap_words = true;
      f.swizzle[2] = f.swizzle[3] = GL_ONE;
      return f;
    case 0x12:
      f.internal_format = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
      f.compressed = true;
      return f;
    case 0x13:
      f.internal_format = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
      f.compressed = true;
      return f;
    case 0x14:
      f.internal_format = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
      f.compressed = true;
      return f;
    default:
      return std::nullopt;
  }
}

// GL numbers its eight comparisons consecutively in the device's order, so adding is enough: 3
// gives GL_LEQUAL. The mask keeps higher bits from leaving that range.
GLenum ComparisonOf(uint32_t value) { return GL_NEVER + (value & 7); }

GLenum StencilOpOf(uint32_t value) {
  static constexpr GLenum kOps[8] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                     GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return kOps[value & 7];
}

// Five entries cannot be covered by a mask, so the range is tested and a value of 5 or more adds.
GLenum BlendOpOf(uint32_t value) {
  static constexpr GLenum kOps[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_MIN, GL_MAX, GL_FUNC_REVERSE_SUBTRACT};
  return value < 5 ? kOps[value] : GL_FUNC_ADD;
}

GLenum BlendFactorOf(uint32_t value) {
  switch (value) {
    case 0:
      return GL_ZERO;
    case 1:
      return GL_ONE;
    case 4:
      return GL_SRC_COLOR;
    case 5:
      return GL_ONE_MINUS_SRC_COLOR;
    case 6:
      return GL_SRC_ALPHA;
    case 7:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 8:
      return GL_DST_COLOR;
    case 9:
      return GL_ONE_MINUS_DST_COLOR;
    case 10:
      return GL_DST_ALPHA;
    case 11:
      return GL_ONE_MINUS_DST_ALPHA;
    case 16:
      return GL_SRC_ALPHA_SATURATE;
    // Takes the gaps in the numbering too: 2, 3 and 12 to 15.
    default:
      return GL_ONE;
  }
}

}  // namespace sdk::gpu
