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
// The loadout editor's lines (its browse panel, which names the keys that choose the fighter, the prompts below the
// band naming the others; its slots' panel; hints and refusals), the catalogue's fixed pictures and the shop's fixed
// lines.
constexpr CaptionLine kLines[] = {
    {11, "LEFT AND RIGHT CHOOSE THE FIGHTER"},
    {14, "EDIT THE SKILLS IN THE SLOTS"},
    {15, "TIP: SKILLS FILL THE SLOTS FROM THE TOP"},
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
// The shop's row captions, in row order: what each row draws from (rows 0 to 2 one card kind each, row 3 any
// kind, row 4 a special prize or any kind), in the kinds' names that the rows' plates show; short enough to
// stay clear of the buttons' hint at the band's left end.
constexpr const char* kRowLines[shop::kRows] = {"RED CARD: A RED SKILL", "BLUE CARD: A BLUE SKILL",
                                                "GREEN CARD: A GREEN SKILL", "ANY CARD: A SKILL OF ANY KIND",
                                                "SPECIAL: A PRIZE OR ANY SKILL"};
// The hub's entry descriptions, in entry order.
constexpr const char* kEntryLines[hub::kEntryCount] = {
    "LOOK THROUGH THE SKILLS YOU HAVE FOUND", "SET THE SKILLS YOUR FIGHTER TAKES", "BUY NEW SKILLS WITH YOUR POINTS",
    "READ THE PAGES", "BACK TO THE TOP MENU"};

}  // namespace

std::string HubCaptionText(int32_t image) {
  for (const CaptionLine& line : kLines) {
    if (line.image == image) return line.text;
  }
  if (image >= hub::kPanelFirstImage && image < hub::kPanelFirstImage + hub::kEntryCount) {
    return kEntryLines[image - hub::kPanelFirstImage];
  }
  if (image >= shop::kRowCaption && image < shop::kRowCaption + shop::kRows)
    return kRowLines[image - shop::kRowCaption];
  return {};
}

Canvas HubCaptionLine(const std::string& text) {
  Canvas line(kLineWidth, kLineHeight);
  line.Text(text, kLineWidth / 2.0f, kLineHeight / 2.0f, kTextHeight, Rgba{255, 255, 255, 255});
  return line;
}

std::vector<uint8_t> HubCaptionPackFile() {
  const PackageTexture white = PictureTexture(Canvas(1, 1, Rgba{255, 255, 255, 255}));
  std::vector<PackageTexture> textures(kCaptionImages, PackageTexture{kPlainSize, white.image});
  for (int32_t image = 0; image < kCaptionImages; ++image) {
    const std::string text = HubCaptionText(image);
    if (!text.empty()) textures[static_cast<size_t>(image)] = PictureTexture(HubCaptionLine(text));
  }
  return TexturePackageFile(textures);
}

}  // namespace qvr1::testing
