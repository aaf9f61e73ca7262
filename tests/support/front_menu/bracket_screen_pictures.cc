#include "tests/support/front_menu/bracket_screen_pictures.h"

#include <array>
#include <string>

#include "game/frontend/tournament/constants.h"
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

namespace tn = tournament;

constexpr Rgba kDarkRed{90, 10, 10, 255};
constexpr Rgba kRed{200, 40, 30, 255};
constexpr Rgba kNavy{25, 35, 90, 255};
constexpr Rgba kDeepNavy{8, 10, 35, 255};

// The panel under the bracket, in the bracket's coordinates: wide and deep enough for every size's tree (the
// 20-entrant one reaches x -685 and y 240) and, below it, down past the output's lower edge while the player
// browses (the bracket then stands near the top), drawn at twice its texture's size: y -250 to 550.
constexpr int kPanelWidth = 720, kPanelHeight = 400;
constexpr float kPanelScale = 2.0f;
constexpr float kPanelY = 150.0f;
// The falling header's band, whose element is sized to the frame: its texture is as wide as the widest frame.
constexpr int kBandWidth = 800;

enum BracketPicture : int32_t {
  kPanel,
  kFramePlate,
  kHeaderLeftCap,
  kHeaderRightCap,
  kHeaderBand,
  kFirstTitle,                          // one per size: 8, 16 and 20 entrants
  kFirstRoundBanner = kFirstTitle + 3,  // rounds 1 to 4, then the final
  kBeatenPlate = kFirstRoundBanner + 5,
  kFirstHint,                    // the confirm's and the browse's
  kFirstArrow = kFirstHint + 2,  // up, down, left, right
  kOutBanner = kFirstArrow + 4,  // the loss's headline
  kOutLine,                      // the tournament's end under it
  kOutWish,                      // and a last word
  kFlash,
};

// The sheet's images of the falling header's caps.
constexpr int32_t kHeaderLeftCapImage = 1;
constexpr int32_t kHeaderRightCapImage = 2;

Canvas ArrowDisc(std::string_view mark) {
  Canvas arrow(32, 32);
  arrow.Disc(16.0f, 16.0f, 15.0f, kArtGold).Disc(16.0f, 16.0f, 12.0f, kDarkRed).Text(mark, 16.0f, 16.0f, 18, kArtWhite);
  return arrow;
}

std::vector<PackageTexture> ScreenPictures() {
  std::vector<PackageTexture> pictures;
  Canvas panel(kPanelWidth, kPanelHeight);
  panel.Gradient(0, 0, kPanelWidth, kPanelHeight, Rgba{215, 222, 235, 255}, Rgba{165, 178, 200, 255});
  for (int x = 40; x < kPanelWidth; x += 40)
    panel.Gradient(x, 0, 1, kPanelHeight, Rgba{195, 204, 222, 255}, Rgba{150, 162, 186, 255});
  panel.Frame(0, 0, kPanelWidth, kPanelHeight, 4, kArtGold).Frame(8, 8, kPanelWidth - 16, kPanelHeight - 16, 1, kNavy);
  pictures.push_back(PictureTexture(panel));
  pictures.push_back(PictureTexture(LabelPlate(150, 28, "TOURNAMENT", Rgba{70, 90, 180, 255}, kNavy)));
  pictures.push_back(PictureTexture(LabelPlate(150, 26, "BRACKET", kRed, kDarkRed)));
  pictures.push_back(PictureTexture(LabelPlate(150, 26, "KNOCK-OUT", kRed, kDarkRed)));
  Canvas band(kBandWidth, static_cast<int>(tn::kHeaderHeight));
  band.Gradient(0, 0, kBandWidth, band.height(), Rgba{140, 25, 20, 255}, Rgba{60, 8, 8, 255})
      .Gradient(0, 2, kBandWidth, 2, kArtGold, kArtGold)
      .Gradient(0, band.height() - 4, kBandWidth, 2, kArtGold, kArtGold);
  pictures.push_back(PictureTexture(band));
  for (const int entrants : tn::kEntrantCounts) {
    pictures.push_back(PictureTexture(
        LabelPlate(320, 34, std::to_string(entrants) + "-FIGHTER TOURNAMENT", Rgba{70, 90, 180, 255}, kDeepNavy)));
  }
  for (const char* round : {"ROUND 1", "ROUND 2", "ROUND 3", "ROUND 4", "FINAL"}) {
    pictures.push_back(PictureTexture(LabelPlate(160, 24, round, kRed, kDarkRed)));
  }
  Canvas beaten(44, 44);
  beaten.Gradient(0, 0, 44, 44, Rgba{70, 70, 80, 255}, Rgba{30, 30, 38, 255})
      .Frame(0, 0, 44, 44, 2, kRed)
      .Text("OUT", 22.0f, 22.0f, 13, kRed);
  pictures.push_back(PictureTexture(beaten));
  // The browse's hints: A leads to the player's match, and the pad scrolls the view towards the scroll arrows, where
  // they show (a bracket of 8 entrants stands whole in the view and shows none).
  pictures.push_back(PictureTexture(LabelPlate(140, 22, "A: TO THE MATCH", kNavy, kDeepNavy)));
  pictures.push_back(PictureTexture(LabelPlate(170, 22, "ARROWS: PAD SCROLLS", kNavy, kDeepNavy)));
  for (const char* mark : {"^", "v", "<", ">"}) pictures.push_back(PictureTexture(ArrowDisc(mark)));
  pictures.push_back(PictureTexture(LabelPlate(360, 56, "YOU ARE OUT", kRed, kDarkRed)));
  pictures.push_back(PictureTexture(LabelPlate(300, 34, "TOURNAMENT OVER", Rgba{70, 90, 180, 255}, kDeepNavy)));
  Canvas wish(320, 30);
  wish.Text("BETTER LUCK NEXT TIME", 160.0f, 15.0f, 18, kArtGold);
  pictures.push_back(PictureTexture(wish));
  Canvas flash(24, 24);
  flash.Disc(12.0f, 12.0f, 11.0f, kArtGold).Disc(12.0f, 12.0f, 6.0f, kArtWhite);
  pictures.push_back(PictureTexture(flash));
  return pictures;
}

std::vector<PicturePlace> ScreenPlaces() {
  std::vector<PicturePlace> places(static_cast<size_t>(kBracketSheetImages), PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  const auto at = [&places](int32_t image, PicturePlace place) { places.at(static_cast<size_t>(image)) = place; };
  // The frame's images stand at the bracket's points (the screen adds the view's place and scale); the headers of
  // the opening and the browse take their places from the screen alone.
  at(0, {kFramePlate, 0.0f, 0.0f, 310.0f});
  at(kHeaderLeftCapImage, {kHeaderLeftCap, 0.0f, 0.0f, 300.0f});
  at(kHeaderRightCapImage, {kHeaderRightCap, 0.0f, 0.0f, 300.0f});
  at(3, {kHeaderBand, 0.0f, 0.0f, 310.0f});
  at(tn::kFirstLayerImage, {kPanel, 0.0f, kPanelY, 800.0f});
  // The title (shown, then held) at the screen's title place, each round's banner below it.
  for (int32_t size = 0; size < 3; ++size) {
    for (int32_t frame = 0; frame < 2; ++frame) at(3 * size + 7 + frame, {kFirstTitle + size, 0.0f, 0.0f, 280.0f});
  }
  constexpr float kBannerBelowTitle = 30.0f;
  for (int32_t round = 0; round < 5; ++round) {
    const int32_t image = round == 4 ? tn::kFinalBannerImage : 47 + 3 * round;
    for (int32_t frame = 0; frame < 2; ++frame) {
      at(image + frame, {kFirstRoundBanner + round, 0.0f, kBannerBelowTitle, tn::kRoundBannerDepth});
    }
  }
  at(tn::kNodePortraitImage, {kBeatenPlate, 0.0f, 0.0f, tn::kNodeDepth});
  // The browse's hints either side of the title and its arrows at the edges they scroll towards (inside what a 16:9
  // output shows of the 960-wide layout, x 82 to 878), each bright while it shows and dim as it comes and goes.
  const auto arrow_at = [&](const tn::ArrowImages& images, int32_t picture, float x, float y) {
    at(images.show, {picture, x, y, 200.0f, 0.6f});
    at(images.shown, {picture, x, y, 200.0f});
    at(images.hide, {picture, x, y, 200.0f, 0.6f});
  };
  arrow_at(tn::kBrowseArrows[0], kFirstHint, 230.0f, 40.0f);
  arrow_at(tn::kBrowseArrows[1], kFirstHint + 1, 730.0f, 40.0f);
  arrow_at(tn::kScrollArrows[0], kFirstArrow, 480.0f, 92.0f);
  arrow_at(tn::kScrollArrows[1], kFirstArrow + 1, 480.0f, 428.0f);
  arrow_at(tn::kScrollArrows[2], kFirstArrow + 2, 110.0f, 250.0f);
  arrow_at(tn::kScrollArrows[3], kFirstArrow + 3, 850.0f, 250.0f);
  // The banner of a tournament lost before its final lies over the curtain; four flashes go off around it.
  constexpr float kOverCurtain = tn::kCurtainDepth - 10.0f;
  for (int32_t frame = 0; frame < 2; ++frame) {
    at(17 + frame, {kOutBanner, 480.0f, 190.0f, kOverCurtain});
    at(19 + frame, {kOutLine, 480.0f, 250.0f, kOverCurtain});
    at(21 + frame, {kOutWish, 480.0f, 295.0f, kOverCurtain});
  }
  constexpr std::array<std::array<float, 2>, 4> kFlashPlaces = {
      {{290.0f, 180.0f}, {670.0f, 180.0f}, {320.0f, 250.0f}, {640.0f, 250.0f}}};
  for (int32_t flash = 0; flash < 4; ++flash) {
    const auto [x, y] = kFlashPlaces[static_cast<size_t>(flash)];
    at(25 + flash, {kFlash, x, y, kOverCurtain - 1.0f});
  }
  return places;
}

}  // namespace

std::vector<uint8_t> BracketScreenSheet(int32_t frames) {
  const std::vector<PackageTexture> pictures = ScreenPictures();
  std::vector<SheetImagePlan> plans;
  for (const PicturePlace& place : ScreenPlaces()) plans.push_back(PlacedPicture(frames, place, pictures));
  SheetImagePlan& panel = plans.at(static_cast<size_t>(tn::kFirstLayerImage));
  for (Vec4* corner : {&panel.corner0, &panel.corner1}) {
    corner->x = corner->x * kPanelScale;
    corner->y = corner->y * kPanelScale;
  }
  // The falling header's caps stand on its line, which rests on the foot of the view, where they show whole.
  for (const int32_t cap : {kHeaderLeftCapImage, kHeaderRightCapImage}) {
    SheetImagePlan& plan = plans.at(static_cast<size_t>(cap));
    const float half_height = (plan.corner1.y - plan.corner0.y) / 2.0f;
    plan.corner0.y = plan.corner0.y - half_height;
    plan.corner1.y = plan.corner1.y - half_height;
  }
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> BracketScreenPackage() { return TexturePackageFile(ScreenPictures()); }

namespace {

// The announcement's textures: the sparks' glow first (the sparks draw texture 0), then the plate.
enum AnnouncePicture : int32_t { kSparkGlow, kVersusPlate };

std::vector<PackageTexture> AnnouncePictures() {
  Canvas glow(32, 32);
  for (int ring = 0; ring < 4; ++ring) {
    const auto alpha = static_cast<uint8_t>(70 + 60 * ring);
    glow.Disc(16.0f, 16.0f, 15.0f - 3.5f * static_cast<float>(ring), Rgba{255, 230, 150, alpha});
  }
  Canvas versus(200, 120);
  versus.Text("VS", 103.0f, 63.0f, 96, kDarkRed).Text("VS", 100.0f, 60.0f, 96, kArtGold);
  return {PictureTexture(glow), PictureTexture(versus)};
}

}  // namespace

std::vector<uint8_t> AnnounceSheet(int32_t frames) {
  const std::vector<PackageTexture> pictures = AnnouncePictures();
  // The plate in the middle of the 960 x 448 layout while the fighters are named, then once more as it leaves;
  // both blended by their alpha.
  constexpr float kMiddleX = 480.0f, kMiddleY = 224.0f, kDepth = 100.0f;
  std::vector<SheetImagePlan> plans = {
      PlacedPicture(frames, {kVersusPlate, kMiddleX, kMiddleY, kDepth}, pictures),
      PlacedPicture(frames, {kVersusPlate, kMiddleX, kMiddleY, kDepth, 0.5f}, pictures)};
  for (SheetImagePlan& plan : plans) plan.batch_state = 0;
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> AnnouncePackage() { return TexturePackageFile(AnnouncePictures()); }

}  // namespace qvr1::testing
