// Resource packages as an archive holds them ("#RPK", a table of entry
// offsets from the file's start) whose textures are white 1 x 1 DDS images,
// which the texture loader reads.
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

// One texture, index 0.
std::vector<uint8_t> OneTexturePackageFile();
// One texture per size, indexes from 0, each entry carrying its size.
std::vector<uint8_t> TexturePackageFile(std::span<const TextureImageSize> sizes);
// `count` textures of one size.
std::vector<uint8_t> TexturePackageFile(int32_t count, TextureImageSize size);

}  // namespace qvr1::testing
