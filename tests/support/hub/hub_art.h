// The hub's sets as the test game data draws them: a stored sheet of 64 images
// over a texture package of 48 white textures of 64 x 32, the pictures drawn by
// code after those; an image the pictures do not place keeps the stored
// sheets' plain look (images past the white textures take texture 0).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {

inline constexpr int32_t kHubArtSheetImages = 64;
inline constexpr int32_t kHubArtImageFrames = 6;
inline constexpr int32_t kHubArtWhiteTextures = 48;
inline constexpr TextureImageSize kHubArtWhiteSize{64, 32};

// The sheet's images in their plain look.
std::vector<SheetImagePlan> HubArtPlainImages();
// Image `image` shows picture `picture` (the package's texture 48 + picture) centred at (x, y), depth z.
void HubArtPlace(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, int32_t picture, float x, float y,
                 float z, float alpha = 1.0f);
// As HubArtPlace, the image standing at `anchor` and the picture drawn centred at (x, y) all the same.
void HubArtPlaceAround(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, int32_t picture, Vec4 anchor,
                       float x, float y, float z, float alpha = 1.0f);

}  // namespace qvr1::testing
