// Resource packages as an archive holds them ("#RPK", a table of entry
// offsets from the file's start) whose textures are DDS images of 32-bit
// colour, which the texture loader reads: white 1 x 1 images under the sizes
// their entries give, or images of their own pixels.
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

// An image of its own pixels (A, R, G, B), row by row from the top.
struct TextureImage {
  int16_t width;
  int16_t height;
  std::vector<uint32_t> pixels;
};

// One texture, index 0.
std::vector<uint8_t> OneTexturePackageFile();
// One texture per size, indexes from 0, each entry carrying its size.
std::vector<uint8_t> TexturePackageFile(std::span<const TextureImageSize> sizes);
// `count` textures of one size.
std::vector<uint8_t> TexturePackageFile(int32_t count, TextureImageSize size);
// One texture per image, indexes from 0, each entry carrying its image's size.
std::vector<uint8_t> TexturePackageFile(std::span<const TextureImage> images);

}  // namespace qvr1::testing
