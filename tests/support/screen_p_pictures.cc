#include "tests/support/screen_p_pictures.h"

#include "tests/support/screen_art.h"
#include "tests/support/stored_sheet_file.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kScreenPArtImageFrames = 6;
constexpr float kScreenPArtCentreX = 480.0f;  // the middle of the 960-wide layout
constexpr float kScreenPArtBannerY = 52.0f;
constexpr Rgba kScreenPArtGold{250, 200, 70, 255};

// The pictures: the banner, the banner with the prompt below the card.
enum ScreenPArtImage : int32_t { kScreenPArtBanner, kScreenPArtBannerAndPrompt };

PackageTexture ScreenPArtPicture(const Canvas& canvas) {
  return {{static_cast<int16_t>(canvas.width()), static_cast<int16_t>(canvas.height())}, canvas.DdsFile()};
}

Canvas& ScreenPArtDrawBanner(Canvas& canvas) {
  canvas.Gradient(0, 0, canvas.width(), 64, Rgba{120, 40, 20, 230}, Rgba{50, 10, 10, 230})
      .Frame(0, 0, canvas.width(), 64, 3, kScreenPArtGold)
      .Text("A NEW SKILL", canvas.width() / 2.0f, 32.0f, 36, kScreenPArtGold);
  return canvas;
}

std::vector<PackageTexture> ScreenPArtPictures() {
  Canvas banner(520, 64);
  Canvas with_prompt(520, 372);
  ScreenPArtDrawBanner(with_prompt)
      .Text("Press A to go on", with_prompt.width() / 2.0f, 356.0f, 20, Rgba{255, 255, 255, 255});
  return {ScreenPArtPicture(ScreenPArtDrawBanner(banner)), ScreenPArtPicture(with_prompt)};
}

// An image showing `picture` with its top at the banner's row, depth z, in the alpha.
SheetImagePlan ScreenPArtShown(const std::vector<PackageTexture>& pictures, int32_t picture, float alpha) {
  const TextureImageSize size = pictures.at(static_cast<size_t>(picture)).size;
  SheetImagePlan image{kScreenPArtImageFrames,
                       Vec4{kScreenPArtCentreX, kScreenPArtBannerY - 32.0f + size.height / 2.0f, 0.2f, 1.0f},
                       {}};
  image.corner0 = Vec4{-size.width / 2.0f, -size.height / 2.0f, 0.0f, 1.0f};
  image.corner1 = Vec4{size.width / 2.0f, size.height / 2.0f, 0.0f, 1.0f};
  image.texture = picture;
  image.tex_rect = {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
  image.colour = Vec4{1.0f, 1.0f, 1.0f, alpha};
  return image;
}

}  // namespace

std::vector<uint8_t> ScreenPPictureSheet() {
  const std::vector<PackageTexture> pictures = ScreenPArtPictures();
  // 0 the opening, 1 unused, 2 the leaving, 3 the second sprite (the card shown, waiting for a press).
  return PlannedSheetBytes({ScreenPArtShown(pictures, kScreenPArtBanner, 1.0f),
                            ScreenPArtShown(pictures, kScreenPArtBanner, 1.0f),
                            ScreenPArtShown(pictures, kScreenPArtBanner, 0.5f),
                            ScreenPArtShown(pictures, kScreenPArtBannerAndPrompt, 1.0f)});
}

std::vector<uint8_t> ScreenPPicturePackage() { return TexturePackageFile(ScreenPArtPictures()); }

}  // namespace qvr1::testing
