/*
 * Lays out a resource package in memory as one block of bytes: header, offset table, entries, then
 * images. The overloads differ only in how they gather a list of entry sizes and image bytes; each
 * ends in the one that takes `PackageTexture` spans, which alone knows the layout. A texture's
 * index is its place in that list.
 */
#include "tests/support/files/texture_package_file.h"

#include <algorithm>

#include "tests/game/render/relocatable_files.h"
#include "tests/support/files/dds_file.h"

namespace qvr1::testing {

std::vector<uint8_t> TexturePackageFile(int32_t count, TextureImageSize size) {
  // The temporary vector outlives the call, so the span made from it stays valid while the package
  // is built. `count` must not be negative, as the cast would make it a huge length.
  return TexturePackageFile(std::vector<TextureImageSize>(static_cast<size_t>(count), size));
}

std::vector<uint8_t> OneTexturePackageFile() {
  constexpr TextureImageSize kOnePixel[] = {{1, 1}};
  return TexturePackageFile(kOnePixel);
}

namespace {

// The size goes into the entry alone: the image stays a single white pixel whatever size is asked
// for.
std::vector<PackageTexture> WhiteTextures(std::span<const TextureImageSize> sizes) {
  const std::vector<uint8_t> white = ColourDds(1, 1, {0xFFFFFFFF});
  std::vector<PackageTexture> textures;
  for (const TextureImageSize& size : sizes) textures.push_back({size, white});
  return textures;
}

}  // namespace

std::vector<uint8_t> TexturePackageFile(std::span<const TextureImageSize> sizes) {
  return TexturePackageFile(WhiteTextures(sizes));
}

std::vector<uint8_t> TexturePackageFile(int32_t count, TextureImageSize size,
                                        std::span<const PackageTexture> pictures) {
  std::vector<PackageTexture> textures = WhiteTextures(std::vector<TextureImageSize>(static_cast<size_t>(count), size));
  textures.insert(textures.end(), pictures.begin(), pictures.end());
  return TexturePackageFile(textures);
}

std::vector<uint8_t> TexturePackageFile(std::span<const TextureImage> images) {
  std::vector<PackageTexture> textures;
  for (const TextureImage& image : images) {
    const auto width = static_cast<uint32_t>(image.width), height = static_cast<uint32_t>(image.height);
    textures.push_back(
        {{image.width, image.height},
         image.levels ? LevelledColourDds(width, height, image.pixels) : ColourDds(width, height, image.pixels)});
  }
  return TexturePackageFile(textures);
}

std::vector<uint8_t> TexturePackageFile(std::span<const PackageTexture> textures) {
  constexpr uint32_t kCount = 16;  // the header's entry count and table offset
  constexpr uint32_t kTableOffset = 20;
  constexpr uint32_t kTable = 32;
  constexpr uint32_t kEntryBytes = 48;  // an entry's kind at +4, sizes at +8 and +16, image offset at +20, size at +24
  constexpr uint32_t kTextureKind = 97;
  constexpr uint32_t kImageAlignment = 16;
  const auto count = static_cast<uint32_t>(textures.size());
  // Rounds the table's end up to 16: three textures end it at 32 + 12 = 44, so the entries start
  // at 48.
  const uint32_t entries = (kTable + 4 * count + 15) / 16 * 16;
  std::vector<uint32_t> image_at;
  uint32_t end = entries + kEntryBytes * count;
  for (const PackageTexture& texture : textures) {
    // Offsets are settled before anything is written, since the entries need them and `end`
    // becomes the file's length. With three textures the first image lies at 48 + 3 * 48 = 192; if
    // it has 130 bytes it ends at 322 and the next starts at 336.
    image_at.push_back(end);
    end = (end + static_cast<uint32_t>(texture.image.size()) + kImageAlignment - 1) / kImageAlignment * kImageAlignment;
  }
  FileBytes file(end, "RPK");
  file.Word(kCount, count).Word(kTableOffset, kTable);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = entries + kEntryBytes * i;
    const TextureImageSize& size = textures[i].size;
    // Width in the high half, height in the low: 640 x 480 gives 0x028001E0. The casts to
    // `uint16_t` keep a negative height's sign bits out of the width.
    const uint32_t packed =
        static_cast<uint32_t>(static_cast<uint16_t>(size.width)) << 16 | static_cast<uint16_t>(size.height);
    file.Word(kTable + 4 * i, entry).Word(entry + 4, kTextureKind).Word(entry + 8, packed).Word(entry + 16, packed);
    file.Word(entry + 20, image_at[i]).Word(entry + 24, static_cast<uint32_t>(textures[i].image.size()));
  }
  std::vector<uint8_t> bytes = file.bytes();
  for (uint32_t i = 0; i < count; ++i) {
    std::copy(textures[i].image.begin(), textures[i].image.end(), bytes.begin() + image_at[i]);
  }
  return bytes;
}

}  // namespace qvr1::testing
