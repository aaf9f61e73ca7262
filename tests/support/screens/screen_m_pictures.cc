#include "tests/support/screens/screen_m_pictures.h"

#include <string>

#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

constexpr float kSeriesLayoutWidth = 960.0f, kSeriesLayoutHeight = 448.0f;
constexpr float kSeriesCentreX = kSeriesLayoutWidth / 2.0f;
constexpr Rgba kSeriesDeepRed{110, 24, 36, 255};
constexpr Rgba kSeriesNightRed{24, 6, 12, 255};
constexpr Rgba kSeriesPlateTop{150, 40, 50, 255}, kSeriesPlateBottom{60, 12, 20, 255};
constexpr Rgba kSeriesGoldTop{250, 210, 90, 255}, kSeriesGoldBottom{190, 120, 20, 255};
constexpr Rgba kSeriesPanelTop{70, 20, 30, 230}, kSeriesPanelBottom{30, 8, 14, 230};
constexpr float kSeriesFarZ = 9.0f, kSeriesBandZ = 8.5f, kSeriesPanelZ = 0.8f, kSeriesPlateZ = 0.6f,
                kSeriesTextZ = 0.5f, kSeriesDigitZ = 0.4f;
constexpr int kSeriesColumnWidth = 4;  // backdrop and bands: columns the sheet stretches across the layout
constexpr int kSeriesBandHeight = 64;

// Images that hold a picture longer than the sheet's frames: read before the
// next image comes, or played through as they leave.
constexpr int32_t kSeriesReadFrames = 120;
constexpr int32_t kSeriesLeaveFrames = 10;

Canvas SeriesBackdrop() {
  const int height = static_cast<int>(kSeriesLayoutHeight);
  Canvas backdrop(kSeriesColumnWidth, height);
  backdrop.Gradient(0, 0, kSeriesColumnWidth, height, kSeriesDeepRed, kSeriesNightRed);
  return backdrop;
}

// A band along the top (gold line at its foot) or the bottom (gold line at its head).
Canvas SeriesBand(bool top) {
  Canvas band(kSeriesColumnWidth, kSeriesBandHeight);
  const int line_y = top ? kSeriesBandHeight - 3 : 0;
  band.Gradient(0, top ? 0 : 3, kSeriesColumnWidth, kSeriesBandHeight - 3, top ? kSeriesNightRed : kSeriesDeepRed,
                top ? kSeriesDeepRed : kSeriesNightRed)
      .Gradient(0, line_y, kSeriesColumnWidth, 3, kArtGold, kArtGold);
  return band;
}

Canvas SeriesWords(int width, int height, const char* text, int pixel_height, Rgba colour) {
  Canvas words(width, height);
  words.Text(text, static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, pixel_height, colour);
  return words;
}

// A framed dark panel with an optional heading along its top.
Canvas SeriesPanel(int width, int height, const char* heading = "") {
  Canvas panel(width, height);
  panel.Gradient(0, 0, width, height, kSeriesPanelTop, kSeriesPanelBottom).Frame(0, 0, width, height, 3, kArtGold);
  if (*heading != '\0') panel.Text(heading, static_cast<float>(width) / 2.0f, 28.0f, 24, kArtGold);
  return panel;
}

Canvas SeriesPlate(int width, int height, const char* label) {
  return LabelPlate(width, height, label, kSeriesPlateTop, kSeriesPlateBottom);
}
Canvas SeriesGoldPlate(int width, int height, const char* label) {
  return LabelPlate(width, height, label, kSeriesGoldTop, kSeriesGoldBottom);
}

// A stretched column image spans the layout's width.
void SeriesStretch(SheetImagePlan& image) {
  image.corner0.x = -kSeriesLayoutWidth / 2.0f;
  image.corner1.x = kSeriesLayoutWidth / 2.0f;
}

// The images at their places, each `lengths` frames long (0: `frames`).
std::vector<SheetImagePlan> SeriesPlacedImages(int32_t frames, const std::vector<PicturePlace>& places,
                                               const std::vector<int32_t>& lengths,
                                               const std::vector<PackageTexture>& pictures) {
  std::vector<SheetImagePlan> plans;
  for (size_t image = 0; image < places.size(); ++image) {
    plans.push_back(PlacedPicture(lengths[image] > 0 ? lengths[image] : frames, places[image], pictures));
    plans.back().batch_state = 0;  // blended by their alpha: the leaving looks show through
  }
  return plans;
}

// ---- Page A: the title and its menu (file 665 over package 666).

constexpr int32_t kSeriesItems = 3;
constexpr const char* kSeriesItemLabels[kSeriesItems] = {"SERIES 1", "SERIES 2", "SERIES 3"};
constexpr float kSeriesItemY[kSeriesItems] = {225.0f, 270.0f, 315.0f};

enum TitlePicture : int32_t {
  kTitleBackdrop,
  kTitleTopBand,
  kTitleBottomBand,
  kTitleName,
  kTitleLine,
  kTitleBanner,
  kTitleMenuFrame,
  kTitleFirstItem,                                   // an item's plain plate, one an item
  kTitleFirstLit = kTitleFirstItem + kSeriesItems,   // highlighted
  kTitleFirstChosen = kTitleFirstLit + kSeriesItems  // confirmed
};

std::vector<PackageTexture> TitlePictures() {
  std::vector<PackageTexture> pictures;
  const Canvas fixed[] = {SeriesBackdrop(),
                          SeriesBand(true),
                          SeriesBand(false),
                          SeriesWords(480, 64, "SERIES MODE", 48, kArtGold),
                          SeriesWords(480, 32, "TEN FIGHTS, ONE TOTAL", 20, kArtWhite),
                          SeriesPlate(280, 40, "PRESS START"),
                          SeriesPanel(380, 170)};
  for (const Canvas& canvas : fixed) pictures.push_back(PictureTexture(canvas));
  for (const char* label : kSeriesItemLabels) pictures.push_back(PictureTexture(SeriesPlate(300, 38, label)));
  for (const char* label : kSeriesItemLabels) pictures.push_back(PictureTexture(SeriesGoldPlate(300, 38, label)));
  for (const char* label : kSeriesItemLabels) {
    Canvas chosen = SeriesGoldPlate(300, 38, label);
    chosen.Frame(0, 0, 300, 38, 3, kArtWhite);
    pictures.push_back(PictureTexture(chosen));
  }
  return pictures;
}

// The images page A creates: the title's five (0 to 4), the banner and its
// leaving (5, 6), the menu's frame and its leaving (7, 8), and each item's
// seven looks from 9: opening, highlighted, highlighted held, plain, leaving
// highlighted, leaving plain, chosen.
constexpr int32_t kTitleBannerImage = 5;
constexpr int32_t kTitleMenuImage = 7;
constexpr int32_t kTitleItemImages = 9;
constexpr int32_t kTitleLooks = 7;

std::vector<PicturePlace> TitlePlaces(size_t images) {
  std::vector<PicturePlace> places(images, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  const auto at = [&places](int32_t image, PicturePlace place) { places.at(static_cast<size_t>(image)) = place; };
  at(0, {kTitleBackdrop, kSeriesCentreX, kSeriesLayoutHeight / 2.0f, kSeriesFarZ});
  at(1, {kTitleTopBand, kSeriesCentreX, kSeriesBandHeight / 2.0f, kSeriesBandZ});
  at(2, {kTitleBottomBand, kSeriesCentreX, kSeriesLayoutHeight - kSeriesBandHeight / 2.0f, kSeriesBandZ});
  at(3, {kTitleName, kSeriesCentreX, 110.0f, kSeriesTextZ});
  at(4, {kTitleLine, kSeriesCentreX, 160.0f, kSeriesTextZ});
  at(kTitleBannerImage, {kTitleBanner, kSeriesCentreX, 330.0f, kSeriesPlateZ});
  at(kTitleBannerImage + 1, {kTitleBanner, kSeriesCentreX, 330.0f, kSeriesPlateZ, 0.5f});
  at(kTitleMenuImage, {kTitleMenuFrame, kSeriesCentreX, 270.0f, kSeriesPanelZ});
  at(kTitleMenuImage + 1, {kTitleMenuFrame, kSeriesCentreX, 270.0f, kSeriesPanelZ, 0.5f});
  for (int32_t item = 0; item < kSeriesItems; ++item) {
    const int32_t first = kTitleItemImages + kTitleLooks * item;
    const float y = kSeriesItemY[item];
    const int32_t plain = kTitleFirstItem + item, lit = kTitleFirstLit + item;
    const PicturePlace looks[kTitleLooks] = {{plain, kSeriesCentreX, y, kSeriesPlateZ},
                                             {lit, kSeriesCentreX, y, kSeriesPlateZ},
                                             {lit, kSeriesCentreX, y, kSeriesPlateZ},
                                             {plain, kSeriesCentreX, y, kSeriesPlateZ},
                                             {lit, kSeriesCentreX, y, kSeriesPlateZ, 0.5f},
                                             {plain, kSeriesCentreX, y, kSeriesPlateZ, 0.5f},
                                             {kTitleFirstChosen + item, kSeriesCentreX, y, kSeriesPlateZ}};
    for (int32_t look = 0; look < kTitleLooks; ++look) at(first + look, looks[look]);
  }
  return places;
}

std::vector<int32_t> TitleLengths(size_t images) {
  std::vector<int32_t> lengths(images, 0);
  // The title is read for two seconds before the banner comes: well past the
  // 50 frames after which page A starts its music, as it starts it only until then.
  lengths[3] = kSeriesReadFrames;
  lengths[kTitleBannerImage + 1] = kSeriesLeaveFrames;
  lengths[kTitleMenuImage + 1] = kSeriesLeaveFrames;
  for (int32_t item = 0; item < kSeriesItems; ++item) {
    const auto first = static_cast<size_t>(kTitleItemImages + kTitleLooks * item);
    lengths[first + 4] = kSeriesLeaveFrames;
    lengths[first + 5] = kSeriesLeaveFrames;
  }
  return lengths;
}

// ---- Pages B, C and D (file 667 over package 668).

constexpr int32_t kSeriesRowPositions = 11;  // page C's row: the fights of a series
constexpr int32_t kSeriesRules = 4;
constexpr const char* kSeriesRuleLines[kSeriesRules] = {"WIN A FIGHT TO EARN ITS POINTS", "A FASTER WIN EARNS MORE",
                                                        "THE POINTS ADD UP TO ONE TOTAL",
                                                        "LOSE ONCE AND THE SERIES ENDS"};
constexpr int kSeriesRuleWidth = 520, kSeriesRuleHeight = 36;
constexpr int kSeriesDigitWidth = 32, kSeriesDigitHeight = 40;
constexpr int32_t kSeriesDigitColumns = 6;
constexpr int kSeriesDiscSize = 48;

// Texture order: page D's run draws texture 6 as its panel, and its show
// steps size their pictures from textures 11 to 14, the rules.
enum PagesPicture : int32_t {
  kEarnedLabel,
  kTotalLabel,
  kResultPanel,
  kPrompt,
  kProgressHeading,
  kMark,
  kRunPanel,
  kIntroHeading,
  kIntroLine,
  kStepsBackdrop,
  kNextRing,
  kFirstRule,
  kDigitAtlas = kFirstRule + kSeriesRules,
  kFirstPassed,                                          // the row's fights played, one a position from 0
  kFirstAhead = kFirstPassed + kSeriesRowPositions - 1,  // the fights to come, positions 1 to 10
};
static_assert(kFirstRule == 11 && kRunPanel == 6);

Canvas SeriesDisc(int number, Rgba colour, Rgba text) {
  Canvas disc(kSeriesDiscSize, kSeriesDiscSize);
  const float centre = kSeriesDiscSize / 2.0f;
  disc.Disc(centre, centre, centre, kArtWhite).Disc(centre, centre, centre - 3.0f, colour);
  disc.Text(std::to_string(number), centre, centre, 20, text);
  return disc;
}

Canvas SeriesDigitAtlas() {
  Canvas atlas(10 * kSeriesDigitWidth, kSeriesDigitHeight);
  for (int d = 0; d < 10; ++d) {
    atlas.Text(std::string(1, static_cast<char>('0' + d)), kSeriesDigitWidth * (d + 0.5f), kSeriesDigitHeight / 2.0f,
               30, kArtGold);
  }
  return atlas;
}

std::vector<PackageTexture> PagesPictures() {
  Canvas mark(20, 20);
  mark.Disc(10.0f, 10.0f, 10.0f, kArtGold).Disc(10.0f, 10.0f, 6.0f, kArtWhite);
  // A glow behind the next fight's disc.
  Canvas ring(kSeriesDiscSize + 16, kSeriesDiscSize + 16);
  const float ring_centre = (kSeriesDiscSize + 16) / 2.0f;
  ring.Disc(ring_centre, ring_centre, ring_centre, Rgba{250, 200, 70, 110})
      .Disc(ring_centre, ring_centre, ring_centre - 6.0f, Rgba{255, 240, 180, 90});
  Canvas run_panel = SeriesPanel(128, 128);
  run_panel.Text("SERIES", 64.0f, 64.0f, 22, kArtGold);
  const Canvas fixed[] = {SeriesPlate(260, 40, "POINTS EARNED"),
                          SeriesPlate(260, 40, "TOTAL"),
                          SeriesPanel(440, 150, "SERIES TOTAL"),
                          SeriesPlate(220, 32, "PRESS START"),
                          SeriesWords(480, 48, "SERIES PROGRESS", 32, kArtGold),
                          mark,
                          run_panel,
                          SeriesWords(520, 64, "SERIES MODE", 48, kArtGold),
                          SeriesPlate(520, 40, "TEN FIGHTS IN A ROW"),
                          SeriesBackdrop(),
                          ring};
  std::vector<PackageTexture> pictures;
  for (const Canvas& canvas : fixed) pictures.push_back(PictureTexture(canvas));
  for (const char* line : kSeriesRuleLines)
    pictures.push_back(PictureTexture(SeriesPlate(kSeriesRuleWidth, kSeriesRuleHeight, line)));
  pictures.push_back(PictureTexture(SeriesDigitAtlas()));
  for (int32_t i = 0; i < kSeriesRowPositions; ++i)
    pictures.push_back(PictureTexture(SeriesDisc(i + 1, kSeriesGoldBottom, kArtWhite)));
  for (int32_t i = 1; i < kSeriesRowPositions; ++i)
    pictures.push_back(PictureTexture(SeriesDisc(i + 1, kSeriesPlateBottom, kArtWhite)));
  return pictures;
}

// The images the pages create or read: page D's backdrop (17, 18), heading
// (3, 4) and line (11, 12),
// the places of its four show steps (13 to 16), page C's prompt (19), heading
// (20), the label that leaves (23), ring (50 to 59), row (60 to 80) and mark
// (81); the points' anchors (21, 22; 27, 28) and the series total's (24, 25),
// each standing where its number's ones digit goes; the two digit sets (29 to
// 38, 39 to 48), whose first six images' places are the columns' offsets.
constexpr float kSeriesEarnedY = 170.0f, kSeriesTotalY = 240.0f, kSeriesNumberX = 650.0f, kSeriesLabelX = 330.0f;
constexpr float kSeriesResultX = 560.0f, kSeriesResultY = 265.0f, kSeriesResultPanelY = 235.0f;
constexpr float kSeriesRowY = 380.0f, kSeriesRowFirstX = 130.0f, kSeriesRowStep = 70.0f;
constexpr float kSeriesRuleFirstY = 185.0f, kSeriesRuleStep = 45.0f;
constexpr int32_t kSeriesDigitSets[] = {29, 39};
constexpr int32_t kSeriesLeavingLabelImage = 23;
constexpr int32_t kSeriesMarkImage = 81;
constexpr int32_t kSeriesStepsBackdropImages[] = {17, 18};

std::vector<PicturePlace> PagesPlaces(size_t images) {
  std::vector<PicturePlace> places(images, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  const auto at = [&places](int32_t image, PicturePlace place) { places.at(static_cast<size_t>(image)) = place; };
  for (const int32_t image : kSeriesStepsBackdropImages) {
    at(image, {kStepsBackdrop, kSeriesCentreX, kSeriesLayoutHeight / 2.0f, kSeriesFarZ});
  }
  for (const int32_t image : {3, 4}) at(image, {kIntroHeading, kSeriesCentreX, 55.0f, kSeriesTextZ});
  for (const int32_t image : {11, 12}) at(image, {kIntroLine, kSeriesCentreX, 125.0f, kSeriesPlateZ});
  // A show step centres its rule on its place, less the game image's share of the rule's width (0 in the test image).
  for (int32_t rule = 0; rule < kSeriesRules; ++rule) {
    at(13 + rule, {-1, kSeriesCentreX, kSeriesRuleFirstY + kSeriesRuleStep * static_cast<float>(rule), kSeriesPlateZ});
  }
  at(19, {kPrompt, kSeriesCentreX, 425.0f, kSeriesTextZ});
  at(20, {kProgressHeading, kSeriesCentreX, 320.0f, kSeriesTextZ});
  at(kSeriesLeavingLabelImage, {kEarnedLabel, kSeriesLabelX, kSeriesEarnedY, kSeriesPlateZ, 0.5f});
  for (int32_t p = 1; p < kSeriesRowPositions; ++p) at(49 + p, {kNextRing, 0.0f, 0.0f, kSeriesPlateZ + 0.05f});
  for (int32_t i = 0; i < kSeriesRowPositions; ++i) {
    const float x = kSeriesRowFirstX + kSeriesRowStep * static_cast<float>(i);
    at(60 + i, {kFirstPassed + i, x, kSeriesRowY, kSeriesPlateZ});
    if (i > 0) at(70 + i, {kFirstAhead + i - 1, x, kSeriesRowY, kSeriesPlateZ});
  }
  return places;
}

}  // namespace

std::vector<uint8_t> ScreenMTitleSheet(int32_t images, int32_t frames) {
  const auto count = static_cast<size_t>(images);
  std::vector<SheetImagePlan> plans =
      SeriesPlacedImages(frames, TitlePlaces(count), TitleLengths(count), TitlePictures());
  for (const int32_t image : {0, 1, 2}) SeriesStretch(plans.at(static_cast<size_t>(image)));
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> ScreenMTitlePackage() { return TexturePackageFile(TitlePictures()); }

std::vector<uint8_t> ScreenMPagesSheet(int32_t images, int32_t frames) {
  const std::vector<PackageTexture> pictures = PagesPictures();
  std::vector<int32_t> lengths(static_cast<size_t>(images), 0);
  lengths.at(kSeriesLeavingLabelImage) = kSeriesLeaveFrames;
  std::vector<SheetImagePlan> plans =
      SeriesPlacedImages(frames, PagesPlaces(static_cast<size_t>(images)), lengths, pictures);
  const auto plan = [&plans](int32_t image) -> SheetImagePlan& { return plans.at(static_cast<size_t>(image)); };
  const auto anchor = [&](int32_t image, PagesPicture picture, Vec4 at, float x, float y) {
    ShowPictureAround(plan(image), pictures.at(static_cast<size_t>(picture)).size, picture, at, x, y, at.z);
  };
  for (const int32_t image : {21, 22})
    anchor(image, kEarnedLabel, {kSeriesNumberX, kSeriesEarnedY, kSeriesPlateZ, 1.0f}, kSeriesLabelX, kSeriesEarnedY);
  for (const int32_t image : {27, 28})
    anchor(image, kTotalLabel, {kSeriesNumberX, kSeriesTotalY, kSeriesPlateZ, 1.0f}, kSeriesLabelX, kSeriesTotalY);
  for (const int32_t image : {24, 25}) {
    anchor(image, kResultPanel, {kSeriesResultX, kSeriesResultY, kSeriesPanelZ, 1.0f}, kSeriesCentreX,
           kSeriesResultPanelY);
  }
  // The mark stands on a passed fight's disc and shows at its lower right.
  anchor(kSeriesMarkImage, kMark, {0.0f, 0.0f, kSeriesTextZ, 1.0f}, kSeriesDiscSize / 2.0f - 4.0f,
         kSeriesDiscSize / 2.0f - 4.0f);
  for (const int32_t first : kSeriesDigitSets) {
    for (int32_t d = 0; d < 10; ++d) {
      SheetImagePlan& digit = plan(first + d);
      const float column_x = d < kSeriesDigitColumns ? -static_cast<float>(kSeriesDigitWidth * d) : 0.0f;
      digit.position = Vec4{column_x, 0.0f, kSeriesDigitZ, 1.0f};
      digit.corner0 = Vec4{-kSeriesDigitWidth / 2.0f, -kSeriesDigitHeight / 2.0f, 0.0f, 1.0f};
      digit.corner1 = Vec4{kSeriesDigitWidth / 2.0f, kSeriesDigitHeight / 2.0f, 0.0f, 1.0f};
      digit.texture = kDigitAtlas;
      digit.tex_rect = {static_cast<float>(kSeriesDigitWidth * d), 0.0f,
                        static_cast<float>(kSeriesDigitWidth * (d + 1)), static_cast<float>(kSeriesDigitHeight)};
      digit.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    }
  }
  for (const int32_t image : kSeriesStepsBackdropImages) SeriesStretch(plan(image));
  return PlannedSheetBytes(plans);
}

std::vector<uint8_t> ScreenMPagesPackage() { return TexturePackageFile(PagesPictures()); }

std::vector<uint8_t> ScreenMPairPackage() {
  std::vector<PackageTexture> pictures;
  for (int32_t position = 1; position <= kSeriesRowPositions - 1; ++position) {
    const std::string fight = "FIGHT " + std::to_string(position);
    Canvas portrait = SeriesPanel(200, 120);
    portrait.Text(fight, 100.0f, 60.0f, 28, kArtWhite);
    pictures.push_back(PictureTexture(portrait));
    const std::string opponent = "OPPONENT " + std::to_string(position);
    pictures.push_back(PictureTexture(SeriesGoldPlate(240, 36, opponent.c_str())));
  }
  return TexturePackageFile(pictures);
}

}  // namespace qvr1::testing
