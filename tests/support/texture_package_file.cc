/*
 * Builds resource packages in memory, with DDS images behind a table of entries. The public
 * overloads reduce their input to three lists: the size each entry states, the DDS images, and
 * which image each entry shows. One routine then lays these out, so entries can share an image and
 * state a size other than the image's own.
 */
#include "tests/support/texture_package_file.h"

#include <algorithm>

#include "tests/game/render/relocatable_files.h"
#include "tests/support/dds_file.h"

namespace qvr1::testing {
namespace {

// A DDS image of 32-bit colour (its bytes B, G, R, A a pixel).
std::vector<uint8_t> ColourDds(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> file = Dds(width, height, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {});
  // Pixels are appended after whatever the header call returned, lowest byte first: 0xFF102030 is
  // stored as 30 20 10 FF. Their number must be width times height, which is not checked here.
  const size_t header = file.size();
  file.resize(header + 4 * pixels.size());
  for (size_t p = 0; p < pixels.size(); ++p) {
    for (size_t byte = 0; byte < 4; ++byte) file[header + 4 * p + byte] = static_cast<uint8_t>(pixels[p] >> (8 * byte));
  }
  return file;
}

// The package of one entry per size, entry i showing image `image_of[i]` of `images`.
std::vector<uint8_t> PackageOf(std::span<const TextureImageSize> sizes, const std::vector<std::vector<uint8_t>>& images,
                               const std::vector<size_t>& image_of) {
  constexpr uint32_t kCount = 16;  // the header's entry count and table offset
  constexpr uint32_t kTableOffset = 20;
  constexpr uint32_t kTable = 32;
  constexpr uint32_t kEntryBytes = 48;  // an entry's kind at +4, sizes at +8 and +16, image offset at +20, size at +24
  constexpr uint32_t kTextureKind = 97;
  constexpr uint32_t kImageAlign = 16;
  const auto count = static_cast<uint32_t>(sizes.size());
  // Rounds the end of the offset table up to 16: five entries end it at 52, so the entries start
  // at 64 and end at 304, where the first image goes.
  const uint32_t entries = (kTable + 4 * count + 15) / 16 * 16;
  std::vector<uint32_t> image_at;
  uint32_t end = entries + kEntryBytes * count;
  for (const std::vector<uint8_t>& image : images) {
    // Each image's start is aligned before it is recorded, and the final `end` is the file's whole
    // length, needed before the file can be created.
    end = (end + kImageAlign - 1) / kImageAlign * kImageAlign;
    image_at.push_back(end);
    end += static_cast<uint32_t>(image.size());
  }
  FileBytes file(end, "RPK");
  file.Word(kCount, count).Word(kTableOffset, kTable);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = entries + kEntryBytes * i;
    // Width goes in the high half and height in the low: 256 x 128 becomes 0x01000080. The 16-bit
    // casts keep a negative height from spreading its sign into the width.
    const uint32_t size =
        static_cast<uint32_t>(static_cast<uint16_t>(sizes[i].width)) << 16 | static_cast<uint16_t>(sizes[i].height);
    const size_t image = image_of[i];
    file.Word(kTable + 4 * i, entry).Word(entry + 4, kTextureKind).Word(entry + 8, size).Word(entry + 16, size);
    file.Word(entry + 20, image_at[image]).Word(entry + 24, static_cast<uint32_t>(images[image].size()));
  }
  std::vector<uint8_t> bytes = file.bytes();
  for (size_t k = 0; k < images.size(); ++k) std::ranges::copy(images[k], bytes.begin() + image_at[k]);
  return bytes;
}

}  // namespace

std::vector<uint8_t> TexturePackageFile(int32_t count, TextureImageSize size) {
  // The count must not be negative, as the cast would turn it into a huge size.
  return TexturePackageFile(std::vector<TextureImageSize>(static_cast<size_t>(count), size));
}

std::vector<uint8_t> OneTexturePackageFile() {
  constexpr TextureImageSize kOnePixel[] = {{1, 1}};
  return TexturePackageFile(kOnePixel);
}

std::vector<uint8_t> TexturePackageFile(std::span<const TextureImageSize> sizes) {
  // Every entry shows the one white pixel.
  return PackageOf(sizes, {ColourDds(1, 1, {0xFFFFFFFF})}, std::vector<size_t>(sizes.size(), 0));
}

std::vector<uint8_t> TexturePackageFile(std::span<const TextureImage> images) {
  std::vector<TextureImageSize> sizes;
  std::vector<std::vector<uint8_t>> dds;
  std::vector<size_t> image_of;
  for (const TextureImage& image : images) {
    sizes.push_back({image.width, image.height});
    // Taken before the push, so it is the index of the image about to be added.
    image_of.push_back(dds.size());
    dds.push_back(ColourDds(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), image.pixels));
  }
  return PackageOf(sizes, dds, image_of);
}

}  // namespace qvr1::testing
