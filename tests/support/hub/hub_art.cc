/*
 * Plans a sheet's images in a plain look and then puts pictures on chosen ones. A picture's number
 * serves both as its index in `pictures` and, shifted past the white textures, as its texture in
 * the package.
 */
#include "tests/support/hub/hub_art.h"

#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {

std::vector<SheetImagePlan> HubArtPlainImages() {
  std::vector<SheetImagePlan> images;
  for (int32_t i = 0; i < kHubArtSheetImages; ++i) {
    SheetImagePlan image{kHubArtImageFrames, Vec4{0.0f, 0.0f, 0.0f, 1.0f}, {}};
    if (i >= kHubArtWhiteTextures) image.texture = 0;
    images.push_back(image);
  }
  return images;
}

// Picture 2, for example, takes its size from pictures[2] and shows texture 50. A negative number
// turns into a huge index in the cast, so at() throws for it as for one past the end.
void HubArtPlace(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, int32_t picture, float x, float y,
                 float z, float alpha) {
  ShowPicture(image, pictures.at(static_cast<size_t>(picture)).size, kHubArtWhiteTextures + picture, x, y, z, alpha);
}

void HubArtPlaceAround(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, int32_t picture, Vec4 anchor,
                       float x, float y, float z, float alpha) {
  ShowPictureAround(image, pictures.at(static_cast<size_t>(picture)).size, kHubArtWhiteTextures + picture, anchor, x, y,
                    z, alpha);
}

}  // namespace qvr1::testing
