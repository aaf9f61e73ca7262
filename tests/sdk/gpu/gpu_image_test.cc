#include <cstring>
#include <vector>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_image.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"
#include "tests/support/dds_file.h"
#include "tests/support/guest_test.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using namespace sdk::gpu;
using qvr1::testing::Dds;

class GpuImageTest : public qvr1::testing::GuestTest {
 protected:
  // Copies the file into guest memory and loads it; the texture or 0.
  uint32_t Load(const std::vector<uint8_t>& file, int32_t* result = nullptr) {
    const uint32_t image = sdk::sys::SysMemAllocDefault(static_cast<uint32_t>(file.size()) + 8, 0);
    std::memcpy(rex::GuestPtr(image), file.data(), file.size());
    const uint32_t out = image + static_cast<uint32_t>(file.size());
    const int32_t code = GpuCreateTextureFromFileInMemory(0, image, static_cast<uint32_t>(file.size()), out);
    const uint32_t texture = code < 0 ? 0 : rex::Load<uint32_t>(out);
    sdk::sys::SysMemFreeDefault(image, 0);
    if (result != nullptr) *result = code;
    return texture;
  }
  static uint32_t Texel(uint32_t texture, uint32_t x, uint32_t y) {
    const auto* t = rex::GuestPtr<GpuTexture>(texture);
    return rex::Load<uint32_t>(t->header.data + y * t->pitch + 4 * x);
  }
};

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
  EXPECT_EQ(std::memcmp(rex::GuestPtr(t->header.data), blocks.data(), 16), 0);
  GpuRelease(texture);
}

TEST_F(GpuImageTest, DamagedFilesAreRefused) {
  const uint32_t live = GpuLiveObjectCount();
  int32_t code = 0;
  EXPECT_EQ(Load(Dds(64, 64, 0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, std::vector<uint8_t>(100)), &code), 0u);
  EXPECT_LT(code, 0);
  EXPECT_EQ(Load(Dds(4, 4, 0x4, 0x12345678, 0, {}, std::vector<uint8_t>(64))), 0u);
  EXPECT_EQ(Load({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}), 0u);
  EXPECT_EQ(GpuLiveObjectCount(), live);
}

TEST_F(GpuImageTest, PngIsDecodedToArgb) {
  const uint8_t rgba[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  int length = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba, 8, 2, 1, 4, &length);
  ASSERT_NE(png, nullptr);
  const uint32_t texture = Load(std::vector<uint8_t>(png, png + length));
  STBIW_FREE(png);
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(rex::GuestPtr<GpuTexture>(texture)->width, 2u);
  EXPECT_EQ(Texel(texture, 0, 0), 0x280A141Eu);
  EXPECT_EQ(Texel(texture, 1, 0), 0x50323C46u);
  GpuRelease(texture);
}

}  // namespace
