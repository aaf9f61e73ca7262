#include "tests/support/front_menu/screen_l_pictures.h"

#include "game/frontend/screen_l/constants.h"
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

namespace sl = screen_l;

constexpr float kSideCentreX = 480.0f;  // the middle of the 960 x 448 layout
constexpr float kSideLayoutWidth = 960.0f, kSideLayoutHeight = 448.0f;
constexpr const auto& kSideOptionY = kScreenLOptionY;
constexpr float kSideTitleY = kScreenLTitleY, kSideHeadingY = 108.0f;
constexpr int kSideBandHeight = 72;
constexpr int kSidePlateWidth = kScreenLPlateWidth, kSidePlateHeight = kScreenLPlateHeight;
constexpr int kSideLabelHeight = 24;
constexpr Rgba kSideLetterLight{235, 235, 245, 255};  // shows through the plates' letters
// Option i: both sides played, the first side against the computer, the computer against the second, or neither.
constexpr const char* kSideOptionLabels[sl::kOptions] = {"1P  VS  2P", "1P  VS  COM", "COM  VS  2P", "COM  VS  COM"};
// The keys the choice reads: up and down move the cursor, A takes the option, Y goes back to the top menu.
constexpr const char* kSideHint = "UP / DOWN: MOVE     A: CHOOSE     Y: BACK";
constexpr int kSideHintHeight = 14;

// The package's pictures, in texture order. The backdrop and the bands are columns a few pixels wide that the
// sheet stretches across the layout.
enum SidePicture : int32_t {
  kSideBackdrop,
  kSideTopBand,
  kSideBottomBand,
  kSideTitle,
  kSideBoard,
  kSideFlash,
  kSideFirstOption,                                       // an option's plate, one per option
  kSideFirstConfirmed = kSideFirstOption + sl::kOptions,  // the plate once chosen
  kSideCursor = kSideFirstConfirmed + sl::kOptions,
  kSideCursorConfirm,
};
constexpr int kSideColumnWidth = 4;

Canvas SideBands(int width, int height) {
  Canvas bands(width, height);
  bands.Gradient(0, 0, width, height, Rgba{46, 30, 110, 255}, Rgba{12, 8, 40, 255})
      .Gradient(0, 0, width, kSideBandHeight - 3, Rgba{20, 14, 60, 255}, Rgba{70, 50, 150, 255})
      .Gradient(0, kSideBandHeight - 3, width, 3, kArtGold, kArtGold)
      .Gradient(0, height - kSideBandHeight, width, 3, kArtGold, kArtGold)
      .Gradient(0, height - kSideBandHeight + 3, width, kSideBandHeight - 3, Rgba{70, 50, 150, 255},
                Rgba{20, 14, 60, 255});
  return bands;
}

// The board the choice stands on, across the whole layout: it covers the front menu's grid, which is built under
// the screen, and holds the screen's title over the heading and the keys' hint in the bottom band; behind each option's
// plate its label stands in light on the board's dark ground, so that the light shows through the plate's letters alone
// and a plate drawn faint leaves its row dark.
Canvas SideBoard() {
  const int width = static_cast<int>(kSideLayoutWidth), height = static_cast<int>(kSideLayoutHeight);
  Canvas board = SideBands(width, height);
  board.Text("VERSUS", kSideCentreX, kSideTitleY, 48, kArtGold);
  const int heading_left = static_cast<int>(kSideCentreX) - 210, heading_top = static_cast<int>(kSideHeadingY) - 20;
  board.Gradient(heading_left, heading_top, 420, 40, Rgba{60, 80, 170, 255}, Rgba{20, 30, 90, 255})
      .Frame(heading_left, heading_top, 420, 40, 2, kArtGold)
      .Text("CHOOSE THE SIDES", kSideCentreX, kSideHeadingY, 24, kArtWhite);
  for (int32_t option = 0; option < sl::kOptions; ++option) {
    board.Text(kSideOptionLabels[option], kSideCentreX, kSideOptionY[option], kSideLabelHeight, kSideLetterLight);
  }
  return board.Text(kSideHint, kSideCentreX, kScreenLHintY, kSideHintHeight, kArtWhite);
}

// An option's plate with its label cut out: the board's light shows through the letters however the screen colours
// the plate, so that an option the pads cannot play, drawn black and faint, still names its sides.
Canvas SidePlate(const char* label, Rgba top, Rgba bottom) {
  Canvas plate(kSidePlateWidth, kSidePlateHeight);
  plate.Gradient(0, 0, kSidePlateWidth, kSidePlateHeight, top, bottom)
      .Frame(0, 0, kSidePlateWidth, kSidePlateHeight, 2, Rgba{235, 235, 245, 255})
      .CutText(label, kSidePlateWidth / 2.0f, kSidePlateHeight / 2.0f, kSideLabelHeight);
  return plate;
}

std::vector<PackageTexture> SidePictures() {
  std::vector<PackageTexture> pictures;
  const int layout_height = static_cast<int>(kSideLayoutHeight);
  Canvas backdrop(kSideColumnWidth, layout_height);
  backdrop.Gradient(0, 0, kSideColumnWidth, layout_height, Rgba{46, 30, 110, 255}, Rgba{12, 8, 40, 255});
  Canvas top_band(kSideColumnWidth, kSideBandHeight);
  top_band.Gradient(0, 0, kSideColumnWidth, kSideBandHeight - 3, Rgba{20, 14, 60, 255}, Rgba{70, 50, 150, 255})
      .Gradient(0, kSideBandHeight - 3, kSideColumnWidth, 3, kArtGold, kArtGold);
  Canvas bottom_band(kSideColumnWidth, kSideBandHeight);
  bottom_band.Gradient(0, 0, kSideColumnWidth, 3, kArtGold, kArtGold)
      .Gradient(0, 3, kSideColumnWidth, kSideBandHeight - 3, Rgba{70, 50, 150, 255}, Rgba{20, 14, 60, 255});
  Canvas title(400, 60);
  title.Text("VERSUS", 200.0f, 30.0f, 48, kArtGold);
  Canvas board = SideBoard();
  Canvas flash(420, 236);
  flash.Gradient(0, 0, 420, 236, Rgba{255, 255, 255, 120}, Rgba{250, 200, 70, 0});
  for (const Canvas* canvas : {&backdrop, &top_band, &bottom_band, &title, &board, &flash}) {
    pictures.push_back(PictureTexture(*canvas));
  }
  for (const char* label : kSideOptionLabels) {
    pictures.push_back(PictureTexture(SidePlate(label, Rgba{70, 90, 180, 255}, Rgba{25, 35, 100, 255})));
  }
  for (const char* label : kSideOptionLabels) {
    pictures.push_back(PictureTexture(SidePlate(label, Rgba{250, 210, 90, 255}, Rgba{190, 120, 20, 255})));
  }
  Canvas cursor(316, 52);
  cursor.Frame(0, 0, 316, 52, 4, kArtGold);
  Canvas confirm(316, 52, Rgba{250, 200, 70, 110});
  confirm.Frame(0, 0, 316, 52, 4, kArtWhite);
  pictures.push_back(PictureTexture(cursor));
  pictures.push_back(PictureTexture(confirm));
  return pictures;
}

std::vector<PicturePlace> SidePlaces(size_t images) {
  constexpr float kPanelY = 248.0f;
  constexpr float kBandY = kSideBandHeight / 2.0f;
  std::vector<PicturePlace> places(images, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  const auto at = [&places](int32_t image, PicturePlace place) { places.at(static_cast<size_t>(image)) = place; };
  // The backgrounds stay while the front menu runs over them once the choice is made: they lie behind the menu's
  // images, the grid's frame at 70 among them, and behind the overlay that dims them while the choice is shown.
  constexpr float kBackdropDepth = 90.0f, kBandDepth = 89.5f;
  at(sl::kBackgroundImages[0], {kSideBottomBand, kSideCentreX, kSideLayoutHeight - kBandY, kBandDepth});
  at(sl::kBackgroundImages[1], {kSideTopBand, kSideCentreX, kBandY, kBandDepth});
  at(sl::kBackgroundImages[2], {kSideBackdrop, kSideCentreX, kSideLayoutHeight / 2.0f, kBackdropDepth});
  at(sl::kTitleImage, {kSideTitle, kSideCentreX, kSideTitleY, 0.5f});
  at(sl::kClosingTitleImage, {kSideTitle, kSideCentreX, kSideTitleY, 0.5f, 0.5f});
  // The board stands behind the choice's other pictures and before the overlay and everything under it.
  constexpr float kBoardY = kSideLayoutHeight / 2.0f, kBoardDepth = 0.8f;
  at(sl::kHeadingImage, {kSideBoard, kSideCentreX, kBoardY, kBoardDepth, 0.6f});
  at(sl::kHeadingFollowImage, {kSideBoard, kSideCentreX, kBoardY, kBoardDepth});
  at(sl::kClosingHeadingImage, {kSideBoard, kSideCentreX, kBoardY, kBoardDepth, 0.5f});
  at(sl::kEffectImageA, {kSideFlash, kSideCentreX, kPanelY, 0.3f});
  at(sl::kEffectImageB, {kSideFlash, kSideCentreX, kPanelY, 0.3f, 0.5f});
  for (int32_t option = 0; option < sl::kOptions; ++option) {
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

// The title stays long enough to be read before the options come, the flashes of their arrival play a third of a
// second, and the closing title plays out the overlay's fade after the choice (its end hands back to the menu); the
// other images play `frames` frames.
int32_t SideImageLength(int32_t image, int32_t frames) {
  constexpr int32_t kTitleFrames = 45, kFlashFrames = 20;
  if (image == sl::kTitleImage) return kTitleFrames;
  if (image == sl::kClosingTitleImage) return sl::kFadeCounterLimit;
  if (image == sl::kEffectImageA || image == sl::kEffectImageB) return kFlashFrames;
  return frames;
}

}  // namespace

std::vector<uint8_t> ScreenLPictureSheet(int32_t images, int32_t frames) {
  const std::vector<PackageTexture> pictures = SidePictures();
  const std::vector<PicturePlace> places = SidePlaces(static_cast<size_t>(images));
  std::vector<SheetImagePlan> plans;
  for (int32_t image = 0; image < images; ++image) {
    plans.push_back(PlacedPicture(SideImageLength(image, frames), places[static_cast<size_t>(image)], pictures));
    // Blended by their alpha: an option the pads cannot play shows black at the dim alpha, which an alpha-tested
    // image would cut away, and the flashes and the closing title and heading show through.
    plans.back().batch_state = 0;
  }
  for (const int32_t image : sl::kBackgroundImages) {  // stretched across the layout's width
    SheetImagePlan& plan = plans.at(static_cast<size_t>(image));
    plan.corner0.x = -kSideLayoutWidth / 2.0f;
    plan.corner1.x = kSideLayoutWidth / 2.0f;
  }
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> ScreenLPicturePackage() { return TexturePackageFile(SidePictures()); }

Canvas ScreenLOptionLetters(int32_t option) {
  Canvas letters(kSidePlateWidth, kSidePlateHeight);
  return letters.Text(kSideOptionLabels[option], kSidePlateWidth / 2.0f, kSidePlateHeight / 2.0f, kSideLabelHeight,
                      kArtWhite);
}

Canvas ScreenLHintLetters() {
  Canvas letters(kScreenLHintWidth, kScreenLHintHeight);
  return letters.Text(kSideHint, kScreenLHintWidth / 2.0f, kScreenLHintHeight / 2.0f, kSideHintHeight, kArtWhite);
}

}  // namespace qvr1::testing
