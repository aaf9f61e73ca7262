// Sheet images that show pictures drawn by code: a canvas as a package
// texture, and an image placed so that it draws one of a package's pictures
// at its own size, centred on a point of the layout.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/art/screen_art.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {

PackageTexture PictureTexture(const Canvas& canvas);

// Where an image shows and which picture it draws: a rectangle of the
// picture's size centred on (x, y) at depth z, in the colour's alpha.
struct PicturePlace {
  int32_t texture;  // -1: nothing drawn (a reference point)
  float x, y, z;
  float alpha = 1.0f;
};

SheetImagePlan PlacedPicture(int32_t length, const PicturePlace& place, const std::vector<PackageTexture>& pictures);

// Makes `image` draw package texture `texture`, a picture of `size`, at its
// own size centred on (x, y) at depth z, in the alpha.
void ShowPicture(SheetImagePlan& image, TextureImageSize size, int32_t texture, float x, float y, float z,
                 float alpha = 1.0f);
// As ShowPicture, but the image stands at `anchor` (where a screen reads its
// place) while it draws the picture centred on (x, y).
void ShowPictureAround(SheetImagePlan& image, TextureImageSize size, int32_t texture, const Vec4& anchor, float x,
                       float y, float z, float alpha = 1.0f);

}  // namespace qvr1::testing
