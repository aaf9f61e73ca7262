// The GL back end's readings of the device's values, without a GL context:
// declarations as attribute layouts, the byte order of vertices and indices,
// the rectangle list's fourth corner, samplers and texture formats.
#include "sdk/gpu/gl/gl_mappings.h"

#include "sdk/gpu/gpu_texture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace {

using namespace sdk::gpu;

// Type words of one to four floats, as the layout test below expects them to be read.
constexpr uint32_t kFloat1 = 0x2C83A4, kFloat2 = 0x2C23A5, kFloat3 = 0x2A23B9, kFloat4 = 0x1A23A6;
// Both are four bytes: kColour is read as normalised BGRA, kUbyte4 as plain integers.
constexpr uint32_t kColour = 0x182886, kUbyte4 = 0x1A2286;

// Starts from a zeroed element, so fields without a parameter hold 0.
GpuVertexElement Element(uint16_t stream, uint16_t offset, uint32_t type, uint8_t usage, uint8_t index = 0) {
  GpuVertexElement e{};
  e.stream = stream;
  e.offset = offset;
  e.type = type;
  e.usage = usage;
  e.usage_index = index;
  return e;
}

// Appends the most significant byte first by shifting, so the result is the same whatever the
// host's byte order.
void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}
void PutFloat(std::vector<uint8_t>& bytes, float value) { PutBigEndian(bytes, std::bit_cast<uint32_t>(value)); }
// Copies the bytes instead of casting the pointer, since the vector holds bytes and the offset
// need not suit a float.
float HostFloat(const std::vector<uint8_t>& bytes, size_t at) {
  float value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST(GlVertexLayout, ElementsBecomeAttributesByUsageWithTheirReading) {
  // The skinned stream of the models with the matrix rows of stream 1, and an element of no known type.
  const GpuVertexElement elements[] = {Element(0, 0, kFloat3, 0),     Element(0, 12, kFloat1, 1),
                                       Element(0, 16, kUbyte4, 2),    Element(0, 20, kFloat3, 3),
                                       Element(0, 32, kColour, 10),   Element(0, 36, kFloat2, 5),
                                       Element(1, 0, kFloat4, 0, 1),  Element(1, 16, kFloat4, 0, 2),
                                       Element(1, 32, kFloat4, 0, 3), Element(0, 44, 0x123456, 5, 1)};
  // Ten elements give nine attributes: the one with the unknown type is left out and its type word
  // is reported separately.
  const GlVertexLayout layout = VertexLayoutOf(elements);
  struct Expected {
    // Chosen by usage and usage index, not by position in the declaration. Usage 3 goes to
    // location 1, for example, and usage 0 goes to 0 for index 0 but to 6, 7 and 8 for indices 1
    // to 3.
    GLuint location;
    uint32_t stream, offset;
    // Normally a component count, but GL also accepts GL_BGRA here, which means four components
    // with red and blue exchanged.
    GLint size;
    GLenum type;
    // Normalised bytes reach the shader as 0 to 1, while integer ones arrive as whole numbers
    // without conversion to float.
    bool normalised, integer;
  };
  // Listed in declaration order, because the comparison below goes by position and not by
  // location.
  const Expected expected[] = {{0, 0, 0, 3, GL_FLOAT, false, false},
                               {4, 0, 12, 1, GL_FLOAT, false, false},
                               {5, 0, 16, 4, GL_UNSIGNED_BYTE, false, true},
                               {1, 0, 20, 3, GL_FLOAT, false, false},
                               {2, 0, 32, GL_BGRA, GL_UNSIGNED_BYTE, true, false},
                               {3, 0, 36, 2, GL_FLOAT, false, false},
                               {6, 1, 0, 4, GL_FLOAT, false, false},
                               {7, 1, 16, 4, GL_FLOAT, false, false},
                               {8, 1, 32, 4, GL_FLOAT, false, false}};
  // Stops the test on a mismatch, as the loop would otherwise index past the shorter list.
  ASSERT_EQ(layout.attributes.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    const GlAttribute& a = layout.attributes[k];
    EXPECT_EQ(a.location, expected[k].location);
    EXPECT_EQ(a.stream, expected[k].stream);
    EXPECT_EQ(a.offset, expected[k].offset);
    EXPECT_EQ(a.size, expected[k].size);
    EXPECT_EQ(a.type, expected[k].type);
    EXPECT_EQ(a.normalised, expected[k].normalised);
    EXPECT_EQ(a.integer, expected[k].integer);
  }
  EXPECT_EQ(layout.unknown_types, std::vector<uint32_t>{0x123456});
}

TEST(GlByteOrder, EachWordOfAVertexIsSwappedSoFloatsReadNativelyAndTheColourAsBgra) {
  std::vector<uint8_t> guest;
  PutFloat(guest, 1.5f);
  PutBigEndian(guest, 0xFF204060);  // A, R, G, B
  PutFloat(guest, -2.0f);
  std::vector<uint8_t> host(guest.size());
  // Every four bytes are reversed without regard to the element type. The floats become native,
  // and the colour FF 20 40 60 becomes 60 40 20 FF, which is blue, green, red, alpha in memory.
  SwapWords(guest, host);
  EXPECT_EQ(HostFloat(host, 0), 1.5f);
  EXPECT_EQ(HostFloat(host, 8), -2.0f);
  EXPECT_EQ((std::vector<uint8_t>(host.begin() + 4, host.begin() + 8)), (std::vector<uint8_t>{0x60, 0x40, 0x20, 0xFF}));

  const std::vector<uint8_t> indices = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  std::vector<uint8_t> halves(indices.size()), words(indices.size());
  // The flag selects the index width: false reverses pairs, for four 16-bit indices, and true
  // reverses groups of four, for two 32-bit ones.
  SwapIndices(indices, halves, false);
  SwapIndices(indices, words, true);
  EXPECT_EQ(halves, (std::vector<uint8_t>{0x01, 0x00, 0x03, 0x02, 0x05, 0x04, 0x07, 0x06}));
  EXPECT_EQ(words, (std::vector<uint8_t>{0x03, 0x02, 0x01, 0x00, 0x07, 0x06, 0x05, 0x04}));
}

TEST(GlRectangleList, TheFourthCornerIsV1PlusV2MinusV0AndBothTrianglesWindAsTheFirst) {
  // Position (x, y), colour, texture coordinate (u, v), host order; the colour's bytes saturate.
  const GpuVertexElement elements[] = {Element(0, 0, kFloat2, 0), Element(0, 8, kColour, 10),
                                       Element(0, 12, kFloat2, 5)};
  const GlVertexLayout layout = VertexLayoutOf(elements);
  struct Corner {
    float x, y;
    uint8_t colour[4];
    float u, v;
  };
  // 8 bytes of position, 4 of colour and 8 of texture coordinate. Without padding the members sit
  // at the offsets 0, 8 and 12 declared above, and whole corners can be compared with memcmp.
  static_assert(sizeof(Corner) == 20);
  const Corner corners[] = {{10, 20, {100, 0, 50, 255}, 0.0f, 0.0f},
                            {30, 20, {200, 10, 50, 255}, 1.0f, 0.0f},
                            {10, 60, {200, 0, 60, 255}, 0.0f, 1.0f},
                            {99, 99, {1, 1, 1, 1}, 9.0f, 9.0f}};  // a partial rectangle: dropped
  std::vector<uint8_t> bytes(sizeof(corners));
  std::memcpy(bytes.data(), corners, sizeof(corners));
  std::vector<uint8_t> out(3, 0xAA);  // what a last list left is replaced
  // The stride separates the vertices, and the layout tells which of their bytes are floats and
  // which are colour bytes, as the two are combined differently.
  ExpandRectangleList(bytes, sizeof(Corner), layout, out);
  // Three vertices make one rectangle and come out as two triangles. The 3 bytes already in the
  // vector and the leftover fourth vertex add nothing.
  ASSERT_EQ(out.size(), 6 * sizeof(Corner));
  std::vector<Corner> v(6);
  std::memcpy(v.data(), out.data(), out.size());
  const auto same = [](const Corner& a, const Corner& b) { return std::memcmp(&a, &b, sizeof(Corner)) == 0; };
  EXPECT_TRUE(same(v[0], corners[0]) && same(v[1], corners[1]) && same(v[2], corners[2]));
  // The second triangle is v2, v1 and the new corner, so it shares the diagonal with the first.
  EXPECT_TRUE(same(v[3], corners[2]) && same(v[4], corners[1]));
  // x is 30 + 10 - 10 = 30 and y is 20 + 60 - 20 = 60. The texture coordinate follows the same sum
  // and gives (1, 1).
  EXPECT_EQ(v[5].x, 30.0f);
  EXPECT_EQ(v[5].y, 60.0f);
  EXPECT_EQ(v[5].u, 1.0f);
  EXPECT_EQ(v[5].v, 1.0f);
  // The first channel would be 200 + 200 - 100 = 300 and is held at 255 instead of wrapping to 44.
  // The others are 10 + 0 - 0 = 10, 50 + 60 - 50 = 60 and 255 + 255 - 255 = 255.
  EXPECT_EQ((std::vector<uint8_t>(v[5].colour, v[5].colour + 4)), (std::vector<uint8_t>{255, 10, 60, 255}));
  // Twice the signed area, so its sign gives the winding. Both triangles come to +800 here; with
  // two vertices of the second one exchanged, face culling could drop half of the rectangle.
  const auto area = [](const Corner& a, const Corner& b, const Corner& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  };
  EXPECT_GT(area(v[0], v[1], v[2]), 0.0f);
  EXPECT_GT(area(v[3], v[4], v[5]), 0.0f);
}

TEST(GlSamplerKey, FetchConstantWordsChooseWrapFiltersLevelsAndAnisotropy) {
  // Packs the three address modes into fields three bits apart, starting at bit 10.
  const auto word0 = [](uint32_t u, uint32_t v, uint32_t w) { return u << 10 | v << 13 | w << 16; };
  // Mip filter 2, the renderer's, samples level 0 only.
  const auto word3 = [](uint32_t mag, uint32_t min, uint32_t mip = 2) { return mag << 19 | min << 21 | mip << 23; };
  struct Case {
    uint32_t w0, w3, w4;
    // Whether GL_MIRROR_CLAMP_TO_EDGE may be used. Without it, address mode 3 falls back to
    // GL_CLAMP_TO_EDGE, as the third case shows.
    bool mirror_once;
    GlSamplerKey key;
  };
  // Mip filter 0 picks the nearest level, 1 blends two levels, and 2 and 3 use none, so the plain
  // GL_NEAREST or GL_LINEAR remains. For instance word3(0, 1, 0) gives GL_LINEAR_MIPMAP_NEAREST
  // for minification and GL_NEAREST for magnification. Bit 11 of the last word turns on the
  // anisotropic flag.
  const Case cases[] = {
      {word0(0, 1, 2), word3(0, 0), 0, true, {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST}},
      {word0(6, 3, 3),
       word3(1, 0),
       0,
       true,
       {GL_CLAMP_TO_BORDER, GL_MIRROR_CLAMP_TO_EDGE, GL_MIRROR_CLAMP_TO_EDGE, GL_NEAREST, GL_LINEAR}},
      {word0(3, 0, 0), word3(0, 1), 0, false, {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_NEAREST}},
      {0, word3(1, 1), 1u << 11, true, {GL_REPEAT, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR, true}},
      {0, word3(0, 0, 0), 0, true, {GL_REPEAT, GL_REPEAT, GL_REPEAT, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST}},
      {0, word3(0, 1, 0), 0, true, {GL_REPEAT, GL_REPEAT, GL_REPEAT, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST}},
      {0, word3(1, 0, 1), 0, true, {GL_REPEAT, GL_REPEAT, GL_REPEAT, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR}},
      {0, word3(0, 1, 1), 0, true, {GL_REPEAT, GL_REPEAT, GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST}},
      {0, word3(0, 1, 3), 0, true, {GL_REPEAT, GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_NEAREST}},
  };
  for (const Case& c : cases) {
    // Prints the two words in hexadecimal, where the packed fields are easier to find.
    SCOPED_TRACE(::testing::Message() << std::hex << c.w0 << " " << c.w3);
    EXPECT_EQ(SamplerKeyOf(c.w0, c.w3, c.w4, c.mirror_once), c.key);
  }
}

// While the video setting gives anisotropy, a texture of several levels minified linearly is filtered
// anisotropically between its levels; one of a single level, or minified nearest, keeps its sampler.
TEST(GlSamplerKey, TheVideoAnisotropyFiltersALinearTextureOfSeveralLevelsBetweenThem) {
  // Keeps the wrap modes and magnification fixed, so a case differs in its minification filter and
  // flag, and an unwanted change to the other members fails the comparison.
  const auto key = [](GLint min_filter, bool anisotropic = false) {
    return GlSamplerKey{GL_CLAMP_TO_EDGE, GL_REPEAT, GL_REPEAT, min_filter, GL_LINEAR, anisotropic};
  };
  struct Case {
    GLint min_filter;
    uint32_t levels;
    GlSamplerKey taken;
  };
  const Case cases[] = {
      {GL_LINEAR, 1, key(GL_LINEAR)},
      {GL_LINEAR, 9, key(GL_LINEAR_MIPMAP_LINEAR, true)},
      {GL_LINEAR_MIPMAP_NEAREST, 2, key(GL_LINEAR_MIPMAP_LINEAR, true)},
      {GL_LINEAR_MIPMAP_LINEAR, 5, key(GL_LINEAR_MIPMAP_LINEAR, true)},
      {GL_NEAREST, 9, key(GL_NEAREST)},
      {GL_NEAREST_MIPMAP_LINEAR, 9, key(GL_NEAREST_MIPMAP_LINEAR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.min_filter << std::dec << ", " << c.levels << " levels");
    // The key goes in with its flag off. GL_LINEAR with 9 levels comes back as
    // GL_LINEAR_MIPMAP_LINEAR with the flag on; the same filter with 1 level comes back unchanged,
    // since there is nothing to blend between. In the GL names the first word is the filter within
    // a level, which is why GL_NEAREST_MIPMAP_LINEAR counts as nearest and is kept.
    EXPECT_EQ(WithVideoAnisotropy(key(c.min_filter), c.levels), c.taken);
  }
}

TEST(GlSamplerKey, TheAnisotropySettingDoublesPerStepWithinTheDriversMost) {
  struct Case {
    int32_t setting;
    float driver_most, most;
  };
  // A setting of -1 takes the driver's most. Otherwise 0 and 1 give 1, and each further step
  // doubles: 2, 4, 8, 16 for settings 2 to 5. The result is capped by the driver, so 5 within 4
  // gives 4, and it does not drop below 1 even when the driver reports 0.
  const Case cases[] = {{-1, 16, 16}, {-1, 8, 8}, {-1, 1, 1},  {0, 16, 1}, {1, 16, 1}, {2, 16, 2},
                        {3, 16, 4},   {4, 16, 8}, {5, 16, 16}, {5, 4, 4},  {3, 1, 1},  {5, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.setting << " within " << c.driver_most);
    EXPECT_EQ(MaxAnisotropyOf(c.setting, c.driver_most), c.most);
  }
}

TEST(GlSamplerKey, OnlyTheSoftwareRasteriserLeavesAnisotropyOutOfMultisampledFrames) {
  EXPECT_TRUE(AnisotropyStallsMultisampledFrames("llvmpipe (LLVM 15.0.6, 256 bits)"));
  // Finding LLVM in the name is not enough to match: the second string here contains it too and
  // must give false.
  for (const char* renderer : {"softpipe", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
                               "Mesa Intel(R) UHD Graphics 630 (CFL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2", ""}) {
    EXPECT_FALSE(AnisotropyStallsMultisampledFrames(renderer)) << renderer;
  }
}

TEST(GlTextureFormat, FormatWordsMapToHostFormatsAndSwizzles) {
  struct Case {
    uint32_t format;
    // The upload format is 0 for block-compressed and depth formats, which have no format of their
    // own in this mapping.
    GLenum internal_format, upload_format;
    bool compressed, depth;
    // Which stored channel, or constant one, the shader sees as red, green, blue and alpha.
    GLint swizzle[4];
  };
  // Words can share storage and differ in the swizzle: 0x18280186 and 0x28280186 both use
  // GL_RGBA8, but the second reads alpha as one. The single-channel GL_R8 format repeats red in
  // all four channels, whereas GL_R32F fills the missing ones with one.
  const Case cases[] = {
      {0x18280186, GL_RGBA8, GL_BGRA, false, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
      {0x18280086, GL_RGBA8, GL_BGRA, false, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
      {0x28280186, GL_RGBA8, GL_BGRA, false, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
      {0x28000002, GL_R8, GL_RED, false, false, {GL_RED, GL_RED, GL_RED, GL_RED}},
      {kFormatBc1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, true, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
      {kFormatBc2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, true, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
      {kFormatBc3, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, true, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
      {0x2D200196, GL_DEPTH24_STENCIL8, 0, false, true, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
      {0x2DA00196, GL_DEPTH32F_STENCIL8, 0, false, true, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
      {0x2DA2ABA4, GL_R32F, GL_RED, false, false, {GL_RED, GL_ONE, GL_ONE, GL_ONE}},
      {0x2D200199, GL_RG16, GL_RG, false, false, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}},
      {0x2D20AB8D, GL_RG16, GL_RG, false, false, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::optional<GlTextureFormat> f = TextureFormatOf(c.format);
    // Ends the test when there is no mapping, because the lines after it dereference the optional.
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->internal_format, c.internal_format);
    EXPECT_EQ(f->format, c.upload_format);
    EXPECT_EQ(f->compressed, c.compressed);
    EXPECT_EQ(f->depth, c.depth);
    EXPECT_TRUE(std::equal(c.swizzle, c.swizzle + 4, f->swizzle));
  }
  // A layout that no texture kind, surface or file has is not kept.
  EXPECT_FALSE(TextureFormatOf(0x18280187));
}

}  // namespace
