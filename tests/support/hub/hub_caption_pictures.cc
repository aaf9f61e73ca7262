#include "tests/support/hub/hub_caption_pictures.h"

#include <string>

#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/shop/constants.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kCaptionImages = 64;
constexpr TextureImageSize kPlainSize{64, 32};
constexpr int kLineWidth = kCaptionBandWidth - 40, kLineHeight = kCaptionBandHeight - 8, kTextHeight = 17;

struct CaptionLine {
  int32_t image;
  const char* text;
};
// The loadout editor's lines (its browse panel, hints and refusals), the catalogue's fixed pictures and the shop's
// fixed lines.
constexpr CaptionLine kLines[] = {
    {11, "CHOOSE A SLOT TO EDIT"},
    {14, "EDIT THE SKILLS IN THE SLOTS"},
    {15, "TIP: SKILLS FILL THE SLOTS FROM THE LEFT"},
    {16, "TIP: A CARD SHOWS WHAT A SKILL DOES"},
    {17, "TIP: THE SHOP SELLS NEW SKILLS"},
    {18, "NO MORE OF THIS SKILL IS LEFT"},
    {catalogue::kFixedPictureImage, "YOU HAVE NOT FOUND THIS SKILL YET"},
    {41, "THERE IS NO ROOM FOR THIS SKILL"},
    {42, "THIS SKILL NEEDS ANOTHER ONE FIRST"},
    {catalogue::kPromptPictureImage, "DRAW A NEW SKILL?"},
    {shop::kFirstCaptionLine, "WELCOME! HAVE A LOOK AROUND"},
    {shop::kRefusedLines[1], "YOU HAVE NOT GOT THE POINTS"},
    {shop::kBuyLine, "A FINE CHOICE! SHALL IT BE YOURS?"},
    {shop::kLeaveLines[1], "COME AGAIN SOON"},
    {shop::kRefusedLines[0], "THAT ONE IS NOT FOR YOU YET"},
    {shop::kRevealLine, "LET US SEE WHAT YOU GOT"},
    {shop::kClosedLine, "ENJOY YOUR NEW SKILL"},
    {shop::kLeaveLines[0], "SEE YOU NEXT TIME"},
};
// The hub's entry descriptions, in entry order.
constexpr const char* kEntryLines[hub::kEntryCount] = {
    "LOOK THROUGH THE SKILLS YOU HAVE FOUND", "SET THE SKILLS YOUR FIGHTER TAKES", "BUY NEW SKILLS WITH YOUR POINTS",
    "READ THE PAGES", "BACK TO THE TOP MENU"};

PackageTexture Line(const std::string& text) {
  Canvas line(kLineWidth, kLineHeight);
  line.Text(text, kLineWidth / 2.0f, kLineHeight / 2.0f, kTextHeight, Rgba{255, 255, 255, 255});
  return PictureTexture(line);
}

}  // namespace

std::vector<uint8_t> HubCaptionPackFile() {
  const PackageTexture white = PictureTexture(Canvas(1, 1, Rgba{255, 255, 255, 255}));
  std::vector<PackageTexture> textures(kCaptionImages, PackageTexture{kPlainSize, white.image});
  const auto put = [&](int32_t image, const std::string& text) {
    textures.at(static_cast<size_t>(image)) = Line(text);
  };
  for (int32_t entry = 0; entry < hub::kEntryCount; ++entry) put(hub::kPanelFirstImage + entry, kEntryLines[entry]);
  for (int32_t row = 0; row < shop::kRows; ++row) {
    put(shop::kRowCaption + row, "THE SKILLS OF ROW " + std::to_string(row + 1));
  }
  for (const CaptionLine& line : kLines) put(line.image, line.text);
  return TexturePackageFile(textures);
}

}  // namespace qvr1::testing
