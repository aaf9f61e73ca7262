#include "tests/support/mode1/flow_screen_pictures.h"

#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr Rgba kPale{150, 160, 200, 255};
constexpr float kCentreX = 480.0f, kWindowY = 200.0f, kAnswersY = 236.0f;
constexpr int kWindowWidth = 420, kWindowHeight = 180, kAnswersWidth = 360, kAnswersHeight = 40;
constexpr int32_t kStripLength = 30;  // frames the reveal of each strip takes
constexpr int32_t kSheetImages = 8;

// The set's textures in order: the prompt's question line, then the sheet's pictures.
enum FlowScreenPicture : int32_t { kQuestion, kWindow, kFirstChosen, kSecondChosen };

std::vector<PackageTexture> FlowScreenPictures() {
  std::vector<PackageTexture> pictures;
  Canvas question(kCaptionBandWidth - 40, kCaptionBandHeight - 8);
  question.Text("YOUR PROGRESS IS SAVED", question.width() / 2.0f, question.height() / 2.0f, 17,
                Rgba{255, 255, 255, 255});
  pictures.push_back(PictureTexture(question));
  Canvas window = WindowPlate(kWindowWidth, kWindowHeight, 240);
  window.Text("CHAPTER CLEAR", kWindowWidth / 2.0f, 34.0f, 26, kArtGold)
      .Text("PLAY ON OR RETURN?", kWindowWidth / 2.0f, 76.0f, 16, Rgba{255, 255, 255, 255});
  pictures.push_back(PictureTexture(window));
  for (const bool first : {true, false}) {
    Canvas answers(kAnswersWidth, kAnswersHeight);
    answers.Text("TOP MENU", kAnswersWidth * 0.25f, kAnswersHeight / 2.0f, 18, first ? kArtGold : kPale)
        .Text("PLAY ON", kAnswersWidth * 0.75f, kAnswersHeight / 2.0f, 18, first ? kPale : kArtGold)
        .Frame(first ? 0 : kAnswersWidth / 2, 0, kAnswersWidth / 2, kAnswersHeight, 2, kArtGold);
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
