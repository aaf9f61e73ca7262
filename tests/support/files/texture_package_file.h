// Resource packages as an archive holds them ("#RPK", a table of entry
// offsets from the file's start) of textures, each a DDS image the texture
// loader reads: white 1 x 1 ones under sizes of their own, or pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qvr1::testing {

// The size a texture entry gives its image (the readers of image sizes read it).
struct TextureImageSize {
  int16_t width;
  int16_t height;
};

// A texture's entry size and its image file.
struct PackageTexture {
  TextureImageSize size;
  std::vector<uint8_t> image;
};

// The textures, indexes from 0, each entry carrying its size and its own image.
std::vector<uint8_t> TexturePackageFile(std::span<const PackageTexture> textures);

// An image of its own pixels (0xAARRGGBB words), row by row from the top,
// and, when `levels` is set, its levels below it down to 1 x 1, each the box
// average of the one above (tests/support/files/dds_file.h).
struct TextureImage {
  int16_t width;
  int16_t height;
  std::vector<uint32_t> pixels;
  bool levels = false;
};

// The textures, indexes from 0, each entry of its image's size.
std::vector<uint8_t> TexturePackageFile(std::span<const TextureImage> images);
// One texture, index 0.
std::vector<uint8_t> OneTexturePackageFile();
// One white texture per size, indexes from 0, each entry carrying its size.
std::vector<uint8_t> TexturePackageFile(std::span<const TextureImageSize> sizes);
// `count` textures of one size.
std::vector<uint8_t> TexturePackageFile(int32_t count, TextureImageSize size);
// `count` white textures of one size followed by the pictures, the first at index `count`.
std::vector<uint8_t> TexturePackageFile(int32_t count, TextureImageSize size, std::span<const PackageTexture> pictures);
// One texture per image, indexes from 0, each entry carrying its image's size.
std::vector<uint8_t> TexturePackageFile(std::span<const TextureImage> images);

}  // namespace qvr1::testing
