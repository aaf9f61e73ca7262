#include "tests/support/front_menu/screen_g_pictures.h"

#include <string>

#include "game/frontend/screen_g/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/front_menu/front_grid_pictures.h"

namespace qvr1::testing {
namespace {

namespace sg = screen_g;

constexpr int32_t kScreenGArtImages = 20;  // images 0 and 19 are reference points the screen never shows
constexpr int32_t kScreenGArtOpeningFrames = 150;
constexpr int32_t kScreenGArtRevealFrames = 120;    // the reveal's three phases
constexpr int32_t kScreenGArtFirstExtraImage = 10;  // images 10 to 18: the fighters' plates
constexpr int32_t kScreenGArtExtraImages = 9;

// The visible width of a 16:9 output, the middle of the layout, and the middles of the reveal's two circles: the
// screen draws each image of the reveal only inside its circle (a flat ellipse, 400 x 100 and 320 x 80 at their
// full size), so each picture fills the ellipse's box.
constexpr int kScreenGArtWidth = 796;
constexpr float kScreenGArtCentreX = 480.0f;
constexpr float kScreenGArtWideSpotY = 170.0f;
constexpr float kScreenGArtNarrowSpotY = 300.0f;
constexpr int kScreenGArtHeadingWidth = 400, kScreenGArtHeadingHeight = 100;
constexpr int kScreenGArtPlateWidth = 320, kScreenGArtPlateHeight = 80;

// Depths: the larger behind.
constexpr float kScreenGArtBackdropZ = 0.95f, kScreenGArtOrnamentZ = 0.7f, kScreenGArtTextZ = 0.5f;

// The pictures, in package order.
enum ScreenGArtPicture : int32_t {
  kScreenGArtBackdrop,
  kScreenGArtBand,
  kScreenGArtHeading,
  kScreenGArtSubline,
  kScreenGArtRing,
  kScreenGArtStars,
  kScreenGArtRevealHeading,
  kScreenGArtFirstPlate,  // one per extra image, in image order
};

// The fighter whose plate extra image `image` shows: the first one the screen's table gives it to.
int32_t ScreenGArtFighterOf(int32_t image) {
  for (size_t fighter = 0; fighter < sg::kExtraImages.size(); ++fighter) {
    if (sg::kExtraImages[fighter] == image) return static_cast<int32_t>(fighter);
  }
  return -1;
}

// A fighter's plate: a band in the fighter's colour, a head at its left and the fighter's number.
Canvas ScreenGArtPlate(int32_t fighter) {
  constexpr int kWidth = kScreenGArtPlateWidth, kHeight = kScreenGArtPlateHeight;
  const Rgba scheme = FighterScheme(fighter);
  Canvas plate(kWidth, kHeight);
  plate.Gradient(0, 0, kWidth, kHeight, scheme, Rgba{10, 10, 20, 255})
      .Disc(90.0f, 44.0f, 22.0f, Rgba{235, 190, 150, 255})
      .Text("FIGHTER " + std::to_string(fighter), 196.0f, kHeight / 2.0f, 26, kArtWhite);
  return plate;
}

std::vector<PackageTexture> ScreenGArtPictures() {
  std::vector<Canvas> pictures;
  Canvas backdrop(kScreenGArtWidth, 448);
  backdrop.Gradient(0, 0, kScreenGArtWidth, 224, Rgba{12, 10, 30, 255}, Rgba{70, 24, 40, 255})
      .Gradient(0, 224, kScreenGArtWidth, 224, Rgba{70, 24, 40, 255}, Rgba{8, 6, 16, 255});
  pictures.push_back(backdrop);
  pictures.push_back(Canvas(kScreenGArtWidth, 4, kArtGold));
  Canvas heading(700, 64);
  heading.Text("THE BATTLE IS OVER", 350.0f, 32.0f, 44, kArtGold);
  pictures.push_back(heading);
  Canvas subline(600, 32);
  subline.Text("Your fighter steps into the light", 300.0f, 16.0f, 22, kArtWhite);
  pictures.push_back(subline);
  Canvas ring(96, 96);
  ring.Disc(48.0f, 48.0f, 46.0f, kArtGold).Disc(48.0f, 48.0f, 38.0f, Rgba{40, 16, 30, 255});
  pictures.push_back(ring);
  Canvas stars(160, 24);
  for (const float x : {20.0f, 80.0f, 140.0f}) stars.Disc(x, 12.0f, 8.0f, kArtGold);
  pictures.push_back(stars);
  Canvas reveal_heading(kScreenGArtHeadingWidth, kScreenGArtHeadingHeight);
  reveal_heading
      .Gradient(0, 0, kScreenGArtHeadingWidth, kScreenGArtHeadingHeight, Rgba{255, 230, 150, 255},
                Rgba{200, 130, 40, 255})
      .Text("YOUR FIGHTER", kScreenGArtHeadingWidth / 2.0f, kScreenGArtHeadingHeight / 2.0f, 34, Rgba{60, 20, 30, 255});
  pictures.push_back(reveal_heading);
  for (int32_t i = 0; i < kScreenGArtExtraImages; ++i) {
    pictures.push_back(ScreenGArtPlate(ScreenGArtFighterOf(kScreenGArtFirstExtraImage + i)));
  }
  std::vector<PackageTexture> textures;
  for (const Canvas& picture : pictures) textures.push_back(PictureTexture(picture));
  return textures;
}

Vec4 ScreenGArtColour(float alpha) { return Vec4{1.0f, 1.0f, 1.0f, alpha}; }

// The image fades in from `from` to `to` frames of its `length` and holds.
void ScreenGArtFadeIn(SheetImagePlan& image, int32_t from, int32_t to) {
  const Vec4 at = image.position;
  image.keys = {{0, 0.0f}, {from, 0.0f}, {to, 0.0f}, {image.length, 0.0f}};
  image.key_places = {{at, 1.0f, 1.0f, ScreenGArtColour(0.0f)},
                      {at, 1.0f, 1.0f, ScreenGArtColour(0.0f)},
                      {at, 1.0f, 1.0f, ScreenGArtColour(1.0f)},
                      {at, 1.0f, 1.0f, ScreenGArtColour(1.0f)}};
}

// The image slides from x `from_x` to its place over `frames` frames and holds.
void ScreenGArtSlideIn(SheetImagePlan& image, float from_x, int32_t frames) {
  const Vec4 at = image.position;
  image.keys = {{0, 0.0f}, {frames, 0.0f}, {image.length, 0.0f}};
  image.key_places = {{Vec4{from_x, at.y, at.z, 1.0f}, 1.0f, 1.0f, image.colour},
                      {at, 1.0f, 1.0f, image.colour},
                      {at, 1.0f, 1.0f, image.colour}};
}

std::vector<SheetImagePlan> ScreenGArtImages(const std::vector<PackageTexture>& pictures) {
  std::vector<SheetImagePlan> images;
  for (int32_t image = 0; image < kScreenGArtImages; ++image) {
    images.push_back(PlacedPicture(kScreenGArtOpeningFrames, PicturePlace{-1, 0.0f, 0.0f, 0.0f}, pictures));
  }
  const auto place = [&](int32_t image, int32_t picture, float x, float y, float z) -> SheetImagePlan& {
    SheetImagePlan& plan = images[static_cast<size_t>(image)];
    plan = PlacedPicture(plan.length, PicturePlace{picture, x, y, z}, pictures);
    plan.batch_state = 0;  // blended by its alpha, which the fades change
    return plan;
  };
  const int32_t first = sg::kFirstOpeningImage;
  ScreenGArtFadeIn(place(first, kScreenGArtBackdrop, kScreenGArtCentreX, 224.0f, kScreenGArtBackdropZ), 0, 20);
  ScreenGArtSlideIn(place(first + 1, kScreenGArtBand, kScreenGArtCentreX, 120.0f, kScreenGArtOrnamentZ), -420.0f, 25);
  ScreenGArtSlideIn(place(first + 2, kScreenGArtBand, kScreenGArtCentreX, 330.0f, kScreenGArtOrnamentZ), 1380.0f, 25);
  ScreenGArtFadeIn(place(first + 3, kScreenGArtHeading, kScreenGArtCentreX, 190.0f, kScreenGArtTextZ), 20, 50);
  ScreenGArtFadeIn(place(first + 4, kScreenGArtSubline, kScreenGArtCentreX, 250.0f, kScreenGArtTextZ), 50, 80);
  ScreenGArtFadeIn(place(first + 5, kScreenGArtRing, 170.0f, 224.0f, kScreenGArtOrnamentZ), 30, 60);
  ScreenGArtFadeIn(place(first + 6, kScreenGArtRing, 790.0f, 224.0f, kScreenGArtOrnamentZ), 30, 60);
  ScreenGArtFadeIn(place(first + 7, kScreenGArtStars, kScreenGArtCentreX, 292.0f, kScreenGArtTextZ), 80, 110);
  // The reveal: each image stands where the screen centres its circle.
  const auto reveal = [&](int32_t image, int32_t picture, float y) {
    SheetImagePlan& plan = place(image, picture, kScreenGArtCentreX, y, kScreenGArtTextZ);
    plan.length = kScreenGArtRevealFrames;
  };
  reveal(sg::kSecondImage, kScreenGArtRevealHeading, kScreenGArtWideSpotY);
  for (int32_t i = 0; i < kScreenGArtExtraImages; ++i) {
    reveal(kScreenGArtFirstExtraImage + i, kScreenGArtFirstPlate + i, kScreenGArtNarrowSpotY);
  }
  return images;
}

}  // namespace

std::vector<uint8_t> ScreenGPictureSheet() { return PlannedSheetBytes(ScreenGArtImages(ScreenGArtPictures())); }

std::vector<uint8_t> ScreenGPicturePackage() { return TexturePackageFile(ScreenGArtPictures()); }

void PutScreenGFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, sg::kFiles[sg::kSheetRequest], ScreenGPictureSheet());
  PutArchiveEntry(entries, sg::kFiles[sg::kFirstDataRequest], ScreenGPicturePackage());
}

}  // namespace qvr1::testing
