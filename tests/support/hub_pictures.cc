#include "tests/support/hub_pictures.h"

#include <string>

#include "game/frontend/hub/constants.h"
#include "tests/support/screen_art.h"
#include "tests/support/sheet_pictures.h"
#include "tests/support/stored_sheet_file.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kHubArtSheetImages = 64;
constexpr int32_t kHubArtImageFrames = 6;
constexpr int32_t kHubArtWhiteTextures = 48;
constexpr TextureImageSize kHubArtWhiteSize{64, 32};
constexpr float kHubArtCentreX = 480.0f;      // the middle of the 960-wide layout (a 16:9 output shows 82 to 878)
constexpr float kHubArtFirstEntryX = 184.0f;  // the entries in a row, as left and right move between them
constexpr float kHubArtEntryStep = 148.0f;
constexpr float kHubArtEntryY = 224.0f;
constexpr int kHubArtPlateWidth = 136, kHubArtPlateHeight = 30;
constexpr Rgba kHubArtGold{250, 200, 70, 255};

// The entries' labels, in entry order.
constexpr const char* kHubArtEntryLabels[hub::kEntryCount] = {"CATALOGUE", "LOADOUT", "SHOP", "PAGES", "TOP MENU"};

// The sheet's images in the stored sheets' plain look.
std::vector<SheetImagePlan> HubArtPlainImages() {
  std::vector<SheetImagePlan> images;
  for (int32_t i = 0; i < kHubArtSheetImages; ++i) {
    SheetImagePlan image{kHubArtImageFrames, Vec4{0.0f, 0.0f, 0.0f, 1.0f}, {}};
    if (i >= kHubArtWhiteTextures) image.texture = 0;
    images.push_back(image);
  }
  return images;
}

// Image `image` shows picture `picture` (the package's texture 48 + picture) centred at (x, y), depth z.
void HubArtPlace(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, int32_t picture, float x, float y,
                 float z, float alpha = 1.0f) {
  ShowPicture(image, pictures.at(static_cast<size_t>(picture)).size, kHubArtWhiteTextures + picture, x, y, z, alpha);
}

std::vector<PackageTexture> HubArtBackdropPictures() {
  Canvas backdrop(800, 448);
  backdrop.Gradient(0, 0, 800, 448, Rgba{30, 60, 110, 255}, Rgba{8, 14, 36, 255})
      .Gradient(0, 76, 800, 2, kHubArtGold, kHubArtGold)
      .Gradient(0, 420, 800, 2, kHubArtGold, kHubArtGold);
  for (int i = 0; i < 6; ++i) backdrop.Disc(620.0f + 30.0f * i, 300.0f - 24.0f * i, 10.0f, Rgba{90, 130, 200, 90});
  return {PictureTexture(backdrop)};
}

// The menu set's pictures: the heading, the entries' plates in entry order, the cursor's highlight.
enum HubArtMenuPicture : int32_t {
  kHubArtHeading,
  kHubArtFirstEntry,
  kHubArtHighlight = kHubArtFirstEntry + hub::kEntryCount
};

std::vector<PackageTexture> HubArtMenuPictures() {
  std::vector<PackageTexture> pictures;
  Canvas heading(360, 44);
  heading.Text("MENU HUB", 180.0f, 22.0f, 32, kHubArtGold);
  pictures.push_back(PictureTexture(heading));
  for (const char* label : kHubArtEntryLabels) {
    pictures.push_back(PictureTexture(
        LabelPlate(kHubArtPlateWidth, kHubArtPlateHeight, label, Rgba{70, 100, 190, 255}, Rgba{24, 34, 96, 255})));
  }
  Canvas highlight(kHubArtPlateWidth + 16, kHubArtPlateHeight + 12);
  highlight.Frame(0, 0, highlight.width(), highlight.height(), 4, kHubArtGold);
  pictures.push_back(PictureTexture(highlight));
  return pictures;
}

}  // namespace

std::vector<uint8_t> HubBackdropSheet() {
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  HubArtPlace(images[0], HubArtBackdropPictures(), 0, kHubArtCentreX, 224.0f, 0.95f);
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubBackdropPackage() {
  return TexturePackageFile(kHubArtWhiteTextures, kHubArtWhiteSize, HubArtBackdropPictures());
}

std::vector<uint8_t> HubMenuSheet() {
  const std::vector<PackageTexture> pictures = HubArtMenuPictures();
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  HubArtPlace(images[0], pictures, kHubArtHeading, kHubArtCentreX, 44.0f, 0.5f);
  for (int32_t entry = 0; entry < hub::kEntryCount; ++entry) {
    HubArtPlace(images[hub::kEntryFirstImage + entry], pictures, kHubArtFirstEntry + entry,
                kHubArtFirstEntryX + kHubArtEntryStep * static_cast<float>(entry), kHubArtEntryY, 0.5f);
  }
  // The cursor stands where the chosen entry's image does: its own images sit at the origin.
  HubArtPlace(images[hub::kCursorAppear], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f, 0.6f);
  HubArtPlace(images[hub::kCursorIdle], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f);
  HubArtPlace(images[hub::kCursorConfirm], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f, 0.8f);
  HubArtPlace(images[hub::kCursorRebuild], pictures, kHubArtHighlight, 0.0f, 0.0f, 0.4f, 0.6f);
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubMenuPackage() {
  return TexturePackageFile(kHubArtWhiteTextures, kHubArtWhiteSize, HubArtMenuPictures());
}

}  // namespace qvr1::testing
