/*
 * Turns a drawn canvas into a package texture, and plans a sheet image that shows such a texture
 * centred on its place at one unit per texel.
 */
#include "tests/support/sheet_pictures.h"

namespace qvr1::testing {

PackageTexture PictureTexture(const Canvas& canvas) {
  return {{static_cast<int16_t>(canvas.width()), static_cast<int16_t>(canvas.height())}, canvas.DdsFile()};
}

SheetImagePlan PlacedPicture(int32_t length, const PicturePlace& place, const std::vector<PackageTexture>& pictures) {
  SheetImagePlan plan{length, Vec4{place.x, place.y, place.z, 1.0f}, {}};
  plan.colour = Vec4{1.0f, 1.0f, 1.0f, place.alpha};
  // A negative index means no picture: both corners coincide, so the image covers no area.
  if (place.texture < 0) {
    plan.corner0 = plan.corner1 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    plan.texture = 0;
    return plan;
  }
  const TextureImageSize size = pictures.at(static_cast<size_t>(place.texture)).size;
  // A 424 x 70 texture gets corners (-212, -35) and (212, 35).
  const float half_w = size.width / 2.0f, half_h = size.height / 2.0f;
  plan.corner0 = Vec4{-half_w, -half_h, 0.0f, 1.0f};
  plan.corner1 = Vec4{half_w, half_h, 0.0f, 1.0f};
  plan.texture = place.texture;
  plan.tex_rect = {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
  return plan;
}

}  // namespace qvr1::testing
