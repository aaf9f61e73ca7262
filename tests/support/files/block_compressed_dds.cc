#include "tests/support/files/block_compressed_dds.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tests/support/files/dds_file.h"

#define STB_DXT_IMPLEMENTATION
#define STB_DXT_STATIC
#include <stb/stb_dxt.h>

namespace qvr1::testing {
namespace {

constexpr uint32_t kDdsFourCcFlag = 0x4;
constexpr uint32_t kDxt1 = 0x31545844;  // "DXT1" read little-endian
constexpr uint32_t kDxt5 = 0x35545844;
constexpr int kBlockSide = 4;

bool AllOpaque(std::span<const uint8_t> rgba) {
  for (size_t alpha = 3; alpha < rgba.size(); alpha += 4) {
    if (rgba[alpha] != 255) return false;
  }
  return true;
}

// A block whose colours all lie this close to one another (each channel's range, in steps of 255) becomes its
// mean colour: the format holds one flat colour within a step (the encoder's best endpoints for it), while the
// endpoints of a block that is nearly flat (a slow gradient's) round to one 16-bit colour, and rows of such blocks
// show as bands of the channels' 16-bit steps.
constexpr int kFlatRange = 4;

void FlattenNearlyFlatBlock(unsigned char* block) {
  for (int channel = 0; channel < 3; ++channel) {
    int low = 255, high = 0;
    for (int pixel = 0; pixel < kBlockSide * kBlockSide; ++pixel) {
      const int value = block[4 * pixel + channel];
      low = std::min(low, value);
      high = std::max(high, value);
    }
    if (high - low > kFlatRange) return;
  }
  for (int channel = 0; channel < 3; ++channel) {
    int sum = 0;
    for (int pixel = 0; pixel < kBlockSide * kBlockSide; ++pixel) sum += block[4 * pixel + channel];
    const auto mean = static_cast<unsigned char>((sum + kBlockSide * kBlockSide / 2) / (kBlockSide * kBlockSide));
    for (int pixel = 0; pixel < kBlockSide * kBlockSide; ++pixel) block[4 * pixel + channel] = mean;
  }
}

}  // namespace

std::vector<uint8_t> BlockCompressedDds(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t{4} * static_cast<size_t>(width) * static_cast<size_t>(height))
    throw std::invalid_argument("a block-compressed picture needs four bytes for each of its width x height pixels");
  const bool opaque = AllOpaque(rgba);
  const size_t block_bytes = opaque ? 8 : 16;
  const int columns = (width + kBlockSide - 1) / kBlockSide, rows = (height + kBlockSide - 1) / kBlockSide;
  std::vector<uint8_t> file = Dds(static_cast<uint32_t>(width), static_cast<uint32_t>(height), kDdsFourCcFlag,
                                  opaque ? kDxt1 : kDxt5, 0, {}, {});
  const size_t header = file.size();
  file.resize(header + block_bytes * static_cast<size_t>(columns) * static_cast<size_t>(rows));
  uint8_t* out = file.data() + header;
  unsigned char block[4 * kBlockSide * kBlockSide];
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column, out += block_bytes) {
      for (int y = 0; y < kBlockSide; ++y) {
        for (int x = 0; x < kBlockSide; ++x) {
          const int source_x = std::min(column * kBlockSide + x, width - 1);
          const int source_y = std::min(row * kBlockSide + y, height - 1);
          std::memcpy(block + 4 * (y * kBlockSide + x),
                      rgba.data() + 4 * (static_cast<size_t>(source_y) * static_cast<size_t>(width) + source_x), 4);
        }
      }
      FlattenNearlyFlatBlock(block);
      stb_compress_dxt_block(out, block, opaque ? 0 : 1, STB_DXT_HIGHQUAL);
    }
  }
  return file;
}

}  // namespace qvr1::testing
