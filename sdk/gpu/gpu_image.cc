/*
 * Turns an image held in guest memory into a new texture, choosing the reader by the first four
 * bytes: the DDS magic leads to LoadDds, everything else to stb_image. Both readers check their
 * input, create the texture, fill it through its pitch and hand it out by Finish. Failures leave
 * through Refuse, which logs the reason, and the output address is then not written. Whatever a
 * reader has acquired by that point, a texture or decoded pixels, it must release itself first.
 */
#include "sdk/gpu/gpu_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <string_view>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace sdk::gpu {
namespace {

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS " read little-endian
constexpr uint32_t kDdsHeaderBytes = 128;
constexpr uint32_t kDdsFourCc = 0x4;
constexpr uint32_t kDdsRgb = 0x40;
constexpr uint32_t kDdsMipCount = 0x20000;  // header flag: the level count at byte 28 is given

// Does no bounds check, so callers must ensure that offset + 4 lies within the file. The entry
// point demands 4 bytes before it reads the magic, and LoadDds demands the 128-byte header, whose
// last field read here ends at byte 108.
uint32_t Little(std::span<const uint8_t> bytes, uint32_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;  // the host is little-endian, like the file
}

// The value of `pixel` under `mask`, scaled to eight bits (255 when the mask is empty, for alpha).
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 255;
  // Shifting by the mask's trailing zeros brings value and maximum down to bit 0. For pixel 0x8000
  // under mask 0xF800 the value is 16 of 31, and 16 * 255 / 31 gives 131, rounded down.
  const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
  const uint32_t maximum = mask >> std::countr_zero(mask);
  return static_cast<uint8_t>(value * 255 / maximum);
}

void StoreArgb(uint32_t texel, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  // Stored byte by byte, the texel comes out as the big-endian word 0xAARRGGBB without a swap on
  // the little-endian host.
  uint8_t* out = rex::GuestPtr<uint8_t>(texel);
  out[0] = a;
  out[1] = r;
  out[2] = g;
  out[3] = b;
}

uint32_t Finish(uint32_t texture, uint32_t texture_out) {
  // Reached when the pixels are complete; the texture's reference passes to the caller here.
  rex::Store<uint32_t>(texture_out, texture);
  return 0;
}

int32_t Refuse(std::string_view why) {
  rex::log::Get("gpu").warn("texture loader: {}", why);
  return kGpuInvalidData;
}

uint32_t DdsFormatOf(std::span<const uint8_t> file) {
  const uint32_t pixel_flags = Little(file, 80);
  // The four-character code takes precedence over the RGB flag: a code not listed gives 0, which
  // LoadDds refuses, even when the RGB flag is set as well.
  if (pixel_flags & kDdsFourCc) {
    switch (Little(file, 84)) {
      case 0x31545844:  // DXT1
        return kFormatBc1;
      case 0x33545844:  // DXT3
        return kFormatBc2;
      case 0x35545844:  // DXT5
        return kFormatBc3;
      default:
        return 0;
    }
  }
  return (pixel_flags & kDdsRgb) != 0 ? kFormatArgb8 : 0;
}

// Copies one level's pixels from the file into the texture's memory for it;
// uncompressed pixels become 0xAARRGGBB words through the file's channel masks.
void CopyDdsLevel(std::span<const uint8_t> file, const uint8_t* source, uint32_t source_row, uint32_t format,
                  uint32_t bits, uint32_t target, const GpuLevelLayout& level) {
  // The masks lie in the header in the order red, green, blue, alpha, hence index 3 for the first
  // argument of StoreArgb below.
  const uint32_t masks[4] = {Little(file, 92), Little(file, 96), Little(file, 100), Little(file, 104)};
  const uint32_t rows = GpuRowCount(format, level.height);
  // Source and target advance by different steps: rows in the file are packed, rows in the texture
  // are level.pitch apart.
  for (uint32_t row = 0; row < rows; ++row, source += source_row, target += level.pitch) {
    if (format != kFormatArgb8) {
      std::memcpy(rex::GuestPtr(target), source, source_row);
      continue;
    }
    for (uint32_t x = 0; x < level.width; ++x) {
      // Starting from 0 matters for 24-bit files, where three bytes are copied and the top byte
      // would otherwise be undefined.
      uint32_t pixel = 0;
      std::memcpy(&pixel, source + x * (bits / 8), bits / 8);
      StoreArgb(target + 4 * x, Channel(pixel, masks[3]), Channel(pixel, masks[0]), Channel(pixel, masks[1]),
                Channel(pixel, masks[2]));
    }
  }
}

int32_t LoadDds(std::span<const uint8_t> file, uint32_t texture_out) {
  if (file.size() < kDdsHeaderBytes) return Refuse("DDS file shorter than its header");
  const uint32_t height = Little(file, 12);
  const uint32_t width = Little(file, 16);
  const uint32_t format = DdsFormatOf(file);
  if (format == 0) return Refuse("DDS pixel format not supported");
  const uint32_t bits = Little(file, 88);
  if (format == kFormatArgb8 && bits != 32 && bits != 24) return Refuse("DDS bit count not supported");
  // A file that says it counts its levels carries that many (0 is read as one); others carry level 0.
  const uint32_t levels = (Little(file, 8) & kDdsMipCount) != 0 ? std::max(1u, Little(file, 28)) : 1;
  // Checked before the texture exists, so a false level count costs no allocation and needs no
  // release.
  if (levels > GpuFullLevelCount(width, height)) {
    return Refuse(fmt::format("DDS file of {}x{} says it has {} levels; that size has {}", width, height, levels,
                              GpuFullLevelCount(width, height)));
  }
  const uint32_t texture = GpuCreateTexture(width, height, 1, levels, 0, format, 0, 3);
  if (texture == 0) return Refuse("DDS size not supported");
  const auto* record = rex::GuestPtr<GpuTexture>(texture);
  uint64_t source = kDdsHeaderBytes;
  for (uint32_t level = 0; level < levels; ++level) {
    const GpuLevelLayout layout = GpuLevelLayoutOf(format, width, height, level);
    // An uncompressed row takes its size from the file's bit count, not from the texture's four
    // bytes a texel: 10 texels at 24 bits are 30 bytes.
    const uint32_t source_row = format == kFormatArgb8 ? layout.width * (bits / 8) : GpuRowBytes(format, layout.width);
    const uint64_t source_bytes = uint64_t{source_row} * GpuRowCount(format, layout.height);
    // The subtraction cannot wrap: source starts at 128, which the file is known to hold, and
    // grows only by sizes that passed this test. A 4x4 32-bit level needs 64 bytes, so a file of
    // 192 bytes just passes.
    if (file.size() - source < source_bytes) {
      GpuRelease(texture);
      return Refuse(fmt::format("DDS file shorter than the pixels of its level {} (of {})", level, levels));
    }
    CopyDdsLevel(file, file.data() + source, source_row, format, bits, record->header.data + layout.offset, layout);
    source += source_bytes;
  }
  return static_cast<int32_t>(Finish(texture, texture_out));
}

int32_t LoadCommonImage(std::span<const uint8_t> file, uint32_t texture_out) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument makes stb_image return four bytes r, g, b, a per pixel whatever the file
  // holds, so `channels` is not used. The size fits an int because the entry point refuses more
  // than 0x7FFFFFFF.
  stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) return Refuse(stbi_failure_reason());
  const uint32_t texture = GpuCreateTexture(width, height, 1, 1, 0, kFormatArgb8, 0, 3);
  if (texture == 0) {
    // The decoded pixels belong to this function and must be freed on this path as well as after
    // the copy.
    stbi_image_free(pixels);
    return Refuse("image size not supported");
  }
  const auto* record = rex::GuestPtr<GpuTexture>(texture);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const stbi_uc* rgba = pixels + 4 * (y * width + x);
      StoreArgb(record->header.data + y * record->pitch + 4 * x, rgba[3], rgba[0], rgba[1], rgba[2]);
    }
  }
  stbi_image_free(pixels);
  return static_cast<int32_t>(Finish(texture, texture_out));
}

}  // namespace

int32_t GpuCreateTextureFromFileInMemory(uint32_t, uint32_t image, uint32_t size, uint32_t texture_out) {
  if (image == 0 || size < 4 || size > 0x7FFFFFFF) return Refuse("no image data");
  std::span<const uint8_t> file(rex::GuestPtr<uint8_t>(image), size);
  if (Little(file, 0) == kDdsMagic) return LoadDds(file, texture_out);
  return LoadCommonImage(file, texture_out);
}

}  // namespace sdk::gpu
