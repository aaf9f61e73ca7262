/*
 * Draws the caption band once and serves it in two forms: a sheet of 64 placed images and the
 * texture package they refer to. Both public functions get the picture from the same helper, so
 * the size that the sheet's rectangles are built from matches the packaged texture.
 */
#include "tests/support/art/caption_band_pictures.h"

#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kCaptionBandImages = 64;
constexpr int32_t kCaptionBandFrames = 6;
// Behind what the screens draw in the band at the depth 1.0 the game gives them (the top menu's preview, the hub's
// description panel), in front of the screens' backdrops (2.0).
constexpr float kCaptionBandDepth = 1.5f;
constexpr float kCaptionBandClosingAlpha = 0.4f;

std::vector<PackageTexture> CaptionBandPictures() {
  Canvas band(kCaptionBandWidth, kCaptionBandHeight);
  // Each call replaces pixels, so the grey-gold frame starts at row 2 and is 34 rows high;
  // starting it at row 0 would overwrite the gold rule.
  band.Gradient(0, 0, kCaptionBandWidth, kCaptionBandHeight, Rgba{246, 236, 210, 240}, Rgba{226, 210, 176, 240})
      .Gradient(0, 0, kCaptionBandWidth, 2, kArtGold, kArtGold)
      .Frame(0, 2, kCaptionBandWidth, kCaptionBandHeight - 2, 1, Rgba{170, 130, 60, 255});
  return {PictureTexture(band)};
}

}  // namespace

std::vector<uint8_t> CaptionBandSheet() {
  const std::vector<PackageTexture> pictures = CaptionBandPictures();
  const PicturePlace band{0, kCaptionBandX, kCaptionBandY, kCaptionBandDepth};
  PicturePlace closing = band;
  closing.alpha = kCaptionBandClosingAlpha;
  // The negative texture makes PlacedPicture keep the position but give the image an empty
  // rectangle.
  const PicturePlace centre{-1, kCaptionBandX, kCaptionBandY, kCaptionBandDepth};
  std::vector<SheetImagePlan> images;
  // The order here is the image number, so the fading one must stay third; the loop below then
  // adds 60 blanks to reach 64.
  for (const PicturePlace& place : {band, band, closing, band}) {
    images.push_back(PlacedPicture(kCaptionBandFrames, place, pictures));
  }
  while (images.size() < kCaptionBandImages) images.push_back(PlacedPicture(kCaptionBandFrames, centre, pictures));
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> CaptionBandPackage() { return TexturePackageFile(CaptionBandPictures()); }

}  // namespace qvr1::testing
