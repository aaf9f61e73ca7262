#include "tests/support/screens/screen_k_pictures.h"

#include <string>

#include "game/frontend/screen_k/constants.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/screens/screen_k_files.h"

namespace qvr1::testing {
namespace {

namespace sk = screen_k;

constexpr float kTopMenuCentreX = kTopMenuFrontX;  // the middle of the 960-wide layout

// The package's pictures, in texture order: the ring's item s draws texture s
// of the package, through the template image's corners and texture rectangle.
enum TopMenuPicture : int32_t {
  kTopMenuFirstRingItem,
  kTopMenuHeading = kTopMenuFirstRingItem + sk::kMaxItems,
  kTopMenuFirstName,                                         // an item's name, one per item
  kTopMenuPanel = kTopMenuFirstName + sk::kMaxItems,         // the description's panel
  kTopMenuFirstDescription,                                  // an item's description, one per item
  kTopMenuPlate = kTopMenuFirstDescription + sk::kMaxItems,  // the template, a frame around the front item
  kTopMenuBackdrop,                                          // over the whole layout, behind everything
  kTopMenuChosen,                                            // a gold frame around the front item, once chosen
  kTopMenuPictures,
};

// The first opening element's sprite, which the screen holds at its last frame from its start to its release.
constexpr int32_t kTopMenuBackdropImage = 17;
constexpr int kTopMenuLayoutWidth = 960, kTopMenuLayoutHeight = 448;
// Behind the ring, whose items stand up to kDepthOffset + kStartRadius deep while they fly in.
constexpr float kTopMenuBackdropZ = 2.0f * (sk::kDepthOffset + sk::kStartRadius);

constexpr int kTopMenuPlateWidth = 96, kTopMenuPlateHeight = 64;

// The template's point (kTopMenuFrontY) is where the ring's front item stands;
// screen_k's ring puts its back item 255 higher, 52 tall, so the ring reaches
// 281 above the point and 32 below it: its top stays inside the layout's top band. The selected
// item's name stands in the ring's hollow, between its second and third rows,
// and the description's panel under the front item, above the bottom band.
constexpr float kTopMenuNameY = kTopMenuFrontY - 130.0f;
constexpr int kTopMenuPanelWidth = 460, kTopMenuPanelHeight = 56;
constexpr float kTopMenuPanelY = 354.0f;

// What each item opens (the scene of screen_k::kItemScenes), in the README's
// words: its name on the ring, its description (at most 38 letters fit its
// panel) and what A does in its preview.
struct TopMenuItemWords {
  const char* name;
  const char* description;
  const char* confirm;
};
constexpr TopMenuItemWords kTopMenuItemWords[sk::kMaxItems] = {
    {"MODE 1", "Plays game mode 1 of the test game data", "start game mode 1"},
    {"MODE 2", "Plays game mode 2 of the test game data", "start game mode 2"},
    {"MODE 3", "Plays game mode 3, the tournament", "start game mode 3"},
    {"MODE 4", "Plays game mode 4 of the test game data", "start game mode 4"},
    {"HUB", "The hub: skills, loadout and shop", "open the hub"},
    {"OPTIONS", "The options: rules, controls, sound", "open the options"},
    {"MODE 5", "Plays game mode 5, screen M's series", "start game mode 5"},
};

// A plate of the template's size, for the ring's items (their numbers on it).
Canvas TopMenuPlatePicture() {
  Canvas plate(kTopMenuPlateWidth, kTopMenuPlateHeight);
  plate.Gradient(0, 0, kTopMenuPlateWidth, kTopMenuPlateHeight, Rgba{90, 120, 220, 255}, Rgba{30, 40, 110, 255})
      .Frame(0, 0, kTopMenuPlateWidth, kTopMenuPlateHeight, 3, kArtGold);
  return plate;
}

std::vector<PackageTexture> TopMenuPictures() {
  std::vector<PackageTexture> pictures;
  for (int32_t item = 0; item < sk::kMaxItems; ++item) {
    Canvas ring_item = TopMenuPlatePicture();
    ring_item.Text(std::to_string(item + 1), kTopMenuPlateWidth / 2.0f, kTopMenuPlateHeight / 2.0f, 36, kArtWhite);
    pictures.push_back(PictureTexture(ring_item));
  }
  Canvas heading(320, 40);
  heading.Gradient(0, 0, 320, 40, Rgba{20, 30, 90, 220}, Rgba{10, 10, 40, 220})
      .Frame(0, 0, 320, 40, 2, kArtGold)
      .Text("TOP MENU", 160.0f, 20.0f, 26, kArtGold);
  pictures.push_back(PictureTexture(heading));
  for (int32_t item = 0; item < sk::kMaxItems; ++item) {
    Canvas name(260, 44);
    name.Text(kTopMenuItemWords[item].name, 130.0f, 22.0f, 34, kArtWhite);
    pictures.push_back(PictureTexture(name));
  }
  Canvas panel(kTopMenuPanelWidth, kTopMenuPanelHeight, Rgba{0, 0, 0, 160});
  panel.Frame(0, 0, kTopMenuPanelWidth, kTopMenuPanelHeight, 2, Rgba{180, 180, 220, 255});
  pictures.push_back(PictureTexture(panel));
  for (int32_t item = 0; item < sk::kMaxItems; ++item) {
    Canvas description(440, 30);
    description.Text(kTopMenuItemWords[item].description, 220.0f, 15.0f, 18, kArtWhite);
    pictures.push_back(PictureTexture(description));
  }
  // The template's sprite stands where the front item does, in front of it: a white frame, clear inside, that
  // marks the selected item.
  Canvas front_frame(kTopMenuPlateWidth, kTopMenuPlateHeight);
  front_frame.Frame(0, 0, kTopMenuPlateWidth, kTopMenuPlateHeight, 5, kArtWhite);
  pictures.push_back(PictureTexture(front_frame));
  // A night-blue sky between two gold-lined bands.
  Canvas backdrop(kTopMenuLayoutWidth, kTopMenuLayoutHeight);
  backdrop.Gradient(0, 0, kTopMenuLayoutWidth, kTopMenuLayoutHeight, Rgba{28, 44, 110, 255}, Rgba{6, 8, 30, 255})
      .Gradient(0, 0, kTopMenuLayoutWidth, 64, Rgba{14, 18, 60, 255}, Rgba{30, 40, 100, 255})
      .Gradient(0, 62, kTopMenuLayoutWidth, 2, kArtGold, kArtGold)
      .Gradient(0, 384, kTopMenuLayoutWidth, 2, kArtGold, kArtGold)
      .Gradient(0, 386, kTopMenuLayoutWidth, 62, Rgba{30, 40, 100, 255}, Rgba{14, 18, 60, 255});
  pictures.push_back(PictureTexture(backdrop));
  Canvas chosen(kTopMenuPlateWidth, kTopMenuPlateHeight);
  chosen.Frame(0, 0, kTopMenuPlateWidth, kTopMenuPlateHeight, 5, kArtGold);
  pictures.push_back(PictureTexture(chosen));
  return pictures;
}

// Image `image` shows picture `texture` centred at (x, y), depth z, in the alpha.
void TopMenuPlace(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, int32_t texture, float x, float y,
                  float z, float alpha = 1.0f) {
  ShowPicture(image, pictures.at(static_cast<size_t>(texture)).size, texture, x, y, z, alpha);
}

}  // namespace

std::vector<SheetImagePlan> ScreenKPictureImages() {
  std::vector<SheetImagePlan> images = ScreenKSet0Images(kScreenKGameTimeline);
  const std::vector<PackageTexture> pictures = TopMenuPictures();
  for (SheetImagePlan& image : images) {  // nothing drawn but where a picture is placed below
    image.corner0 = image.corner1 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    image.texture = kTopMenuHeading;
  }
  TopMenuPlace(images[sk::kLabelImage], pictures, kTopMenuHeading, kTopMenuCentreX, 40.0f, 0.5f);
  for (int32_t item = 0; item < sk::kMaxItems; ++item) {
    TopMenuPlace(images[sk::kLabelImage + 1 + item], pictures, kTopMenuFirstName + item, kTopMenuCentreX, kTopMenuNameY,
                 0.4f);
    TopMenuPlace(images[sk::kFirstDetailImage + item], pictures, kTopMenuFirstDescription + item, kTopMenuCentreX,
                 kTopMenuPanelY, 0.3f);
  }
  TopMenuPlace(images[sk::kDetailEntrance], pictures, kTopMenuPanel, kTopMenuCentreX, kTopMenuPanelY, 0.6f, 0.6f);
  TopMenuPlace(images[sk::kDetailExit], pictures, kTopMenuPanel, kTopMenuCentreX, kTopMenuPanelY, 0.6f, 0.4f);
  TopMenuPlace(images[sk::kTemplateImage], pictures, kTopMenuPlate, kTopMenuCentreX, kTopMenuFrontY, 0.7f);
  TopMenuPlace(images[kTopMenuBackdropImage], pictures, kTopMenuBackdrop, kTopMenuCentreX, kTopMenuLayoutHeight / 2.0f,
               kTopMenuBackdropZ);
  // The closing: the chosen item's frame turns gold over the template's, where nothing of the ring stands in front
  // (the ring's back items stand in the top band), and the description's panel fades.
  TopMenuPlace(images[sk::kCloseImageA], pictures, kTopMenuChosen, kTopMenuCentreX, kTopMenuFrontY, 0.65f);
  TopMenuPlace(images[sk::kCloseImageB], pictures, kTopMenuPanel, kTopMenuCentreX, kTopMenuPanelY, 0.6f, 0.4f);
  return images;
}

std::vector<uint8_t> ScreenKPicturePackage() { return TexturePackageFile(TopMenuPictures()); }

std::vector<uint8_t> ScreenKPreviewPackage() {
  std::vector<PackageTexture> previews;
  for (int32_t item = 0; item < sk::kMaxItems; ++item) {
    Canvas preview(kCaptionBandWidth - 40, kCaptionBandHeight - 10);
    // Y is the top menu's back key (screen_k::kBackButton).
    preview.Text(std::string("A: ") + kTopMenuItemWords[item].confirm + "      Y: back to the start screen",
                 preview.width() / 2.0f, preview.height() / 2.0f, 16, kArtGold);
    previews.push_back(PictureTexture(preview));
  }
  return TexturePackageFile(previews);
}

}  // namespace qvr1::testing
