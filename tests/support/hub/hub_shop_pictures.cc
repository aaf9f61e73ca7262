#include "tests/support/hub/hub_shop_pictures.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "game/frontend/hub/shop/constants.h"
#include "tests/support/art/caption_band_pictures.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/hub/hub_art.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kShopArtDigits = 10;

// The board and its rows: row r's plate centred on (kShopArtRowX, 140 + 56 r), inside the cursor's lines (40 high
// from 120 + 56 r, to 384 on row 4); the board holds its header and the cursor's five rows and, as the points panel
// does, ends above the caption band, whose rows are the shop's lines'.
constexpr float kShopArtRowX = 320.0f;
constexpr float kShopArtBoardTop = 88.0f;
constexpr float kShopArtBoardBottom =
    shop::kCursorTop + shop::kCursorPitch * static_cast<float>(shop::kRows - 1) + shop::kCursorHeight + 4.0f;
static_assert(kShopArtBoardBottom < kCaptionBandTop);
constexpr int kShopArtBoardWidth = 472, kShopArtBoardHeight = static_cast<int>(kShopArtBoardBottom - kShopArtBoardTop);
// The buttons' hint stands at the caption band's left end, clear of the shop's lines centred in the band.
constexpr float kShopArtHintX = kCaptionBandX - kCaptionBandWidth / 2.0f + 75.0f;
constexpr float kShopArtFirstRowY = shop::kCursorTop + shop::kCursorHeight / 2.0f;
constexpr int kShopArtRowWidth = 432, kShopArtRowHeight = 32;
constexpr float kShopArtPriceX = 500.0f;  // the ones digit of a price
constexpr float kShopArtUnitX = 518.0f;
constexpr float kShopArtDigitStep = 10.0f;
// The offer's stand at the right: the prize's card picture, which the shop centres 40 right of and 40 above
// the indicator's place.
constexpr float kShopArtStandX = 730.0f;
constexpr int kShopArtStandWidth = 260, kShopArtStandHeight = 232, kShopArtStandFrame = 3;
constexpr float kShopArtCardY = 212.0f;
constexpr int kShopArtIndicatorWidth = 196, kShopArtIndicatorHeight = 52;
// A skill's picture, its name: light so that the card shows it in its own colours and the caption bands, which
// draw it black, show it dark; narrower than the distance (96) at which the bands put the stock badge right of it.
constexpr int kShopArtSkillWidth = 92, kShopArtSkillHeight = 28;
// Its disc of the card kind's colour at its left end, and the name centred on x 54, or further right where it would
// come within a gap of the disc (a longer name, such as SKILL 231, in smaller letters where it would not fit then).
constexpr float kShopArtSkillDiscX = 10.0f, kShopArtSkillDiscRadius = 7.0f;
constexpr float kShopArtSkillNameX = 54.0f, kShopArtSkillNameGap = 6.0f;
constexpr int kShopArtSkillNameHeight = 15;
// The points panel below the stand, ending where the board does.
constexpr int kShopArtPointsHeight = 56;
constexpr float kShopArtPointsY = kShopArtBoardBottom - kShopArtPointsHeight / 2.0f;
constexpr float kShopArtPointsX = 842.0f;  // the ones digit
constexpr float kShopArtPointsStep = 15.0f;

float ShopArtRowY(int32_t row) { return kShopArtFirstRowY + shop::kRowSpacing * static_cast<float>(row); }

// The card kinds' colours, and the kinds the rows offer (row 3 any kind; row 4, the special row, its skill's kind:
// a prize while the record has one coming, any skill drawn otherwise, so its plate and label name no prize).
constexpr Rgba kShopArtKindColours[] = {
    {200, 50, 40, 255}, {40, 90, 210, 255}, {40, 160, 70, 255}, {210, 160, 30, 255}, {140, 140, 150, 255}};
constexpr const char* kShopArtKindNames[] = {"RED", "BLUE", "GREEN", "GOLD", "SILVER"};
constexpr const char* kShopArtRowLabels[shop::kRows - 1] = {"RED CARD", "BLUE CARD", "GREEN CARD", "ANY CARD"};
constexpr const char* kShopArtRowOffers[shop::kRows - 1] = {"A RED SKILL AT RANDOM", "A BLUE SKILL AT RANDOM",
                                                            "A GREEN SKILL AT RANDOM", "ANY SKILL AT RANDOM"};
constexpr int32_t kShopArtRowKinds[shop::kRows - 1] = {0, 1, 2, 4};

// An image that only marks a place: it draws nothing.
void ShopArtMark(SheetImagePlan& image, float x, float y, float z) {
  image.position = Vec4{x, y, z, 1.0f};
  image.corner0 = image.corner1 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  image.texture = 0;
}

// The image, played once and held, fades away: its last frame shows nothing. The board's leaving image clears the
// board away for a bought card and for the farewell, and its fade is the tint of every element on the board.
void ShopArtFadeAway(SheetImagePlan& image) {
  const SheetKeyPlace shown{image.position, 1.0f, 1.0f, image.colour};
  SheetKeyPlace gone = shown;
  gone.colour.w = 0.0f;
  image.keys = {{0, 0.0f}, {image.length - 1, 0.0f}, {image.length, 0.0f}};
  image.key_places = {shown, gone, gone};
}

Rgba ShopArtDark(Rgba colour) {
  return Rgba{static_cast<uint8_t>(colour.r / 3), static_cast<uint8_t>(colour.g / 3),
              static_cast<uint8_t>(colour.b / 3), 255};
}

// A row's plate drawn on `canvas` with its top left corner at (left, top): the kind's swatch, the label, and the
// price when the plate shows it.
void ShopArtDrawRowPlate(Canvas& canvas, int left, int top, const std::string& label, Rgba kind, bool highlighted,
                         const char* price) {
  const Rgba face_top = highlighted ? Rgba{90, 120, 210, 255} : Rgba{50, 64, 120, 255};
  const Rgba face_bottom = highlighted ? Rgba{36, 50, 130, 255} : Rgba{22, 28, 66, 255};
  const float middle = static_cast<float>(top) + kShopArtRowHeight / 2.0f;
  canvas.Gradient(left, top, kShopArtRowWidth, kShopArtRowHeight, face_top, face_bottom)
      .Frame(left, top, kShopArtRowWidth, kShopArtRowHeight, 2, highlighted ? kArtGold : Rgba{150, 160, 200, 255})
      .Gradient(left + 10, top + 6, 18, 24, kind, ShopArtDark(kind))
      .Frame(left + 10, top + 6, 18, 24, 1, kArtWhite)
      .Text(label, static_cast<float>(left) + 150.0f, middle, 18, highlighted ? kArtGold : kArtWhite);
  if (price != nullptr) {
    const float plate_left = kShopArtRowX - kShopArtRowWidth / 2.0f - static_cast<float>(left);
    canvas.Text(price, kShopArtPriceX - 1.5f * kShopArtDigitStep - plate_left, middle, 16, kArtWhite)
        .Text("P", kShopArtUnitX - plate_left, middle, 16, kArtGold);
  }
}

Canvas ShopArtRowPlate(const std::string& label, Rgba kind, bool highlighted, const char* price) {
  Canvas plate(kShopArtRowWidth, kShopArtRowHeight);
  ShopArtDrawRowPlate(plate, 0, 0, label, kind, highlighted, price);
  return plate;
}

// What the stand offers for a row of a card kind while the row is under the cursor: a face-down card of the
// kind, drawn at random when bought (row 4's own card, a skill's, stands there instead).
constexpr int kShopArtOfferWidth = 92, kShopArtOfferHeight = 124;
constexpr float kShopArtOfferTextY = 294.0f;
// The row's picture reaches right to the stand's frame, so that the widest line of what is offered fits inside it.
constexpr int kShopArtOfferRight = static_cast<int>(kShopArtStandX) + kShopArtStandWidth / 2 - kShopArtStandFrame;

// Where a highlighted row's picture stands on the layout: from the row's plate to the stand's offer.
struct ShopArtOfferBox {
  int left, top, right, bottom;
};
ShopArtOfferBox ShopArtOfferBoxOf(int32_t row) {
  const int row_top = static_cast<int>(ShopArtRowY(row)) - kShopArtRowHeight / 2;
  const int offer_top = static_cast<int>(kShopArtCardY) - kShopArtOfferHeight / 2;
  return {static_cast<int>(kShopArtRowX) - kShopArtRowWidth / 2, std::min(row_top, offer_top), kShopArtOfferRight,
          std::max(row_top + kShopArtRowHeight, static_cast<int>(kShopArtOfferTextY) + 12)};
}

// A highlighted row of a card kind: its plate, and on the stand the kind's face-down card and what it is.
Canvas ShopArtOfferedRow(int32_t row, const char* price) {
  const ShopArtOfferBox box = ShopArtOfferBoxOf(row);
  Canvas picture(box.right - box.left, box.bottom - box.top);
  const Rgba kind = kShopArtKindColours[kShopArtRowKinds[row]];
  ShopArtDrawRowPlate(picture, 0, static_cast<int>(ShopArtRowY(row)) - kShopArtRowHeight / 2 - box.top,
                      kShopArtRowLabels[row], kind, true, price);
  const int card_left = static_cast<int>(kShopArtStandX) - kShopArtOfferWidth / 2 - box.left;
  const int card_top = static_cast<int>(kShopArtCardY) - kShopArtOfferHeight / 2 - box.top;
  const float card_x = kShopArtStandX - static_cast<float>(box.left);
  picture.Gradient(card_left, card_top, kShopArtOfferWidth, kShopArtOfferHeight, kind, ShopArtDark(kind))
      .Frame(card_left, card_top, kShopArtOfferWidth, kShopArtOfferHeight, 3, kArtGold)
      .Text("?", card_x, static_cast<float>(card_top) + kShopArtOfferHeight / 2.0f, 56, kArtWhite)
      .Text(kShopArtRowOffers[row], card_x, kShopArtOfferTextY - static_cast<float>(box.top), 14, kArtGold);
  return picture;
}

Canvas ShopArtDigit(int32_t digit, int width, int height, int text_height, Rgba colour) {
  Canvas glyph(width, height);
  glyph.Text(std::to_string(digit), width / 2.0f, height / 2.0f, text_height, colour);
  return glyph;
}

// The board set's pictures, in this order.
enum ShopArtBoardPicture : int32_t {
  kShopArtHeading,
  kShopArtStand,
  kShopArtBoard,
  kShopArtCursor,
  kShopArtHeader,
  kShopArtHint,
  kShopArtHeaderLine,
  kShopArtUnit,
  kShopArtIndicator,
  kShopArtPrizeLabel,
  kShopArtArrival,
  kShopArtFirstRow,                                               // rows 0 to 3, each plain then highlighted
  kShopArtFirstPrize = kShopArtFirstRow + 2 * (shop::kRows - 1),  // the prize row by kind, plain then highlighted
  kShopArtFirstDigit = kShopArtFirstPrize + 2 * static_cast<int32_t>(std::size(shop::kCategoryIcons)),
};

std::vector<PackageTexture> ShopArtBoardPictures() {
  std::vector<PackageTexture> pictures;
  Canvas heading(360, 44);
  heading.Text("SKILL SHOP", 180.0f, 22.0f, 32, kArtGold);
  pictures.push_back(PictureTexture(heading));
  Canvas stand(kShopArtStandWidth, kShopArtStandHeight);
  stand.Gradient(0, 0, kShopArtStandWidth, kShopArtStandHeight, Rgba{70, 46, 30, 220}, Rgba{30, 18, 12, 220})
      .Frame(0, 0, kShopArtStandWidth, kShopArtStandHeight, kShopArtStandFrame, kArtGold)
      .Text("ON OFFER", kShopArtStandWidth / 2.0f, 18.0f, 18, kArtGold);
  pictures.push_back(PictureTexture(stand));
  Canvas board(kShopArtBoardWidth, kShopArtBoardHeight);
  board.Gradient(0, 0, kShopArtBoardWidth, kShopArtBoardHeight, Rgba{16, 24, 60, 225}, Rgba{8, 10, 30, 225})
      .Frame(0, 0, kShopArtBoardWidth, kShopArtBoardHeight, 3, kArtGold);
  pictures.push_back(PictureTexture(board));
  Canvas cursor(kShopArtRowWidth + 10, kShopArtRowHeight + 8);
  cursor.Frame(0, 0, cursor.width(), cursor.height(), 3, kArtGold);
  pictures.push_back(PictureTexture(cursor));
  Canvas header(kShopArtRowWidth, 22);
  header.Text("CARD KIND", 150.0f, 11.0f, 14, kArtGold).Text("PRICE", 394.0f, 11.0f, 14, kArtGold);
  pictures.push_back(PictureTexture(header));
  Canvas hint(472, 24);
  hint.Text("A buys   Y leaves", 236.0f, 12.0f, 15, kCaptionBandInk);
  pictures.push_back(PictureTexture(hint));
  Canvas line(kShopArtRowWidth, 2, kArtGold);
  pictures.push_back(PictureTexture(line));
  Canvas unit(16, 24);
  unit.Text("P", 8.0f, 12.0f, 16, kArtGold);
  pictures.push_back(PictureTexture(unit));
  Canvas indicator(kShopArtIndicatorWidth, kShopArtIndicatorHeight);
  indicator.Frame(0, 0, indicator.width(), indicator.height(), 4, kArtGold)
      .Frame(6, 6, indicator.width() - 12, indicator.height() - 12, 1, kArtGold);
  pictures.push_back(PictureTexture(indicator));
  Canvas prize(240, 28);
  prize.Text("SPECIAL OFFER", 120.0f, 14.0f, 20, kArtGold);
  pictures.push_back(PictureTexture(prize));
  Canvas arrival(220, 280);
  arrival.Frame(0, 0, 220, 280, 8, Rgba{255, 230, 150, 110}).Frame(10, 10, 200, 260, 4, Rgba{255, 230, 150, 70});
  pictures.push_back(PictureTexture(arrival));
  const char* const row_prices[shop::kRows - 1] = {"2000", "2000", "2000", nullptr};
  for (int32_t row = 0; row < shop::kRows - 1; ++row) {
    pictures.push_back(PictureTexture(
        ShopArtRowPlate(kShopArtRowLabels[row], kShopArtKindColours[kShopArtRowKinds[row]], false, row_prices[row])));
    pictures.push_back(PictureTexture(ShopArtOfferedRow(row, row_prices[row])));
  }
  for (size_t kind = 0; kind < std::size(shop::kCategoryIcons); ++kind) {
    for (const bool highlighted : {false, true}) {
      pictures.push_back(PictureTexture(ShopArtRowPlate(std::string("SPECIAL: ") + kShopArtKindNames[kind] + " CARD",
                                                        kShopArtKindColours[kind], highlighted, nullptr)));
    }
  }
  for (int32_t digit = 0; digit < kShopArtDigits; ++digit) {
    pictures.push_back(PictureTexture(ShopArtDigit(digit, 11, 22, 16, kArtWhite)));
  }
  return pictures;
}

std::vector<PackageTexture> ShopArtPointsPictures() {
  std::vector<PackageTexture> pictures;
  Canvas panel(260, kShopArtPointsHeight);
  panel.Gradient(0, 0, 260, kShopArtPointsHeight, Rgba{60, 80, 150, 230}, Rgba{20, 28, 70, 230})
      .Frame(0, 0, 260, kShopArtPointsHeight, 3, kArtGold)
      .Text("POINTS", 58.0f, kShopArtPointsHeight / 2.0f, 18, kArtWhite);
  pictures.push_back(PictureTexture(panel));
  for (int32_t digit = 0; digit < kShopArtDigits; ++digit) {
    pictures.push_back(PictureTexture(ShopArtDigit(digit, 16, 28, 22, kArtGold)));
  }
  return pictures;
}

constexpr Vec4 kShopArtOrigin{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

std::vector<uint8_t> HubShopBoardSheet() {
  const std::vector<PackageTexture> pictures = ShopArtBoardPictures();
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  const float board_y = (kShopArtBoardTop + kShopArtBoardBottom) / 2.0f;
  // The opening's heading and stand; the board coming in, standing (its base place, the origin: every board
  // element's place is its own) and leaving; the cursor on row 0, coming in and standing.
  HubArtPlace(images[0], pictures, kShopArtHeading, 480.0f, 40.0f, 0.5f);
  HubArtPlace(images[1], pictures, kShopArtStand, kShopArtStandX, kShopArtBoardTop + 116.0f, 0.7f);
  HubArtPlace(images[shop::kBoardInImage], pictures, kShopArtBoard, kShopArtRowX, board_y, 0.7f, 0.6f);
  HubArtPlaceAround(images[shop::kBoardBaseImage], pictures, kShopArtBoard, kShopArtOrigin, kShopArtRowX, board_y,
                    0.7f);
  HubArtPlace(images[shop::kBoardLeaveImage], pictures, kShopArtBoard, kShopArtRowX, board_y, 0.7f, 0.4f);
  ShopArtFadeAway(images[shop::kBoardLeaveImage]);
  HubArtPlace(images[5], pictures, kShopArtCursor, kShopArtRowX, ShopArtRowY(0), 0.55f, 0.6f);
  HubArtPlace(images[shop::kCursorSwitchImage], pictures, kShopArtCursor, kShopArtRowX, ShopArtRowY(0), 0.55f);
  // A row's plain plate at its place; the highlighted one stands there too and reaches to the stand's offer.
  for (int32_t row = 0; row < shop::kRows - 1; ++row) {
    HubArtPlace(images[shop::kFirstRowImage + 2 * row], pictures, kShopArtFirstRow + 2 * row, kShopArtRowX,
                ShopArtRowY(row), 0.6f);
    const ShopArtOfferBox box = ShopArtOfferBoxOf(row);
    HubArtPlaceAround(images[shop::kFirstRowImage + 2 * row + 1], pictures, kShopArtFirstRow + 2 * row + 1,
                      Vec4{kShopArtRowX, ShopArtRowY(row), 0.6f, 1.0f}, (box.left + box.right) / 2.0f,
                      (box.top + box.bottom) / 2.0f, 0.6f);
  }
  // The prize row's plates stand where image 16 marks it.
  ShopArtMark(images[shop::kIconAnchorImage], kShopArtRowX, ShopArtRowY(shop::kSpecialRow), 0.6f);
  for (size_t kind = 0; kind < std::size(shop::kCategoryIcons); ++kind) {
    for (int32_t highlighted = 0; highlighted < 2; ++highlighted) {
      HubArtPlace(images[static_cast<size_t>(shop::kCategoryIcons[kind][highlighted])], pictures,
                  kShopArtFirstPrize + 2 * static_cast<int32_t>(kind) + highlighted, kShopArtRowX,
                  ShopArtRowY(shop::kSpecialRow), 0.6f);
    }
  }
  HubArtPlace(images[19], pictures, kShopArtHeader, kShopArtRowX, 104.0f, 0.6f);
  HubArtPlace(images[20], pictures, kShopArtHint, kShopArtHintX, kCaptionBandY, 0.6f);
  HubArtPlace(images[21], pictures, kShopArtHeaderLine, kShopArtRowX, 116.0f, 0.6f);
  // The units after rows 3's and 4's prices, whose digits stand on the row 4 price's places (row 3's a row up).
  for (int32_t n = 0; n < 2; ++n) {
    HubArtPlace(images[shop::kPriceGlyphBase + n], pictures, kShopArtUnit, kShopArtUnitX,
                ShopArtRowY(shop::kSpecialRow - 1 + n), 0.55f);
  }
  for (int32_t digit = 0; digit < kShopArtDigits; ++digit) {
    const float place = static_cast<float>(digit < 6 ? digit : 5);
    HubArtPlace(images[shop::kPriceGlyphs + digit], pictures, kShopArtFirstDigit + digit,
                kShopArtPriceX - kShopArtDigitStep * place, ShopArtRowY(shop::kSpecialRow), 0.5f);
  }
  // The indicator frames the prize's card on the stand; its place puts the card 40 right of and above it.
  const Vec4 indicator{kShopArtStandX - shop::kCardOffset, kShopArtCardY + shop::kCardOffset, 0.6f, 1.0f};
  HubArtPlaceAround(images[shop::kIndicatorOnImage], pictures, kShopArtIndicator, indicator, kShopArtStandX,
                    kShopArtCardY, 0.6f, 0.5f);
  HubArtPlaceAround(images[shop::kIndicatorLoopImage], pictures, kShopArtIndicator, indicator, kShopArtStandX,
                    kShopArtCardY, 0.6f);
  ShopArtMark(images[shop::kIndicatorOffImage], indicator.x, indicator.y, 0.6f);
  HubArtPlace(images[shop::kArrivalImage], pictures, kShopArtArrival, 480.0f, 250.0f, 0.45f);
  HubArtPlace(images[shop::kExtrasOnImage], pictures, kShopArtPrizeLabel, kShopArtStandX, 294.0f, 0.6f, 0.6f);
  HubArtPlace(images[shop::kExtrasLoopImage], pictures, kShopArtPrizeLabel, kShopArtStandX, 294.0f, 0.6f);
  // The label goes as the cursor leaves row 4; the shop keeps drawing that image, in the menu as in a purchase and
  // the farewell.
  ShopArtMark(images[shop::kExtrasOffImage], kShopArtStandX, 294.0f, 0.6f);
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubShopBoardPackage() {
  return TexturePackageFile(kHubArtWhiteTextures, kHubArtWhiteSize, ShopArtBoardPictures());
}

std::vector<uint8_t> HubShopPointsSheet() {
  const std::vector<PackageTexture> pictures = ShopArtPointsPictures();
  std::vector<SheetImagePlan> images = HubArtPlainImages();
  // The panel coming in and standing (its base place, the origin, is the counter's), and its digits' places.
  HubArtPlace(images[1], pictures, 0, kShopArtStandX, kShopArtPointsY, 0.6f, 0.6f);
  HubArtPlaceAround(images[shop::kBoardBaseImage], pictures, 0, kShopArtOrigin, kShopArtStandX, kShopArtPointsY, 0.6f);
  for (int32_t digit = 0; digit < kShopArtDigits; ++digit) {
    const float place = static_cast<float>(digit < 6 ? digit : 5);
    HubArtPlace(images[shop::kPointsGlyphs + digit], pictures, 1 + digit, kShopArtPointsX - kShopArtPointsStep * place,
                kShopArtPointsY, 0.5f);
  }
  return PlannedSheetBytes(images);
}

std::vector<uint8_t> HubShopPointsPackage() {
  return TexturePackageFile(kHubArtWhiteTextures, kHubArtWhiteSize, ShopArtPointsPictures());
}

Canvas HubSkillCardLines(int32_t skill, int32_t card_kind) {
  Canvas lines(120, 40);
  lines.Text("SKILL " + std::to_string(skill), 60.0f, 12.0f, 15, kArtWhite)
      .Text(std::string(kShopArtKindNames[card_kind]) + " CARD", 60.0f, 30.0f, 12, Rgba{230, 230, 240, 255});
  return lines;
}

std::vector<uint8_t> HubSkillPicturePackage(int32_t skill, int32_t card_kind) {
  const Rgba kind = kShopArtKindColours[card_kind];
  const std::string name = "SKILL " + std::to_string(skill);
  int name_height = kShopArtSkillNameHeight;
  float name_x = kShopArtSkillNameX;
  for (;; --name_height) {
    const float half = static_cast<float>(TextWidth(name, name_height)) / 2.0f;
    name_x = std::max(kShopArtSkillNameX, kShopArtSkillDiscX + kShopArtSkillDiscRadius + kShopArtSkillNameGap + half);
    if (name_x + half <= static_cast<float>(kShopArtSkillWidth)) break;
  }
  Canvas picture(kShopArtSkillWidth, kShopArtSkillHeight);
  picture.Disc(kShopArtSkillDiscX, kShopArtSkillHeight / 2.0f, kShopArtSkillDiscRadius, kArtWhite)
      .Disc(kShopArtSkillDiscX, kShopArtSkillHeight / 2.0f, kShopArtSkillDiscRadius - 2.0f, kind)
      .Text(name, name_x, kShopArtSkillHeight / 2.0f, name_height, kArtWhite);
  // The skill card draws images 1 and 2 from their top left corner 60 left of its middle and 10 and 20 below it on
  // its front, images 3 and 4 30 and 40 below it on its back: image 1 names the skill and its card kind on the
  // front face's lower half, between its emblem and its label, image 3 on the back; images 2 and 4 add nothing.
  const Canvas lines = HubSkillCardLines(skill, card_kind);
  const Canvas clear(1, 1);
  return TexturePackageFile(std::vector<PackageTexture>{PictureTexture(picture), PictureTexture(lines),
                                                        PictureTexture(clear), PictureTexture(lines),
                                                        PictureTexture(clear)});
}

}  // namespace qvr1::testing
