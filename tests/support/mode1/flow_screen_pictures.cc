#include "tests/support/mode1/flow_screen_pictures.h"

#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr Rgba kPale{150, 160, 200, 255};
// The answers stand one above the other, as up and down move between them: PLAY ON, chosen at first, above TOP
// MENU, the chosen one gold in a gold frame.
constexpr float kCentreX = 480.0f, kWindowY = 200.0f, kAnswersY = 236.0f;
constexpr int kWindowWidth = 420, kWindowHeight = 180, kAnswersWidth = 200, kAnswersRow = 34;
constexpr int32_t kStripLength = 30;  // frames the reveal of each strip takes
constexpr int32_t kSheetImages = 8;

// The set's textures in order: the prompt's line (the keys, drawn in black on the caption band), then the sheet's
// pictures.
enum FlowScreenPicture : int32_t { kQuestion, kWindow, kFirstChosen, kSecondChosen };

std::vector<PackageTexture> FlowScreenPictures() {
  std::vector<PackageTexture> pictures;
  Canvas question(kCaptionBandWidth - 40, kCaptionBandHeight - 8);
  question.Text("UP / DOWN: MOVE     A: CHOOSE     Y: PLAY ON", question.width() / 2.0f, question.height() / 2.0f, 17,
                Rgba{255, 255, 255, 255});
  pictures.push_back(PictureTexture(question));
  Canvas window = WindowPlate(kWindowWidth, kWindowHeight, 240);
  window.Text("CHAPTER CLEAR", kWindowWidth / 2.0f, 28.0f, 26, kArtGold)
      .Text("PLAY ON OR RETURN?", kWindowWidth / 2.0f, 60.0f, 16, Rgba{255, 255, 255, 255});
  pictures.push_back(PictureTexture(window));
  for (const bool first : {true, false}) {
    Canvas answers(kAnswersWidth, 2 * kAnswersRow);
    answers.Text("PLAY ON", kAnswersWidth / 2.0f, kAnswersRow * 0.5f, 18, first ? kPale : kArtGold)
        .Text("TOP MENU", kAnswersWidth / 2.0f, kAnswersRow * 1.5f, 18, first ? kArtGold : kPale)
        .Frame(0, first ? kAnswersRow : 0, kAnswersWidth, kAnswersRow, 2, kArtGold);
    pictures.push_back(PictureTexture(answers));
  }
  return pictures;
}

}  // namespace

std::vector<uint8_t> FlowScreenStripSheet() {
  const std::vector<PackageTexture> pictures = FlowScreenPictures();
  const PicturePlace nothing{-1, kCentreX, kWindowY, 0.5f};
  std::vector<SheetImagePlan> images(kSheetImages, PlacedPicture(kStripLength, nothing, pictures));
  images[0] = PlacedPicture(kStripLength, {kWindow, kCentreX, kWindowY, 0.5f}, pictures);
  images[2] = PlacedPicture(kStripLength, {kFirstChosen, kCentreX, kAnswersY, 0.4f}, pictures);
  images[3] = PlacedPicture(kStripLength, {kSecondChosen, kCentreX, kAnswersY, 0.4f}, pictures);
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> FlowScreenPicturePackage() { return TexturePackageFile(FlowScreenPictures()); }

}  // namespace qvr1::testing
