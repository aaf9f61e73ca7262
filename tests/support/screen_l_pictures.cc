/*
 * Draws a set of pictures by code and produces both a texture package of them and a sheet that
 * places them. The sheet refers to a picture by its index in the package, so the enum, the drawing
 * order and the places must agree. The two public functions each draw the list anew from the same
 * constants and can be called in either order.
 */
#include "tests/support/screen_l_pictures.h"

#include "game/frontend/screen_l/constants.h"
#include "tests/support/sheet_pictures.h"

namespace qvr1::testing {
namespace {

namespace sl = screen_l;

constexpr float kSideCentreX = 480.0f;  // the middle of the 960-wide layout
// Rows are 52 apart, the height of the cursor picture, and their mean is 248, the panel's own y.
constexpr float kSideOptionY[sl::kOptions] = {170.0f, 222.0f, 274.0f, 326.0f};
constexpr Rgba kSideGold{250, 200, 70, 255};
constexpr Rgba kSideWhite{255, 255, 255, 255};
// Option i: both sides played, the first side against the computer, the computer against the second, or neither.
constexpr const char* kSideOptionLabels[sl::kOptions] = {"1P  VS  2P", "1P  VS  COM", "COM  VS  2P", "COM  VS  COM"};

// The package's pictures, in texture order.
enum SidePicture : int32_t {
  // Nothing checks these values against the order in which SidePictures pushes its textures; a
  // picture added to one must be added at the same position in the other.
  kSideBackdrop,
  kSidePanel,
  kSideFrame,
  kSideTitle,
  kSideHeading,
  kSideFlash,
  // With four options the plain plates are textures 6 to 9, the chosen ones 10 to 13, and the
  // cursor pictures 14 and 15.
  kSideFirstOption,                                       // an option's plate, one per option
  kSideFirstConfirmed = kSideFirstOption + sl::kOptions,  // the plate once chosen
  kSideCursor = kSideFirstConfirmed + sl::kOptions,
  kSideCursorConfirm,
};

std::vector<PackageTexture> SidePictures() {
  std::vector<PackageTexture> pictures;
  Canvas backdrop(560, 330);
  backdrop.Gradient(0, 0, 560, 330, Rgba{30, 20, 80, 230}, Rgba{10, 5, 30, 230});
  Canvas panel(420, 236, Rgba{70, 80, 140, 220});
  panel.Frame(0, 0, 420, 236, 2, Rgba{180, 180, 220, 255});
  Canvas frame(560, 330);
  // The inner line is inset by 6 on every side: 560 - 12 = 548 and 330 - 12 = 318.
  frame.Frame(0, 0, 560, 330, 3, kSideGold).Frame(6, 6, 548, 318, 1, kSideGold);
  Canvas title(400, 60);
  title.Text("VERSUS", 200.0f, 30.0f, 48, kSideGold);
  Canvas heading(420, 40);
  heading.Gradient(0, 0, 420, 40, Rgba{60, 80, 170, 230}, Rgba{20, 30, 90, 230})
      .Frame(0, 0, 420, 40, 2, kSideGold)
      .Text("CHOOSE THE SIDES", 210.0f, 20.0f, 24, kSideWhite);
  Canvas flash(420, 236);
  flash.Gradient(0, 0, 420, 236, Rgba{255, 255, 255, 120}, Rgba{250, 200, 70, 0});
  // This list follows the enum's first six values, not the order of drawing by chance; reordering
  // it would swap pictures on the sheet.
  for (const Canvas* canvas : {&backdrop, &panel, &frame, &title, &heading, &flash}) {
    pictures.push_back(PictureTexture(*canvas));
  }
  for (const char* label : kSideOptionLabels) {
    pictures.push_back(PictureTexture(LabelPlate(300, 40, label, Rgba{70, 90, 180, 255}, Rgba{25, 35, 100, 255})));
  }
  // A second pass over the same labels keeps each set of plates contiguous, as the enum's
  // first-plus-option indices need; one merged loop would interleave them.
  for (const char* label : kSideOptionLabels) {
    pictures.push_back(PictureTexture(LabelPlate(300, 40, label, Rgba{250, 210, 90, 255}, Rgba{190, 120, 20, 255})));
  }
  // 16 wider and 12 higher than a 300 x 40 plate, which leaves room for the 4-thick border around
  // it.
  Canvas cursor(316, 52);
  cursor.Frame(0, 0, 316, 52, 4, kSideGold);
  Canvas confirm(316, 52, Rgba{250, 200, 70, 110});
  confirm.Frame(0, 0, 316, 52, 4, kSideWhite);
  pictures.push_back(PictureTexture(cursor));
  pictures.push_back(PictureTexture(confirm));
  return pictures;
}

std::vector<PicturePlace> SidePlaces(size_t images) {
  constexpr float kPanelY = 248.0f, kTitleY = 56.0f, kHeadingY = 108.0f;
  // An image that gets no place below keeps texture index -1.
  std::vector<PicturePlace> places(images, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  // The checked at() throws when `images` is too small to hold an index used below, instead of
  // writing past the vector.
  const auto at = [&places](int32_t image, PicturePlace place) { places.at(static_cast<size_t>(image)) = place; };
  at(sl::kBackgroundImages[0], {kSideFrame, kSideCentreX, 232.0f, 0.8f});
  at(sl::kBackgroundImages[1], {kSidePanel, kSideCentreX, kPanelY, 0.85f});
  at(sl::kBackgroundImages[2], {kSideBackdrop, kSideCentreX, 232.0f, 0.9f});
  at(sl::kTitleImage, {kSideTitle, kSideCentreX, kTitleY, 0.5f});
  at(sl::kClosingTitleImage, {kSideTitle, kSideCentreX, kTitleY, 0.5f, 0.5f});
  at(sl::kHeadingImage, {kSideHeading, kSideCentreX, kHeadingY, 0.5f, 0.6f});
  at(sl::kHeadingFollowImage, {kSideHeading, kSideCentreX, kHeadingY, 0.5f});
  at(sl::kClosingHeadingImage, {kSideHeading, kSideCentreX, kHeadingY, 0.5f, 0.5f});
  at(sl::kEffectImageA, {kSideFlash, kSideCentreX, kPanelY, 0.3f});
  at(sl::kEffectImageB, {kSideFlash, kSideCentreX, kPanelY, 0.3f, 0.5f});
  for (int32_t option = 0; option < sl::kOptions; ++option) {
    // Each option owns two neighbouring images, the plain plate and then the chosen one. Option 2
    // uses the first option image + 4 and + 5, both at y 274.
    at(sl::kFirstOptionImage + 2 * option, {kSideFirstOption + option, kSideCentreX, kSideOptionY[option], 0.6f});
    at(sl::kFirstOptionImage + 2 * option + 1,
       {kSideFirstConfirmed + option, kSideCentreX, kSideOptionY[option], 0.6f});
  }
  // The cursor's images are placed at the selected option by the screen.
  at(sl::kCursorImage, {kSideCursor, kSideCentreX, kSideOptionY[0], 0.4f, 0.6f});
  at(sl::kCursorFollowImage, {kSideCursor, kSideCentreX, kSideOptionY[0], 0.4f});
  at(sl::kCursorConfirmImage, {kSideCursorConfirm, kSideCentreX, kSideOptionY[0], 0.4f});
  return places;
}

}  // namespace

// Makes one plan per image, in image order and with the same `frames`, including images without a
// picture. `images` must not be negative, as it is cast to size_t.
std::vector<uint8_t> ScreenLPictureSheet(int32_t images, int32_t frames) {
  const std::vector<PackageTexture> pictures = SidePictures();
  std::vector<SheetImagePlan> plans;
  for (const PicturePlace& place : SidePlaces(static_cast<size_t>(images))) {
    plans.push_back(PlacedPicture(frames, place, pictures));
  }
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> ScreenLPicturePackage() { return TexturePackageFile(SidePictures()); }

}  // namespace qvr1::testing
