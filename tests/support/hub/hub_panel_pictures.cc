#include "tests/support/hub/hub_panel_pictures.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_parts.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

constexpr Rgba kPaleBlue{150, 160, 200, 255};

// The left column: the page's plate between its arrows, under it the lines' heading and the lines' bars.
constexpr float kPageX = 260.0f, kPageY = 104.0f, kArrowOffset = 160.0f;
constexpr float kLinesY = 136.0f;  // the heading's place; the bars start the marker offset below
constexpr int kPlateWidth = 280, kPlateHeight = 34, kBarWidth = 260, kBarHeight = 22;
// The page's caption is the one picture the panel draws for one page alone, centred on the page's plate: it names the
// page on the plate and, on a page with lines, heads the lines' column and names each line on its bar. On a page
// without lines it reaches over to the grid's plate, which it draws with the grid's name, as the line's caption draws
// the plate with the line's name on the other pages. The sprites of the heading and of the grid's plate, which every
// page shows, draw nothing: they only place the lines' bars and the line's caption.
constexpr int32_t kMostLines = 8;
constexpr float kFirstBarY = kLinesY + widgets::kPanelMarkerOffsetY;
constexpr float kLinesBottom =
    kFirstBarY + widgets::kPanelMarkerSpacing * static_cast<float>(kMostLines - 1) + kBarHeight / 2.0f;
constexpr int kLinesCaptionWidth = kPlateWidth - 40,
              kLinesCaptionHeight = static_cast<int>(2.0f * (kLinesBottom - kPageY));
// The right column: the line's caption over the grid of nine columns and five rows.
constexpr float kGridCentreX = 680.0f, kGridCentreY = 244.0f, kLineCaptionY = 104.0f, kHintY = 372.0f;
constexpr float kGridX = 536.0f, kGridStep = 36.0f, kGridFirstRowY = 164.0f, kGridRowStep = 40.0f;
constexpr int kGridRows = 5, kGridWidth = 360, kGridHeight = 220, kIcon = 28, kLinePlateHeight = 30;
constexpr Rgba kLinePlateTop{40, 56, 120, 255}, kLinePlateBottom{14, 20, 56, 255};
// A page without lines: its caption's width from the page's plate to the grid plate's right end.
constexpr int kGridCaptionWidth = static_cast<int>(2.0f * (kGridCentreX + kGridWidth / 2.0f - kPageX));

// The pages' names and the panel's depths (nearer the smaller).
constexpr int32_t kUnknownLineCaption = 62;
constexpr widgets::PanelPageCaptions kLastLines = widgets::kPanelPageCaptions[3];
static_assert(kHubPanelCaptionEnd == kLastLines.first_line_image + kLastLines.line_count);
static_assert(std::ranges::all_of(widgets::kPanelPageCaptions, [](const widgets::PanelPageCaptions& page) {
  return page.line_count <= kMostLines;
}));
constexpr const char* kPageNames[widgets::kPanelPages] = {"STRIKES", "THROWS", "GUARDS", "SPECIALS", "CELLS", "EXTRAS"};
// The grid's name on the pages without lines (the cells, the rows of kind-4 skills).
constexpr const char* kGridNames[widgets::kPanelPages] = {"", "", "", "", "SEVEN CELLS", "EXTRA SKILLS"};
constexpr float kBackDepth = 0.8f, kPlateDepth = 0.7f, kMarkDepth = 0.6f, kIconDepth = 0.5f, kCursorDepth = 0.4f;

// The panel's sprites of side 0 (side 1's follow each: the arrows two on, the others one on).
constexpr int32_t kGridBack = 2, kListHead = 4, kPagePlate = 6, kPrevArrow = 8, kNextArrow = 9;
constexpr int32_t kLineMark = widgets::kPanelMarkerSprite, kLitLineMark = widgets::kPanelMarkerHighlightSprite;
constexpr int32_t kLinePlate = 14, kGridHeader = 16, kRowNumbers = 17, kGridFrame = 18;
// The grid's cursor: one sprite on its first two rows (and on the row page), another on the rows below.
constexpr int32_t kCursors[] = {19, 20};
constexpr int32_t kFirstIcon = 21, kIcons = 4, kFirstLockedIcon = 25, kLockedIcons = 2;
constexpr int32_t kHintSprites[] = {53, 54, 55, 56, 57, 58};  // by kind: appearing, steady, going
// The skill card's hint, alike on every entry of the grid: X shows the card of a skill found only.
constexpr const char* kHint = "X: THE CARD OF A SKILL FOUND";
constexpr Rgba kIconColours[kIcons] = {{200, 50, 40, 255}, {40, 90, 210, 255}, {40, 160, 70, 255}, {210, 160, 30, 255}};
// The cell page's seven cells stand over the grid's back in three columns and three rows, cell k at the row and
// column the panel's cell table gives it: frame k of the cells' sprites (a skill's cell, an empty one) stands there,
// and so does the cursor on cell k, one sprite over a skill owned, another over one not owned.
constexpr int32_t kFilledCell = kPanelCellSprite, kEmptyCell = kPanelCellEmptySprite;
static_assert(catalogue::kMarkerPlaceImage == kFilledCell && catalogue::kMarkers == kPanelCellCount + 1);
constexpr int32_t kCellCursors[] = {48, 49};
constexpr float kCellStepX = 96.0f, kCellStepY = 76.0f;
constexpr int kCellWidth = 76, kCellHeight = 56, kCellCursorMargin = 6;

// The panel's pictures, in order.
enum HubPanelPicture : int32_t {
  kPlatePicture,
  kArrowPicture,
  kNextArrowPicture,
  kLinePicture,
  kLitLinePicture,
  kGridBackPicture,
  kGridHeaderPicture,
  kRowNumbersPicture,
  kGridFramePicture,
  kCursorPicture,
  kFirstIconPicture,
  kFirstLockedPicture = kFirstIconPicture + kIcons,
  kHintPicture = kFirstLockedPicture + 1,
  kFilledCellPicture,
  kEmptyCellPicture,
  kCellCursorPicture,
};

Canvas TextPicture(int width, int height, const std::string& text, int pixel_height, Rgba colour) {
  Canvas canvas(width, height);
  canvas.Text(text, width / 2.0f, height / 2.0f, pixel_height, colour);
  return canvas;
}

// The name of the line whose caption is texture `texture` (96 + its category).
std::string LineName(int32_t texture) {
  return "CATEGORY " + std::to_string(texture - widgets::kPanelPageCaptions[0].first_line_image + 1);
}

// The plate over the grid with a caption on it.
Canvas LinePlate(const std::string& text, Rgba colour) {
  Canvas plate = LabelPlate(kGridWidth, kLinePlateHeight, "", kLinePlateTop, kLinePlateBottom);
  plate.Text(text, kGridWidth / 2.0f, kLinePlateHeight / 2.0f, 17, colour);
  return plate;
}

// Page `page`'s caption: its name and, by its lines, their heading and names or the grid's plate and name.
Canvas PageCaption(int32_t page) {
  const widgets::PanelPageCaptions& lines = widgets::kPanelPageCaptions[page];
  if (lines.line_count == 0) {
    Canvas caption(kGridCaptionWidth, kLinePlateHeight);
    caption.Text(kPageNames[page], kGridCaptionWidth / 2.0f, kLinePlateHeight / 2.0f, 20, kArtGold);
    const float plate_left = kGridCentreX - kGridWidth / 2.0f - (kPageX - kGridCaptionWidth / 2.0f);
    return caption.Put(LinePlate(kGridNames[page], kArtWhite), static_cast<int>(plate_left), 0);
  }
  Canvas caption(kLinesCaptionWidth, kLinesCaptionHeight);
  const float top = kPageY - kLinesCaptionHeight / 2.0f, middle = kLinesCaptionWidth / 2.0f;
  caption.Text(kPageNames[page], middle, kPageY - top, 20, kArtGold);
  caption.Text("CATEGORIES", middle, kLinesY - top, 14, kPaleBlue);
  for (int32_t line = 0; line < lines.line_count; ++line) {
    const float bar_y = kFirstBarY + widgets::kPanelMarkerSpacing * static_cast<float>(line);
    caption.Text(LineName(lines.first_line_image + line), middle, bar_y - top, 13, kArtWhite);
  }
  return caption;
}

Canvas Bar(bool lit) {
  Canvas bar(kBarWidth, kBarHeight, lit ? Rgba{70, 90, 170, 230} : Rgba{20, 28, 70, 200});
  bar.Frame(0, 0, kBarWidth, kBarHeight, lit ? 2 : 1, lit ? kArtGold : Rgba{90, 100, 150, 255});
  bar.Disc(14.0f, kBarHeight / 2.0f, 5.0f, lit ? kArtGold : kPaleBlue);
  return bar;
}

void Place(std::vector<SheetImagePlan>& images, const std::vector<PackageTexture>& pictures, int32_t first_texture,
           int32_t image, int32_t picture, float x, float y, float z, float alpha = 1.0f) {
  ShowPicture(images.at(static_cast<size_t>(image)), pictures.at(static_cast<size_t>(picture)).size,
              first_texture + picture, x, y, z, alpha);
}

// The image stands at (x, y, z), where the panel reads its place, and draws nothing.
void PlaceNothing(SheetImagePlan& image, float x, float y, float z) {
  image = PlacedPicture(image.length, {-1, x, y, z}, {});
}

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

Canvas Cell(Rgba face, Rgba rim) {
  Canvas cell(kCellWidth, kCellHeight, face);
  cell.Frame(0, 0, kCellWidth, kCellHeight, 2, rim);
  return cell;
}

// The middle of the cell at (row, column) of the cell page's three rows and columns.
Vec4 CellPlace(int32_t row, int32_t column) {
  return {kGridCentreX + kCellStepX * static_cast<float>(column - 1),
          kGridCentreY + kCellStepY * static_cast<float>(row - 1), kIconDepth, 1.0f};
}

// The cells' sprite: frame k stands on cell k. The catalogue's draw puts its eight markers on the first eight
// frames of the lit cells' sprite: that one's frame 7 stands where no cell does, in the last row's last column.
void PlaceCells(SheetImagePlan& image, TextureImageSize size, int32_t texture, bool marker_places) {
  ShowPicture(image, size, texture, kGridCentreX, kGridCentreY, kIconDepth);
  image.keys.clear();
  image.key_places.clear();
  std::vector<Vec4> places;
  for (const PanelCell& cell : kPanelCells) places.push_back(CellPlace(cell.row, cell.column));
  if (marker_places) places.push_back(CellPlace(2, 2));
  image.length = static_cast<int32_t>(places.size());
  for (size_t frame = 0; frame < places.size(); ++frame) {
    image.keys.emplace_back(static_cast<int32_t>(frame), 0.0f);
    image.key_places.push_back({places[frame], 1.0f, 1.0f, image.colour});
  }
}

}  // namespace

void PutHubPanelCaptions(std::vector<PackageTexture>& textures) {
  const auto put = [&](int32_t texture, const Canvas& caption) {
    textures.at(static_cast<size_t>(texture)) = PictureTexture(caption);
  };
  for (int32_t page = 0; page < widgets::kPanelPages; ++page) put(kHubPanelFirstCaption + page, PageCaption(page));
  put(kUnknownLineCaption, LinePlate("NOT YET KNOWN", kPaleBlue));
  // A badge is drawn black in the caption band, right of the skill's picture.
  for (int32_t stock = 0; stock < hub::kStockBadges; ++stock) {
    Canvas badge(40, 24);
    badge.Text("x " + std::to_string(stock), 16.0f, 12.0f, 15, kArtWhite);
    put(hub::kStockBadgeFirstImage + stock, badge);
  }
  for (int32_t texture = widgets::kPanelPageCaptions[0].first_line_image; texture < kHubPanelCaptionEnd; ++texture) {
    put(texture, LinePlate(LineName(texture), kArtWhite));
  }
}

Canvas HubPanelHintLine(const std::string& text) { return TextPicture(kGridWidth, 20, text, 14, kArtWhite); }

std::vector<PackageTexture> HubPanelPictures() {
  std::vector<PackageTexture> pictures;
  pictures.push_back(
      PictureTexture(LabelPlate(kPlateWidth, kPlateHeight, "", Rgba{70, 100, 190, 255}, Rgba{24, 34, 96, 255})));
  pictures.push_back(PictureTexture(TextPicture(28, kPlateHeight, "<", 26, kArtGold)));
  pictures.push_back(PictureTexture(TextPicture(28, kPlateHeight, ">", 26, kArtGold)));
  pictures.push_back(PictureTexture(Bar(false)));
  pictures.push_back(PictureTexture(Bar(true)));
  Canvas back(kGridWidth, kGridHeight, Rgba{10, 16, 46, 200});
  pictures.push_back(PictureTexture(back));
  pictures.push_back(PictureTexture(TextPicture(kGridWidth, 16, "SKILLS", 12, kPaleBlue)));
  Canvas rows(20, kGridHeight);
  for (int row = 0; row < kGridRows; ++row) {
    rows.Text(std::to_string(row + 1), 10.0f,
              kGridHeight / 2.0f + kGridRowStep * static_cast<float>(row - kGridRows / 2), 14, kPaleBlue);
  }
  pictures.push_back(PictureTexture(rows));
  Canvas frame(kGridWidth + 4, kGridHeight + 4);
  frame.Frame(0, 0, frame.width(), frame.height(), 2, kArtGold);
  pictures.push_back(PictureTexture(frame));
  Canvas cursor(kIcon + 8, kIcon + 8);
  cursor.Frame(0, 0, cursor.width(), cursor.height(), 3, kArtGold);
  pictures.push_back(PictureTexture(cursor));
  for (const Rgba colour : kIconColours) {
    Canvas icon(kIcon, kIcon);
    icon.Disc(kIcon / 2.0f, kIcon / 2.0f, kIcon / 2.0f - 1.0f, Rgba{235, 235, 245, 255})
        .Disc(kIcon / 2.0f, kIcon / 2.0f, kIcon / 2.0f - 4.0f, colour);
    pictures.push_back(PictureTexture(icon));
  }
  Canvas locked(kIcon, kIcon);
  locked.Disc(kIcon / 2.0f, kIcon / 2.0f, kIcon / 2.0f - 1.0f, Rgba{70, 74, 96, 255})
      .Text("?", kIcon / 2.0f, kIcon / 2.0f, 16, kPaleBlue);
  pictures.push_back(PictureTexture(locked));
  pictures.push_back(PictureTexture(HubPanelHintLine(kHint)));
  Canvas filled = Cell(Rgba{70, 90, 170, 235}, Rgba{235, 235, 245, 255});
  filled.Disc(kCellWidth / 2.0f, kCellHeight / 2.0f, 13.0f, Rgba{235, 235, 245, 255})
      .Disc(kCellWidth / 2.0f, kCellHeight / 2.0f, 10.0f, kIconColours[1]);
  pictures.push_back(PictureTexture(filled));
  pictures.push_back(PictureTexture(Cell(Rgba{30, 44, 110, 235}, kPaleBlue)));
  Canvas cell_cursor(kCellWidth + 2 * kCellCursorMargin, kCellHeight + 2 * kCellCursorMargin);
  cell_cursor.Frame(0, 0, cell_cursor.width(), cell_cursor.height(), 3, kArtGold);
  pictures.push_back(PictureTexture(cell_cursor));
  return pictures;
}

void PlaceHubPanelSprites(std::vector<SheetImagePlan>& images, int32_t first_texture) {
  const std::vector<PackageTexture> pictures = HubPanelPictures();
  const auto place = [&](int32_t image, int32_t picture, float x, float y, float z, float alpha = 1.0f) {
    Place(images, pictures, first_texture, image, picture, x, y, z, alpha);
  };
  for (int32_t side = 0; side < 2; ++side) {
    place(kGridBack + side, kGridBackPicture, kGridCentreX, kGridCentreY, kBackDepth);
    PlaceNothing(images.at(static_cast<size_t>(kListHead + side)), kPageX, kLinesY, kMarkDepth);
    place(kPagePlate + side, kPlatePicture, kPageX, kPageY, kPlateDepth);
    place(kPrevArrow + 2 * side, kArrowPicture, kPageX - kArrowOffset, kPageY, kPlateDepth);
    place(kNextArrow + 2 * side, kNextArrowPicture, kPageX + kArrowOffset, kPageY, kPlateDepth);
    PlaceNothing(images.at(static_cast<size_t>(kLinePlate + side)), kGridCentreX, kLineCaptionY, kPlateDepth);
  }
  // The marker bars, the icons and the cursor stand where the panel puts them.
  place(kLineMark, kLinePicture, 0.0f, 0.0f, kMarkDepth);
  place(kLitLineMark, kLitLinePicture, 0.0f, 0.0f, kMarkDepth);
  place(kGridHeader, kGridHeaderPicture, kGridCentreX, kGridFirstRowY - 26.0f, kMarkDepth);
  place(kRowNumbers, kRowNumbersPicture, kGridX - 24.0f, kGridCentreY, kMarkDepth);
  place(kGridFrame, kGridFramePicture, kGridCentreX, kGridCentreY, kMarkDepth);
  for (const int32_t cursor : kCursors) place(cursor, kCursorPicture, 0.0f, 0.0f, kCursorDepth);
  PlaceCells(images.at(static_cast<size_t>(kFilledCell)), pictures[kFilledCellPicture].size,
             first_texture + kFilledCellPicture, true);
  PlaceCells(images.at(static_cast<size_t>(kEmptyCell)), pictures[kEmptyCellPicture].size,
             first_texture + kEmptyCellPicture, false);
  for (const int32_t cursor : kCellCursors) place(cursor, kCellCursorPicture, 0.0f, 0.0f, kCursorDepth);
  for (int32_t icon = 0; icon < kIcons; ++icon)
    place(kFirstIcon + icon, kFirstIconPicture + icon, 0.0f, 0.0f, kIconDepth);
  for (int32_t icon = 0; icon < kLockedIcons; ++icon) {
    place(kFirstLockedIcon + icon, kFirstLockedPicture, 0.0f, 0.0f, kIconDepth);
  }
  // The hint comes in and stands while the grid has the cursor; as the cursor leaves the grid, it goes: played once,
  // its last frame, which the panel holds, shows nothing.
  constexpr float kHintAlphas[] = {0.5f, 1.0f, 0.8f};
  for (size_t i = 0; i < std::size(kHintSprites); ++i) {
    place(kHintSprites[i], kHintPicture, kGridCentreX, kHintY, kMarkDepth, kHintAlphas[i % std::size(kHintAlphas)]);
    if (i % std::size(kHintAlphas) != 2) continue;
    SheetImagePlan& going = images.at(static_cast<size_t>(kHintSprites[i]));
    const SheetKeyPlace shown{going.position, 1.0f, 1.0f, going.colour};
    SheetKeyPlace gone = shown;
    gone.colour.w = 0.0f;
    going.keys = {{0, 0.0f}, {going.length - 1, 0.0f}, {going.length, 0.0f}};
    going.key_places = {shown, gone, gone};
  }
}

std::vector<ImageWord> HubPanelImageWords() {
  constexpr uint32_t kGridXAddress = 0x8230B050, kRowYAddress = 0x8230B058, kStepAddress = 0x8230B080;
  std::vector<ImageWord> words;
  uint32_t row_word = kRowYAddress;
  for (uint32_t group = 0; group < 2; ++group) {
    words.push_back({kGridXAddress + 4 * group, Bits(kGridX)});
    for (int row = 0; row < kGridRows; ++row, row_word += 4) {
      words.push_back({row_word, Bits(kGridFirstRowY + kGridRowStep * static_cast<float>(row))});
    }
  }
  words.push_back({kStepAddress, Bits(kGridStep)});
  return words;
}

}  // namespace qvr1::testing
