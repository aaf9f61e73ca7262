/*
 * Builds DDS and PNG files in memory, feeds them to the texture loader, and reads texels, level
 * layouts and error codes back. Load copies a file into a guest block, calls the loader and frees
 * the block before it returns, so what a test reads afterwards must lie in the texture's own
 * storage. The test owns the texture it gets and hands it to GpuRelease. The tests of refused
 * files and sizes compare the live object count before and after, which shows that a failure
 * leaves no object behind.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_image.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"
#include "tests/support/files/dds_file.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using namespace sdk::gpu;
using qvr1::testing::Dds;

class GpuImageTest : public qvr1::testing::GuestTest {
 protected:
  // Copies the file into guest memory and loads it; the texture or 0.
  uint32_t Load(const std::vector<uint8_t>& file, int32_t* result = nullptr) {
    // The file is followed by 8 spare bytes; the texture's address comes back in the first four of
    // them, at `out`.
    const uint32_t image = sdk::sys::SysMemAllocDefault(static_cast<uint32_t>(file.size()) + 8, 0);
    std::memcpy(rex::GuestPtr(image), file.data(), file.size());
    const uint32_t out = image + static_cast<uint32_t>(file.size());
    const int32_t code = GpuCreateTextureFromFileInMemory(0, image, static_cast<uint32_t>(file.size()), out);
    // `out` is read only after success; a negative code gives 0 whatever the loader left there.
    const uint32_t texture = code < 0 ? 0 : rex::Load<uint32_t>(out);
    sdk::sys::SysMemFreeDefault(image, 0);
    if (result != nullptr) *result = code;
    return texture;
  }
  // Reads level 0 of a texture with 4-byte texels and plain rows; it does not fit block-compressed
  // data, whose test compares raw bytes instead.
  static uint32_t Texel(uint32_t texture, uint32_t x, uint32_t y) {
    const auto* t = rex::GuestPtr<GpuTexture>(texture);
    return rex::Load<uint32_t>(t->header.data + y * t->pitch + 4 * x);
  }
};

// Three bytes per pixel widen to four. The first pixel's bytes 255, 0, 0 form the little-endian
// value 0x0000FF, which the blue mask 0xFF selects; the alpha mask is 0, so alpha becomes 0xFF and
// the texel 0xFF0000FF.
TEST_F(GpuImageTest, UncompressedDdsBecomesArgbWithItsMasks) {
  // 24-bit BGR pixels: blue, green, red, white.
  const uint32_t texture =
      Load(Dds(2, 2, 0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(Texel(texture, 0, 0), 0xFF0000FFu);  // the masks put blue in the first byte of a pixel
  EXPECT_EQ(Texel(texture, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(Texel(texture, 0, 1), 0xFFFF0000u);
  EXPECT_EQ(Texel(texture, 1, 1), 0xFFFFFFFFu);
  GpuRelease(texture);
}

TEST_F(GpuImageTest, BlockCompressedDdsKeepsItsBlocks) {
  std::vector<uint8_t> blocks(16);
  for (uint8_t k = 0; k < 16; ++k) blocks[k] = k;
  const uint32_t texture = Load(Dds(8, 4, 0x4, 0x31545844, 0, {}, blocks));  // DXT1: two 8-byte blocks
  ASSERT_NE(texture, 0u);
  const auto* t = rex::GuestPtr<GpuTexture>(texture);
  EXPECT_EQ(t->format & 0x3F, kFormatBc1);
  // The bytes 0 to 15 all differ, so a swap within a block or between the two blocks would show.
  EXPECT_EQ(std::memcmp(rex::GuestPtr(t->header.data), blocks.data(), 16), 0);
  GpuRelease(texture);
}

TEST_F(GpuImageTest, EveryLevelOfADdsFileIsKeptWhereTheRecordSaysItLies) {
  // 40x6 pixels of 32 bits in three levels: 40x6, 20x3 and 10x1, each pixel's blue byte its level.
  std::vector<uint8_t> pixels;
  // The file's pixels are packed without row padding: 240 + 60 + 10 = 310 pixels. The loader has
  // to spread them over the padded rows of the texture.
  for (uint32_t level = 0; level < 3; ++level) {
    const uint32_t count = std::max(1u, 40u >> level) * std::max(1u, 6u >> level);
    for (uint32_t k = 0; k < count; ++k) pixels.insert(pixels.end(), {static_cast<uint8_t>(level), 0, 0, 255});
  }
  const uint32_t texture = Load(Dds(40, 6, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, pixels, 3));
  ASSERT_NE(texture, 0u);
  const auto* t = rex::GuestPtr<GpuTexture>(texture);
  EXPECT_EQ(t->levels, 3u);
  // Expected layout: a level 0 row is 40 * 4 = 160 bytes, padded to 256, and six rows take 1536
  // bytes, so level 1 starts at 4096. Its rows of 80 bytes pad to 128, and three of them end well
  // before 8192.
  struct Level {
    uint32_t width, height, pitch, offset;
  };
  // Rows 128-byte aligned; level 1 from the next 4 KiB boundary, level 2 from the one after it.
  const Level levels[] = {{40, 6, 256, 0}, {20, 3, 128, 4096}, {10, 1, 128, 8192}};
  for (uint32_t level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    rex::GuestLocal<GpuLockedRect> locked;
    ASSERT_EQ(GpuLockRect(texture, level, locked.address(), 0, 0), 0);
    EXPECT_EQ(static_cast<uint32_t>(int32_t{locked->pitch}), levels[level].pitch);
    EXPECT_EQ(uint32_t{locked->bits}, t->header.data + levels[level].offset);
    rex::GuestLocal<GpuTextureLayout> layout;
    ASSERT_EQ(GpuXgTextureLayout(texture, level, layout.address()), 0);
    EXPECT_EQ(layout->width, levels[level].width);
    EXPECT_EQ(layout->height, levels[level].height);
    EXPECT_EQ(layout->data, locked->bits);
    rex::GuestLocal<GpuLevelDesc> desc;
    ASSERT_EQ(GpuGetLevelDesc(texture, level, desc.address()), 0);
    EXPECT_EQ(desc->width, levels[level].width);
    // The last pixel depends on the pitch, the offset and the source position together: for level
    // 1 it lies 2 * 128 + 4 * 19 = 332 bytes in and must read 0xFF000001.
    const uint32_t last_row = locked->bits + (levels[level].height - 1) * levels[level].pitch;
    EXPECT_EQ(rex::Load<uint32_t>(last_row + 4 * (levels[level].width - 1)), 0xFF000000u | level);
  }
  EXPECT_EQ(t->mip_data, t->header.data + 4096);
  rex::GuestLocal<GpuLockedRect> locked;
  // Levels count from 0, so 3 is the first one past the end.
  EXPECT_LT(GpuLockRect(texture, 3, locked.address(), 0, 0), 0);
  GpuRelease(texture);
}

TEST_F(GpuImageTest, DamagedFilesAreRefusedWithTheirReason) {
  const uint32_t live = GpuLiveObjectCount();
  const std::vector<uint32_t> masks = {0xFF0000, 0xFF00, 0xFF, 0};
  struct Case {
    std::vector<uint8_t> file;
    const char* reason;
  };
  // The first file has 100 bytes where 64 * 64 * 4 = 16384 are needed. The fourth holds the 32 + 8
  // + 2 pixels of levels 0 to 2 and lacks just the single pixel of level 3.
  const Case cases[] = {
      {Dds(64, 64, 0x40, 0, 32, masks, std::vector<uint8_t>(100)), "shorter than the pixels of its level 0"},
      {Dds(4, 4, 0x4, 0x12345678, 0, {}, std::vector<uint8_t>(64)), "pixel format not supported"},
      // An 8x4 picture has four levels, 8x4 to 1x1.
      {Dds(8, 4, 0x40, 0, 32, masks, std::vector<uint8_t>(1024), 5), "8x4 says it has 5 levels; that size has 4"},
      {Dds(8, 4, 0x40, 0, 32, masks, std::vector<uint8_t>(4 * (32 + 8 + 2)), 4), "pixels of its level 3 (of 4)"},
      {{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // A capture for each case keeps an earlier case's message from satisfying this one.
    qvr1::testing::LogCapture log;
    int32_t code = 0;
    EXPECT_EQ(Load(c.file, &code), 0u);
    EXPECT_LT(code, 0);
    const std::vector<std::string> messages = log.messages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [&](const std::string& m) { return m.find(c.reason) != std::string::npos; }));
  }
  EXPECT_EQ(GpuLiveObjectCount(), live);
}

// The longer side sets the limit: 16x2, 8x1, 4x1, 2x1, 1x1 are five levels, the height staying at
// 1 once it gets there.
TEST_F(GpuImageTest, ATextureOfMoreLevelsThanItsSizeHasIsNotMade) {
  const uint32_t live = GpuLiveObjectCount();
  qvr1::testing::LogCapture log;
  EXPECT_EQ(GpuCreateTexture(16, 2, 1, 6, 0, kFormatArgb8, 0, 3), 0u);
  EXPECT_TRUE(log.Contains("GpuCreateTexture: a 16x2 texture has at most 5 levels, not 6"));
  const uint32_t texture = GpuCreateTexture(16, 2, 1, 5, 0, kFormatArgb8, 0, 3);
  ASSERT_NE(texture, 0u);
  rex::GuestLocal<GpuLevelDesc> desc;
  ASSERT_EQ(GpuGetLevelDesc(texture, 4, desc.address()), 0);
  EXPECT_EQ(desc->width, 1u);
  EXPECT_EQ(desc->height, 1u);
  GpuRelease(texture);
  EXPECT_EQ(GpuLiveObjectCount(), live);
}

TEST_F(GpuImageTest, PngIsDecodedToArgb) {
  const uint8_t rgba[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  int length = 0;
  // The arguments are a row stride of 8 bytes, 2x1 pixels and 4 channels. The encoder allocates
  // the result, which is freed once Load has used a copy.
  unsigned char* png = stbi_write_png_to_mem(rgba, 8, 2, 1, 4, &length);
  ASSERT_NE(png, nullptr);
  const uint32_t texture = Load(std::vector<uint8_t>(png, png + length));
  STBIW_FREE(png);
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(rex::GuestPtr<GpuTexture>(texture)->width, 2u);
  // Red, green, blue, alpha 10, 20, 30, 40 are 0x0A, 0x14, 0x1E, 0x28; alpha moves to the top byte
  // and the colours are not multiplied by it.
  EXPECT_EQ(Texel(texture, 0, 0), 0x280A141Eu);
  EXPECT_EQ(Texel(texture, 1, 0), 0x50323C46u);
  GpuRelease(texture);
}

}  // namespace
