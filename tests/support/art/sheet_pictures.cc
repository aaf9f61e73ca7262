/*
 * Turns canvases into package textures and fills in sheet images that draw them at their own size.
 * An image's corners are offsets from its position, so the rectangle can be centred on that point
 * or shifted away from it.
 */
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {

PackageTexture PictureTexture(const Canvas& canvas) {
  return {{static_cast<int16_t>(canvas.width()), static_cast<int16_t>(canvas.height())}, canvas.DdsFile()};
}

SheetImagePlan PlacedPicture(int32_t length, const PicturePlace& place, const std::vector<PackageTexture>& pictures) {
  SheetImagePlan plan{length, Vec4{place.x, place.y, place.z, 1.0f}, {}};
  plan.colour = Vec4{1.0f, 1.0f, 1.0f, place.alpha};
  if (place.texture < 0) {
    // Equal corners enclose no area, while the position set above remains readable as a reference
    // point.
    plan.corner0 = plan.corner1 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    plan.texture = 0;
    return plan;
  }
  // An index past the end of the pictures throws std::out_of_range here.
  ShowPicture(plan, pictures.at(static_cast<size_t>(place.texture)).size, place.texture, place.x, place.y, place.z,
              place.alpha);
  return plan;
}

void ShowPicture(SheetImagePlan& image, TextureImageSize size, int32_t texture, float x, float y, float z,
                 float alpha) {
  image.position = Vec4{x, y, z, 1.0f};
  // A 600 x 36 picture gets corners (-300, -18) and (300, 18).
  image.corner0 = Vec4{-size.width / 2.0f, -size.height / 2.0f, 0.0f, 1.0f};
  image.corner1 = Vec4{size.width / 2.0f, size.height / 2.0f, 0.0f, 1.0f};
  image.texture = texture;
  image.tex_rect = {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
  image.colour = Vec4{1.0f, 1.0f, 1.0f, alpha};
}

void ShowPictureAround(SheetImagePlan& image, TextureImageSize size, int32_t texture, const Vec4& anchor, float x,
                       float y, float z, float alpha) {
  ShowPicture(image, size, texture, x, y, z, alpha);
  // Shifting both corners cancels the move to the anchor: with anchor x 100 and picture x 130,
  // they move by 30.
  const float dx = x - anchor.x, dy = y - anchor.y;
  image.position = Vec4{anchor.x, anchor.y, z, 1.0f};
  image.corner0 = Vec4{image.corner0.x + dx, image.corner0.y + dy, 0.0f, 1.0f};
  image.corner1 = Vec4{image.corner1.x + dx, image.corner1.y + dy, 0.0f, 1.0f};
}

}  // namespace qvr1::testing
