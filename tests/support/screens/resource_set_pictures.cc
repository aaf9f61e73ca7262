/*
 * Draws the stage select screen's pictures in code and packs them as two texture packages and the
 * sheet that places the first package's pictures. One function draws the picture list, and both
 * that package and the sheet are built from it, so a picture's index means the same in each. A
 * second function fills a table with one place per sheet image, naming its picture by that index.
 * The previews form a package of their own, one per variant. Nothing is kept between calls: each
 * one draws its pictures afresh.
 */
#include "tests/support/screens/resource_set_pictures.h"

#include <string>

#include "game/frontend/resource_set/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

namespace rs = resource_set;

constexpr int32_t kSetArtImageFrames = 6;
constexpr float kSetArtCentreX = 480.0f;  // the middle of the 960-wide layout (a 16:9 output shows 82 to 878)
constexpr float kSetArtPreviewY = 190.0f;
constexpr float kSetArtNameY = 318.0f;
constexpr int kSetArtPreviewWidth = 336, kSetArtPreviewHeight = 184;
// The entries' row: the display order opens from the middle (variant 4) outwards, so variant v stands
// kSetArtEntryStep units right of the middle per variant above 4.
constexpr float kSetArtEntryY = 362.0f;
// Plates are 72 wide, so a step of 80 leaves 8 units between neighbours.
constexpr float kSetArtEntryStep = 80.0f;
constexpr int kSetArtEntryWidth = 72, kSetArtEntryHeight = 36;
// The markers' middles fall at 110 and 850. With plates 28 wide, their inner edges at 124 and 836
// just meet the outer edges of the entries of variants 0 and 8, so a wider plate or a larger step
// would make them overlap.
constexpr float kSetArtMarkerX = 370.0f;  // either side of the middle

// Depths: the larger behind.
constexpr float kSetArtBackdropZ = 0.95f, kSetArtBandZ = 0.92f, kSetArtPanelZ = 0.9f, kSetArtEntryZ = 0.6f,
                kSetArtTextZ = 0.5f, kSetArtCursorZ = 0.3f;

// The pictures, in package order.
enum SetArtPicture : int32_t {
  // These values are indices into the list that SetArtPictures returns, so a picture added,
  // removed or moved here needs the same change in its push_back order; otherwise places show the
  // wrong pictures.
  kSetArtBackdrop,
  kSetArtHeading,
  kSetArtPreviewFrame,
  kSetArtBand,
  kSetArtRule,
  kSetArtPrompt,
  kSetArtModeA,
  kSetArtModeB,
  kSetArtCursor,
  kSetArtCursorConfirmed,
  kSetArtMarkerLeft,
  kSetArtMarkerRight,
  kSetArtFirstEntry,
  // Twelve single pictures come first, then one plate per variant from index 12, then one name per
  // variant.
  kSetArtFirstName = kSetArtFirstEntry + kFrontSetVariants,
};

// Channels are floats from 0 to 1 and the cast drops the fraction: 0.5 at scale 0.6 gives 76. The
// product must stay within 0 to 255, since converting a float outside a byte's range is undefined,
// so keep the scale at 1 or below.
Rgba SetArtColour(int variant, float scale) {
  const ResourceSetColour& colour = kResourceSetVariantColours[static_cast<size_t>(variant)];
  const auto channel = [scale](float c) { return static_cast<uint8_t>(255.0f * c * scale); };
  return {channel(colour.r), channel(colour.g), channel(colour.b), 255};
}

// Numbers shown to the player start at 1, so variant 0 reads "STAGE 1", matching the "1" on its
// entry plate.
std::string SetArtStageName(int variant) { return "STAGE " + std::to_string(variant + 1); }

std::vector<PackageTexture> SetArtPictures() {
  std::vector<Canvas> pictures;
  Canvas backdrop(800, 448);
  backdrop.Gradient(0, 0, 800, 448, Rgba{20, 70, 60, 255}, Rgba{6, 20, 24, 255});
  pictures.push_back(backdrop);
  Canvas heading(480, 48);
  heading.Text("STAGE SELECT", 240.0f, 24.0f, 34, kArtGold);
  pictures.push_back(heading);
  // Eight units larger than the preview on each side: 4 for the gold line and 4 of dark margin
  // inside it.
  Canvas frame(kSetArtPreviewWidth + 16, kSetArtPreviewHeight + 16, Rgba{10, 20, 24, 230});
  frame.Frame(0, 0, frame.width(), frame.height(), 4, kArtGold);
  pictures.push_back(frame);
  Canvas band(800, 48);  // opaque (a fill under half alpha does not show), tinted in the variant's colour
  band.Gradient(0, 0, 800, 48, Rgba{150, 150, 150, 255}, Rgba{70, 70, 70, 255});
  pictures.push_back(band);
  pictures.push_back(Canvas(800, 4, kArtWhite));  // the rule under the heading, tinted the same
  Canvas prompt(560, 28);
  prompt.Text("Left/Right: choose a stage    A: confirm", 280.0f, 14.0f, 16, kArtWhite);
  pictures.push_back(prompt);
  const Rgba mode_top{60, 110, 180, 255}, mode_bottom{20, 40, 90, 255};
  pictures.push_back(LabelPlate(160, 30, "VERSUS", mode_top, mode_bottom));
  pictures.push_back(LabelPlate(160, 30, "FREE PLAY", mode_top, mode_bottom));
  Canvas cursor(kSetArtEntryWidth + 10, kSetArtEntryHeight + 10);
  cursor.Frame(0, 0, cursor.width(), cursor.height(), 4, kArtGold);
  pictures.push_back(cursor);
  // Copied so that both cursors share size and outline; the glow starts 4 units in and so leaves
  // the gold frame uncovered.
  Canvas confirmed = cursor;
  confirmed.Gradient(4, 4, confirmed.width() - 8, confirmed.height() - 8, Rgba{250, 200, 70, 120},
                     Rgba{250, 200, 70, 60});
  pictures.push_back(confirmed);
  const Rgba marker_top{230, 170, 50, 255}, marker_bottom{150, 90, 20, 255};
  pictures.push_back(LabelPlate(28, 40, "<", marker_top, marker_bottom));
  pictures.push_back(LabelPlate(28, 40, ">", marker_top, marker_bottom));
  for (int variant = 0; variant < kFrontSetVariants; ++variant) {
    pictures.push_back(LabelPlate(kSetArtEntryWidth, kSetArtEntryHeight, std::to_string(variant + 1),
                                  Rgba{80, 130, 120, 255}, Rgba{24, 50, 48, 255}));
  }
  // A loop of its own, because the names must follow the last plate in the list rather than
  // alternate with the plates.
  for (int variant = 0; variant < kFrontSetVariants; ++variant) {
    Canvas name(240, 30);
    name.Text(SetArtStageName(variant), 120.0f, 15.0f, 24, kArtWhite);
    pictures.push_back(name);
  }
  std::vector<PackageTexture> textures;
  for (const Canvas& picture : pictures) textures.push_back(PictureTexture(picture));
  return textures;
}

// Returns one place per sheet image, indexed by image number. Images that no element claims keep
// picture -1. The count must exceed the highest image number used below, or the lookup throws
// std::out_of_range.
std::vector<PicturePlace> SetArtPlaces(int32_t images) {
  std::vector<PicturePlace> places(static_cast<size_t>(images), PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  const auto at = [&places](int32_t image) -> PicturePlace& { return places.at(static_cast<size_t>(image)); };
  at(rs::kOpeningA.image) = {kSetArtHeading, kSetArtCentreX, 38.0f, kSetArtTextZ, 0.5f};
  at(rs::kOpeningA.next) = {kSetArtHeading, kSetArtCentreX, 38.0f, kSetArtTextZ};
  at(rs::kFixedPicture.image) = {kSetArtBackdrop, kSetArtCentreX, 224.0f, kSetArtBackdropZ};
  at(rs::kDepthPicture.image) = {kSetArtPrompt, kSetArtCentreX, 418.0f, kSetArtTextZ};
  // The band is 48 high behind plates of 36, so 6 units of the variant's colour show above and
  // below the row.
  at(rs::kColouredPictureA.image) = {kSetArtBand, kSetArtCentreX, kSetArtEntryY, kSetArtBandZ};
  // The second coloured element is set nearer than every other: it is the rule under the heading, clear of them.
  at(rs::kColouredPictureB.image) = {kSetArtRule, kSetArtCentreX, 72.0f, kSetArtBandZ};
  // The animated sprite shows the variant's preview at the second opening's place, nearer by one.
  at(rs::kOpeningB.image) = {kSetArtPreviewFrame, kSetArtCentreX, kSetArtPreviewY, kSetArtPanelZ, 0.5f};
  at(rs::kOpeningB.next) = {kSetArtPreviewFrame, kSetArtCentreX, kSetArtPreviewY, kSetArtPanelZ};
  // Both mode plates take the same spot beside the heading, so that either one can stand there.
  at(rs::kEntryModePictureA.image) = {kSetArtModeA, 770.0f, 38.0f, kSetArtTextZ, 0.5f};
  at(rs::kEntryModePictureA.next) = {kSetArtModeA, 770.0f, 38.0f, kSetArtTextZ};
  at(rs::kEntryModePictureB.image) = {kSetArtModeB, 770.0f, 38.0f, kSetArtTextZ, 0.5f};
  at(rs::kEntryModePictureB.next) = {kSetArtModeB, 770.0f, 38.0f, kSetArtTextZ};
  // The cursor stands where the screen moves it, on the chosen entry: its own images sit at the origin.
  at(rs::kCursor.image) = {kSetArtCursor, 0.0f, 0.0f, kSetArtCursorZ, 0.6f};
  at(rs::kCursor.next) = {kSetArtCursor, 0.0f, 0.0f, kSetArtCursorZ};
  at(rs::kCursorConfirmedImage) = {kSetArtCursorConfirmed, 0.0f, 0.0f, kSetArtCursorZ};
  // Both of the marker's image pairs get identical places, so it stays put whichever pair is
  // shown.
  for (const rs::ElementImage& marker : {rs::kLeftMarkerOpen, rs::kLeftMarkerMoved}) {
    at(marker.image) = {kSetArtMarkerLeft, kSetArtCentreX - kSetArtMarkerX, kSetArtEntryY, kSetArtTextZ, 0.6f};
    at(marker.next) = {kSetArtMarkerLeft, kSetArtCentreX - kSetArtMarkerX, kSetArtEntryY, kSetArtTextZ};
  }
  for (const rs::ElementImage& marker : {rs::kRightMarkerOpen, rs::kRightMarkerMoved}) {
    at(marker.image) = {kSetArtMarkerRight, kSetArtCentreX + kSetArtMarkerX, kSetArtEntryY, kSetArtTextZ, 0.6f};
    at(marker.next) = {kSetArtMarkerRight, kSetArtCentreX + kSetArtMarkerX, kSetArtEntryY, kSetArtTextZ};
  }
  for (int32_t variant = 0; variant < kFrontSetVariants; ++variant) {
    // With variant 4 in the middle at 480, variant 0 stands at 160 and variant 8 at 800.
    const float x = kSetArtCentreX + kSetArtEntryStep * static_cast<float>(variant - kFrontSetDefaultVariant);
    const int32_t image = rs::kFirstEntryImage + 2 * variant;
    at(image) = {kSetArtFirstEntry + variant, x, kSetArtEntryY, kSetArtEntryZ, 0.5f};
    at(image + 1) = {kSetArtFirstEntry + variant, x, kSetArtEntryY, kSetArtEntryZ};
  }
  // The last entry's images are the first names': the display order never shows that entry.
  for (int32_t variant = 0; variant < kFrontSetVariants; ++variant) {
    // This loop must run after the entries' loop: where the numbers coincide the later write wins,
    // and the names are the ones needed.
    at(rs::kFirstPictureImage + variant) = {kSetArtFirstName + variant, kSetArtCentreX, kSetArtNameY, kSetArtTextZ};
  }
  return places;
}

}  // namespace

// Plans are added in image order, so plan n describes sheet image n. The picture list passed along
// must be the one the package holds, as the places refer to it by index.
std::vector<uint8_t> ResourceSetPictureSheet(int32_t images) {
  const std::vector<PackageTexture> pictures = SetArtPictures();
  std::vector<SheetImagePlan> plans;
  for (const PicturePlace& place : SetArtPlaces(images))
    plans.push_back(PlacedPicture(kSetArtImageFrames, place, pictures));
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> ResourceSetPicturePackage() { return TexturePackageFile(SetArtPictures()); }

// Texture v must be variant v's preview, because ResourceSetImageWords gives variant v the image
// number v.
std::vector<uint8_t> ResourceSetPreviewPackage() {
  // A sky in the variant's colour, the sun, and a ground.
  std::vector<PackageTexture> previews;
  for (int variant = 0; variant < kFrontSetVariants; ++variant) {
    // Whole-number division: 184 * 2 / 3 gives 122 rows of sky. The ground takes the remaining 62
    // by subtraction, so no row is left undrawn.
    const int sky = kSetArtPreviewHeight * 2 / 3;
    Canvas preview(kSetArtPreviewWidth, kSetArtPreviewHeight);
    preview.Gradient(0, 0, kSetArtPreviewWidth, sky, SetArtColour(variant, 0.6f), SetArtColour(variant, 1.0f))
        .Gradient(0, sky, kSetArtPreviewWidth, kSetArtPreviewHeight - sky, Rgba{120, 100, 70, 255},
                  Rgba{60, 45, 30, 255})
        .Disc(kSetArtPreviewWidth - 50.0f, 40.0f, 20.0f, Rgba{255, 240, 180, 230})
        .Text(SetArtStageName(variant), kSetArtPreviewWidth / 2.0f, sky / 2.0f, 30, kArtWhite);
    previews.push_back(PictureTexture(preview));
  }
  return TexturePackageFile(previews);
}

}  // namespace qvr1::testing
