#include "tests/support/front_menu/screen_i_pictures.h"

#include <array>
#include <cmath>
#include <string>

#include "game/frontend/screen_i/constants.h"
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

namespace si = screen_i;

constexpr int32_t kScreenIArtImages = 16;
// The decision's images play this long; the last one's end hands control back to the menu.
constexpr int32_t kScreenIArtDecisionFrames = 40;
constexpr float kScreenIArtFrontY = 180.0f;  // the item at the front, the others behind it higher up
constexpr float kScreenIArtBackY = 150.0f;
constexpr float kScreenIArtHeadingY = 44.0f;
constexpr float kScreenIArtFloorY = 258.0f;  // the rule the front item stands on
constexpr float kScreenIArtCaptionY = 296.0f;
// The frame's images stay once the menu has the pad back, and stand behind and above its grid there as they
// stand behind the carousel: the backdrop lies behind the grid (at 60) and the overlay (at 50), which dims both
// under the carousel; the floor's rule and the mode's heading lie above the grid's rows, in front of the overlay, the
// rule behind the portraits' panels (at 30) and the heading in front of them, as the left panel reaches under its
// middle. So they hold nothing of the choice itself: its panel, its question and its keys are the caption element's
// picture, which ends with the choice.
constexpr float kScreenIArtBehindDepth = 90.0f;
constexpr float kScreenIArtAboveDepth = 45.0f;
constexpr float kScreenIArtHeadingDepth = 25.0f;
// The choice's panel is a plate between the rule and the overlay: it covers the grid under the carousel, and the
// items, the caption and the decision stand in front of it.
constexpr float kScreenIArtPanelDepth = 48.0f;
constexpr int kScreenIArtItemWidth = 200, kScreenIArtItemHeight = 150;
constexpr int kScreenIArtLayoutWidth = 960, kScreenIArtLayoutHeight = 448;
// The carousel's framed panel, centred on the layout, and what it holds in its own coordinates: the question under
// the heading, the keys' hint at either side of the front item (which covers the floor's middle), the caption's
// plate (where the animated caption stands).
constexpr int kScreenIArtPanelWidth = 470, kScreenIArtPanelHeight = 400;
constexpr float kScreenIArtPanelY = kScreenIArtLayoutHeight / 2.0f;
constexpr float kScreenIArtPanelTop = kScreenIArtPanelY - kScreenIArtPanelHeight / 2.0f;
constexpr float kScreenIArtQuestionY = 78.0f - kScreenIArtPanelTop;
constexpr float kScreenIArtHintY = 240.0f - kScreenIArtPanelTop;
constexpr float kScreenIArtHintX = 70.0f;
constexpr int kScreenIArtCaptionWidth = 440, kScreenIArtCaptionHeight = 40;

// The backdrop's gradient, top and bottom, and what the overlay at set-up leaves of a colour behind it.
constexpr Rgba kScreenIArtBackdropTop{16, 22, 62, 255}, kScreenIArtBackdropBottom{4, 6, 24, 255};
constexpr Rgba UnderTheOverlay(Rgba colour) {
  const auto dim = [](uint8_t channel) {
    return static_cast<uint8_t>(static_cast<float>(channel) * (1.0f - si::kOverlayAlpha) + 0.5f);
  };
  return {dim(colour.r), dim(colour.g), dim(colour.b), colour.a};
}

// The sizes the carousel offers, item by item, and the rounds each plays.
constexpr std::array<int, si::kItems> kScreenIArtEntrants = {8, 16, 20};
constexpr std::array<int, si::kItems> kScreenIArtRounds = {3, 4, 5};
// Each item's plate: bronze, silver, gold.
constexpr std::array<std::array<Rgba, 2>, si::kItems> kScreenIArtItemColours = {{
    {Rgba{200, 120, 60, 255}, Rgba{90, 40, 15, 255}},
    {Rgba{200, 205, 220, 255}, Rgba{80, 85, 105, 255}},
    {Rgba{250, 210, 80, 255}, Rgba{150, 95, 10, 255}},
}};

// The package's pictures, in texture order: the items' plates where the carousel binds them.
enum ScreenIArtPicture : int32_t {
  kScreenIArtBackdrop,
  kScreenIArtFloor,
  kScreenIArtHeading,
  kScreenIArtFirstItem,
  kScreenIArtChoicePanel = kScreenIArtFirstItem + si::kItems,
  kScreenIArtFlash,
  kScreenIArtBanner,
  kScreenIArtRing,
};
static_assert(kScreenIArtFirstItem == si::kItemDrawValueBase);

std::vector<PackageTexture> ScreenIArtPictures() {
  std::vector<PackageTexture> pictures;
  // The backdrop fills the layout, so that nothing around the carousel or the grid shows black.
  Canvas backdrop(kScreenIArtLayoutWidth, kScreenIArtLayoutHeight);
  backdrop.Gradient(0, 0, kScreenIArtLayoutWidth, kScreenIArtLayoutHeight, kScreenIArtBackdropTop,
                    kScreenIArtBackdropBottom);
  Canvas floor(kScreenIArtPanelWidth, 4);
  floor.Gradient(0, 0, kScreenIArtPanelWidth, 4, kArtGold, Rgba{150, 95, 10, 255});
  Canvas heading(440, 48);
  heading.Text("TOURNAMENT", 220.0f, 24.0f, 40, kArtGold);
  for (const Canvas* canvas : {&backdrop, &floor, &heading}) pictures.push_back(PictureTexture(*canvas));
  for (int32_t item = 0; item < si::kItems; ++item) {
    const auto& [top, bottom] = kScreenIArtItemColours[static_cast<size_t>(item)];
    Canvas plate(kScreenIArtItemWidth, kScreenIArtItemHeight);
    plate.Gradient(0, 0, kScreenIArtItemWidth, kScreenIArtItemHeight, top, bottom)
        .Frame(0, 0, kScreenIArtItemWidth, kScreenIArtItemHeight, 4, kArtWhite)
        .Text(std::to_string(kScreenIArtEntrants[static_cast<size_t>(item)]), 100.0f, 62.0f, 72, kArtWhite)
        .Text("FIGHTERS", 100.0f, 124.0f, 22, kArtWhite);
    pictures.push_back(PictureTexture(plate));
  }
  // The choice's panel: a plate in its gold frame with the question, the keys and the caption's plate.
  Canvas panel(kScreenIArtPanelWidth, kScreenIArtPanelHeight);
  const int caption_x = (kScreenIArtPanelWidth - kScreenIArtCaptionWidth) / 2;
  const int caption_y = static_cast<int>(kScreenIArtCaptionY - kScreenIArtPanelTop) - kScreenIArtCaptionHeight / 2;
  panel.Gradient(0, 0, kScreenIArtPanelWidth, kScreenIArtPanelHeight, Rgba{30, 40, 96, 255}, Rgba{10, 14, 44, 255})
      .Frame(0, 0, kScreenIArtPanelWidth, kScreenIArtPanelHeight, 3, kArtGold)
      .Text("CHOOSE ITS SIZE", kScreenIArtPanelWidth / 2.0f, kScreenIArtQuestionY, 22, kArtWhite)
      .Text("LEFT / RIGHT: TURN", kScreenIArtHintX, kScreenIArtHintY, 12, kArtWhite)
      .Text("A: CHOOSE   Y: BACK", kScreenIArtPanelWidth - kScreenIArtHintX, kScreenIArtHintY, 12, kArtWhite)
      .Gradient(caption_x, caption_y, kScreenIArtCaptionWidth, kScreenIArtCaptionHeight, Rgba{255, 240, 200, 230},
                Rgba{230, 190, 110, 230})
      .Frame(caption_x, caption_y, kScreenIArtCaptionWidth, kScreenIArtCaptionHeight, 2, kArtWhite);
  // The panel stands on a ground that fills the layout, shaded as the overlay dims the backdrop, so that the grid's
  // frame and side panels, which reach past the panel's sides and foot, do not show around it.
  Canvas choice(kScreenIArtLayoutWidth, kScreenIArtLayoutHeight);
  choice
      .Gradient(0, 0, kScreenIArtLayoutWidth, kScreenIArtLayoutHeight, UnderTheOverlay(kScreenIArtBackdropTop),
                UnderTheOverlay(kScreenIArtBackdropBottom))
      .Put(panel, (kScreenIArtLayoutWidth - kScreenIArtPanelWidth) / 2, static_cast<int>(kScreenIArtPanelTop));
  Canvas flash(kScreenIArtItemWidth + 40, kScreenIArtItemHeight + 40);
  flash.Gradient(0, 0, flash.width(), flash.height(), Rgba{255, 255, 255, 200}, Rgba{250, 200, 70, 40});
  Canvas banner(320, 56);
  banner.Gradient(0, 0, 320, 56, Rgba{200, 40, 30, 240}, Rgba{110, 10, 10, 240})
      .Frame(0, 0, 320, 56, 3, kArtGold)
      .Text("DECIDED!", 160.0f, 28.0f, 34, kArtWhite);
  Canvas ring(kScreenIArtItemWidth + 24, kScreenIArtItemHeight + 24);
  ring.Frame(0, 0, ring.width(), ring.height(), 6, kArtGold);
  for (const Canvas* canvas : {&choice, &flash, &banner, &ring}) pictures.push_back(PictureTexture(*canvas));
  return pictures;
}

// The carousel's place p: the angle of a third of a turn a place, as the screen's turn computes it, so that a turn
// ends where it started the next place; the front one full size and bright, the others smaller and dimmer.
SheetKeyPlace ScreenIArtPlace(int32_t place) {
  const float theta = static_cast<float>(place) * si::kAngleTurns * si::kAngleTurn;
  const float cosine = std::cos(theta);
  const float scale = si::kScaleCentre + si::kScaleAmplitude * cosine;
  const float brightness = si::kBrightnessCentre + si::kDim * cosine;
  const float y = place == 0 ? kScreenIArtFrontY : kScreenIArtBackY;
  const float depth = place == 0 ? 10.0f : 12.0f;
  return {Vec4{si::kCentreX + si::kRadiusX * std::sin(theta), y, depth, 1.0f}, scale, scale,
          Vec4{brightness, 1.0f, 1.0f, 1.0f}};
}

std::vector<PicturePlace> ScreenIArtPlaces() {
  const float x = si::kCentreX;
  std::vector<PicturePlace> places(kScreenIArtImages, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  const auto at = [&places](int32_t image, PicturePlace place) { places.at(static_cast<size_t>(image)) = place; };
  at(si::kFrameImages[0], {kScreenIArtBackdrop, x, 224.0f, kScreenIArtBehindDepth});
  at(si::kFrameImages[1], {kScreenIArtFloor, x, kScreenIArtFloorY, kScreenIArtAboveDepth});
  at(si::kFrameImages[2], {kScreenIArtHeading, x, kScreenIArtHeadingY, kScreenIArtHeadingDepth});
  for (int32_t item = 0; item < si::kItems; ++item) {
    const SheetKeyPlace place = ScreenIArtPlace(item);
    // Element 4 + i shows its item from place i in the intro; the carousel then places each item's element itself.
    at(si::kIntroItemImages[static_cast<size_t>(item)],
       {kScreenIArtFirstItem + item, place.position.x, place.position.y, place.position.z});
    at(si::kRestItemImages[static_cast<size_t>(item)],
       {kScreenIArtFirstItem + item, place.position.x, place.position.y, place.position.z});
  }
  at(si::kDecidedItemImage, {kScreenIArtFirstItem, x, kScreenIArtFrontY, 10.0f});
  at(si::kDecisionImages[0], {kScreenIArtRing, x, kScreenIArtFrontY, 6.0f});
  at(si::kDecisionImages[1], {kScreenIArtFlash, x, kScreenIArtFrontY, 5.0f, 0.8f});
  at(si::kDecisionImages[2], {kScreenIArtBanner, x, kScreenIArtCaptionY, 4.0f});
  return places;
}

// The caption element's images (its intro and its loop) stand at the caption's place, where the animated caption
// follows them (just in front of the element), and draw the choice's panel behind the carousel.
void ScreenIArtChoiceShown(SheetImagePlan& image, const std::vector<PackageTexture>& pictures, float alpha) {
  ShowPictureAround(image, pictures[kScreenIArtChoicePanel].size, kScreenIArtChoicePanel,
                    Vec4{si::kCentreX, kScreenIArtCaptionY, kScreenIArtPanelDepth, 1.0f}, si::kCentreX,
                    kScreenIArtPanelY, kScreenIArtPanelDepth, alpha);
}

}  // namespace

std::vector<uint8_t> ScreenIPictureSheet(int32_t frames) {
  const std::vector<PackageTexture> pictures = ScreenIArtPictures();
  const std::vector<PicturePlace> places = ScreenIArtPlaces();
  std::vector<SheetImagePlan> plans;
  for (int32_t image = 0; image < kScreenIArtImages; ++image) {
    const bool decision = image >= si::kDecisionImages[1] && image <= si::kDecisionImages[0];
    plans.push_back(
        PlacedPicture(decision ? kScreenIArtDecisionFrames : frames, places[static_cast<size_t>(image)], pictures));
    // Blended by their alpha: a locked size shows at the dim alpha, which an alpha-tested image would cut away, and
    // the flash's fading edge shows through.
    plans.back().batch_state = 0;
  }
  ScreenIArtChoiceShown(plans[si::kIntroImage], pictures, 0.6f);
  ScreenIArtChoiceShown(plans[si::kIntroLoopImage], pictures, 1.0f);
  SheetImagePlan& table = plans[si::kPlaceTableImage];
  table.keys.clear();
  for (int32_t place = 0; place < si::kItems; ++place) {
    table.keys.emplace_back(place, 0.0f);
    table.key_places.push_back(ScreenIArtPlace(place));
  }
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> ScreenIPicturePackage() { return TexturePackageFile(ScreenIArtPictures()); }

std::vector<uint8_t> ScreenICaptionPackage() {
  std::vector<PackageTexture> captions;
  const auto caption = [&captions](const std::string& text) {
    Canvas line(420, 32);
    line.Text(text, 210.0f, 16.0f, 20, kArtWhite);
    captions.push_back(PictureTexture(line));
  };
  for (int32_t item = 0; item < si::kItems; ++item) {
    caption(std::to_string(kScreenIArtEntrants[static_cast<size_t>(item)]) + " FIGHTERS, " +
            std::to_string(kScreenIArtRounds[static_cast<size_t>(item)]) + " ROUNDS TO THE TITLE");
  }
  for (int32_t item = 1; item < si::kItems; ++item) {
    caption(std::to_string(kScreenIArtEntrants[static_cast<size_t>(item)]) + " FIGHTERS: NOT YET OPEN");
  }
  return TexturePackageFile(captions);
}

}  // namespace qvr1::testing
