/*
 * Draws the page viewer's controls and its help pages on canvases and packs them as a sprite
 * sheet, the sheet's texture package and one single-texture package a page. The sheet and its
 * package each build the same picture list anew, so a picture's place in that list is what ties an
 * image of the sheet to its texture. The pages stand apart from both: each is drawn whole, text
 * included, in layout coordinates. The line helpers share the pages' metrics, so a line drawn
 * alone can be matched with the same line on a page.
 */
#include "tests/support/hub/hub_page_pictures.h"

#include <string>

#include "game/frontend/hub/pages/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/hub/hub_art.h"

namespace qvr1::testing {
namespace {

constexpr float kHubPagesCentreX = 480.0f;
// The plate, 34 high, spans 387 to 421 here, clear of the page panel, which ends at 76 + 300 =
// 376.
constexpr float kHubPagesNumberY = 404.0f;
constexpr float kHubPagesArrowY = 232.0f;
// Both lie 352 from the centre. A glow 72 wide reaches 164 on the left and starts at 796 on the
// right, so neither touches the panel's 170 to 790.
constexpr float kHubPagesPreviousX = 128.0f, kHubPagesNextX = 832.0f;
constexpr Rgba kHubPagesInk{220, 228, 245, 255};

// The page's panel, inside the part of the layout a 16:9 output shows, and its text.
constexpr int kHubPageLeft = 170, kHubPageTop = 76, kHubPageWidth = 620, kHubPageHeight = 300;
constexpr int kHubPageLineText = 20, kHubPageLineHeight = 32;
constexpr Rgba kHubPageLineInk{40, 34, 30, 255};
struct HubPageText {
  const char* title;
  const char* lines[3];
};
// Indexed by page number. One entry too many fails to compile, but one too few leaves null
// pointers in the last page's text.
constexpr HubPageText kHubPageTexts[pages::kPageCount] = {
    {"WELCOME TO THE MENU HUB",
     {"Between battles your fighters get ready here.", "Turn the pages with LEFT and RIGHT;",
      "START takes you to the hub's menu."}},
    {"THE SKILL CATALOGUE",
     {"Every skill you have won is listed here,", "with its picture and how many you hold.",
      "Some skills open a draw for new ones."}},
    {"THE LOADOUT EDITOR",
     {"Put skills into your fighter's slots.", "The gauge shows how much of the cost is used;",
      "a full gauge takes no more skills."}},
    {"THE SHOP", {"Spend your points on skills.", "Every visit lays out new rows;", "the last row holds a prize."}},
    {"POINTS",
     {"Battles won give points.", "The shop's counter shows how many you hold,", "and each row shows its price."}},
    {"SKILL CARDS",
     {"Skills come as cards of four kinds,", "told apart by their colour.", "Turn a bought card to read its back."}},
    {"SAVING",
     {"A purchase and a draw are saved at once,", "a changed loadout as you leave it,",
      "each after you answer its question."}},
    {"READY", {"That is all there is to know.", "Y leaves these pages; they stay in the menu", "for another look."}},
};

// Set 1's images: the heading, the number's plate, each arrow's glow, rest and flash.
enum HubPagesPicture : int32_t {
  // These values index the list HubPagesPictures returns, so both must keep the same order.
  kHubPagesHeading,
  kHubPagesPlate,
  kHubPagesGlow,
  kHubPagesPreviousArrow,
  kHubPagesNextArrow,
  kHubPagesPreviousFlash,
  kHubPagesNextFlash,
};

// An arrow pointing left or right: a triangle of discs on a round button.
Canvas HubPagesArrow(bool next, Rgba colour) {
  Canvas arrow(56, 56);
  arrow.Disc(28.0f, 28.0f, 26.0f, Rgba{20, 34, 80, 220});
  for (int column = 0; column < 7; ++column) {
    const float x = next ? 18.0f + 3.5f * column : 38.0f - 3.5f * column;
    // The columns shrink from 14 to 2 either side of the middle, from 15 discs to 3, while x moves
    // the way the arrow points. Discs of radius 2 set 2 apart vertically and 3.5 apart across
    // overlap into a solid shape.
    const float half = 14.0f - 2.0f * column;
    for (float y = -half; y <= half; y += 2.0f) arrow.Disc(x, 28.0f + y, 2.0f, colour);
  }
  return arrow;
}

std::vector<PackageTexture> HubPagesPictures() {
  Canvas heading(420, 44);
  heading.Text("HOW THE HUB WORKS", 210.0f, 22.0f, 30, kArtGold);
  Canvas plate(120, 34);
  plate.Gradient(0, 0, 120, 34, Rgba{60, 80, 150, 230}, Rgba{20, 28, 70, 230}).Frame(0, 0, 120, 34, 2, kArtGold);
  Canvas glow(72, 72);
  glow.Disc(36.0f, 36.0f, 34.0f, Rgba{250, 200, 70, 70});
  return {PictureTexture(heading),
          PictureTexture(plate),
          PictureTexture(glow),
          PictureTexture(HubPagesArrow(false, kHubPagesInk)),
          PictureTexture(HubPagesArrow(true, kHubPagesInk)),
          PictureTexture(HubPagesArrow(false, kArtGold)),
          PictureTexture(HubPagesArrow(true, kArtGold))};
}

// The package's textures: white ones, the page numbers in place of those the viewer reads (8 to 15), then the
// pictures.
std::vector<PackageTexture> HubPagesTextures() {
  std::vector<PackageTexture> textures;
  // One white pixel serves all the plain textures, each entry stating the full plain size for it.
  const PackageTexture white = PictureTexture(Canvas(1, 1, kArtWhite));
  for (int32_t i = 0; i < kHubArtWhiteTextures; ++i) textures.push_back({kHubArtWhiteSize, white.image});
  for (int32_t page = 0; page < pages::kPageCount; ++page) {
    Canvas number(96, 28);
    number.Text(std::to_string(page + 1) + " / " + std::to_string(pages::kPageCount), 48.0f, 14.0f, 18, kArtWhite);
    // Replaces a white texture instead of adding one, so the pictures still start at index
    // kHubArtWhiteTextures. Page 0 reads "1 / 8".
    textures[static_cast<size_t>(pages::kPageNumberFirstImage + page)] = PictureTexture(number);
  }
  for (PackageTexture& picture : HubPagesPictures()) textures.push_back(std::move(picture));
  return textures;
}

// Starts from an empty plan, so an image set with this keeps nothing of its plain look.
SheetImagePlan HubPagesImage(const std::vector<PackageTexture>& pictures, int32_t picture, float x, float y, float z) {
  SheetImagePlan image{kHubArtImageFrames, {}, {}};
  HubArtPlace(image, pictures, picture, x, y, z);
  return image;
}

}  // namespace

std::vector<uint8_t> HubPagesSheet() {
  const std::vector<PackageTexture> pictures = HubPagesPictures();
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  // 0 the heading; 1 the plate the page number stands on (one unit in front of it); 2 and 3 the arrows' glow,
  // 4 and 5 the arrows at rest, 6 and 7 their flash as a page turns (the previous arrow first).
  images[0] = HubPagesImage(pictures, kHubPagesHeading, kHubPagesCentreX, 44.0f, 0.5f);
  images[pages::kPlacementImage] = HubPagesImage(pictures, kHubPagesPlate, kHubPagesCentreX, kHubPagesNumberY, 0.7f);
  // The glow's depth of 0.6 puts it behind its arrow at 0.5.
  images[2] = HubPagesImage(pictures, kHubPagesGlow, kHubPagesPreviousX, kHubPagesArrowY, 0.6f);
  images[3] = HubPagesImage(pictures, kHubPagesGlow, kHubPagesNextX, kHubPagesArrowY, 0.6f);
  images[pages::kPreviousRestImage] =
      HubPagesImage(pictures, kHubPagesPreviousArrow, kHubPagesPreviousX, kHubPagesArrowY, 0.5f);
  images[pages::kNextRestImage] = HubPagesImage(pictures, kHubPagesNextArrow, kHubPagesNextX, kHubPagesArrowY, 0.5f);
  // The flash has the resting arrow's canvas size, place and depth, so it covers that arrow
  // exactly and only the colour changes.
  images[pages::kPreviousFlashImage] =
      HubPagesImage(pictures, kHubPagesPreviousFlash, kHubPagesPreviousX, kHubPagesArrowY, 0.5f);
  images[pages::kNextFlashImage] = HubPagesImage(pictures, kHubPagesNextFlash, kHubPagesNextX, kHubPagesArrowY, 0.5f);
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubPagesPackage() { return TexturePackageFile(HubPagesTextures()); }

Canvas HubPageLine(std::string_view text) {
  Canvas line(kHubPageWidth, kHubPageLineHeight);
  return line.Text(text, kHubPageWidth / 2.0f, kHubPageLineHeight / 2.0f, kHubPageLineText, kHubPageLineInk);
}

float HubPageLineY(int line) { return kHubPageTop + 120.0f + 44.0f * static_cast<float>(line); }

// The page must be from 0 to kPageCount - 1, as it indexes the texts unchecked.
std::vector<uint8_t> HubPagePackage(int32_t page) {
  const HubPageText& text = kHubPageTexts[page];
  // The canvas starts at the layout's corner, not the panel's, and leaves the margin left of 170
  // and above 76 undrawn. Canvas positions therefore equal layout positions, which is why
  // HubPageLineY serves here unchanged.
  Canvas canvas(kHubPageLeft + kHubPageWidth, kHubPageTop + kHubPageHeight);
  canvas
      .Gradient(kHubPageLeft, kHubPageTop, kHubPageWidth, kHubPageHeight, Rgba{236, 230, 212, 245},
                Rgba{206, 196, 170, 245})
      .Frame(kHubPageLeft, kHubPageTop, kHubPageWidth, kHubPageHeight, 4, Rgba{120, 84, 40, 255})
      .Gradient(kHubPageLeft + 40, kHubPageTop + 74, kHubPageWidth - 80, 2, Rgba{120, 84, 40, 255},
                Rgba{120, 84, 40, 255})
      .Text(text.title, kHubPageLeft + kHubPageWidth / 2.0f, kHubPageTop + 44.0f, 30, Rgba{90, 40, 20, 255});
  for (int line = 0; line < 3; ++line) {
    canvas.Text(text.lines[line], kHubPageLeft + kHubPageWidth / 2.0f, HubPageLineY(line), kHubPageLineText,
                kHubPageLineInk);
  }
  return TexturePackageFile(std::vector<PackageTexture>{PictureTexture(canvas)});
}

}  // namespace qvr1::testing
