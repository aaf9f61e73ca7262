/*
 * Draws screen H's pictures on canvases and turns them into two files: the texture package that
 * holds them and the sprite sheet that places them. The picture enum ties the two together, since
 * its values are positions in the drawn list and the sheet's images name their textures by them.
 * Both public functions draw the list anew, so its order must depend on constants alone. Places
 * are worked out from the list's origin and row size, and each is then turned into one sheet image
 * with a length in frames.
 */
#include "tests/support/mode1/screen_h_pictures.h"

#include <string>

#include "game/frontend/screen_h/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kScreenHArtImageFrames = 6;
constexpr int32_t kScreenHArtDetailFrames = 26;  // the detail's clock stands at one frame per entry

// The list's rows: the first at the list's origin, each page row 36 units below the one before. The rows' images
// draw at their row whatever their own place; the names' own x is where the new-entry mark measures from.
constexpr float kScreenHArtListX = 300.0f;
constexpr float kScreenHArtFirstRowY = 156.0f;
// Places are picture centres, so a row centred at x 300 and 360 wide runs from 120 to 480.
constexpr int kScreenHArtRowWidth = 360, kScreenHArtRowHeight = 30;
constexpr float kScreenHArtRowLeft = kScreenHArtListX - kScreenHArtRowWidth / 2.0f;
// This is 120 + 56 = 176. The NEW plate is 40 wide and so covers 156 to 196, between the row's
// number, centred at 144, and the name, which starts at 120 + 84 = 204. Change one of these and
// check the other two.
constexpr float kScreenHArtMarkX = kScreenHArtRowLeft + 56.0f;
constexpr float kScreenHArtNameLeft = 84.0f;  // within the row
// The picture of the entry under the cursor, and its detail below it.
constexpr float kScreenHArtPictureX = 690.0f;
// The card is 150 tall and its frame 174, so the frame ends at 200 + 87 = 287. The detail, 40 tall
// about 318, starts at 298 and leaves a gap of 11.
constexpr float kScreenHArtPictureY = 200.0f;
constexpr float kScreenHArtDetailY = 318.0f;

// Depths: the larger behind.
constexpr float kScreenHArtBackdropZ = 0.95f, kScreenHArtPanelZ = 0.9f, kScreenHArtRowZ = 0.6f,
                kScreenHArtNameZ = 0.55f, kScreenHArtTextZ = 0.5f, kScreenHArtMarkZ = 0.4f, kScreenHArtCursorZ = 0.3f,
                kScreenHArtFlashZ = 0.2f;

// One label per page. If the page count grew without a new label, the added elements would be null
// pointers and would still be handed to the text drawing below.
constexpr const char* kScreenHArtChapters[screen_h::kPages] = {"CHAPTER I", "CHAPTER II", "CHAPTER III"};

// The pictures, in package order.
enum ScreenHArtPicture : int32_t {
  kScreenHArtBackdrop,
  kScreenHArtHeading,
  kScreenHArtListPanel,
  kScreenHArtPictureFrame,
  kScreenHArtPrompt,
  kScreenHArtFirstPageHeading,
  // Each run of pictures reserves its length by starting the next name after it. With three pages
  // the headings are 5 to 7 and this tab is 8, so a change in the page count moves the later
  // values along with the drawn list.
  kScreenHArtTabBack = kScreenHArtFirstPageHeading + screen_h::kPages,
  kScreenHArtTabNext,
  kScreenHArtMark,
  kScreenHArtArrowUp,
  kScreenHArtArrowDown,
  kScreenHArtCursor,
  kScreenHArtCursorChosen,
  kScreenHArtFlash,
  kScreenHArtDetail,
  kScreenHArtFirstRowNumber,
  kScreenHArtFirstName = kScreenHArtFirstRowNumber + screen_h::kRows,
  kScreenHArtFirstEntryPicture = kScreenHArtFirstName + screen_h::kEntries,
  kScreenHArtLockedPicture = kScreenHArtFirstEntryPicture + screen_h::kEntries,
};

// The page and row of entry `entry`, and its name: a page's first row opens its chapter.
int ScreenHArtPageOf(int entry) {
  // Walks forward until the next page's base lies above the entry. For an entry of the last page
  // that reads the base after it, so the table needs a closing bound, and the entry must be below
  // that bound or the loop runs off the table.
  int page = 0;
  while (entry >= screen_h::kPageBase[static_cast<size_t>(page) + 1]) ++page;
  return page;
}
std::string ScreenHArtEntryName(int entry) {
  const int row = entry - screen_h::kPageBase[static_cast<size_t>(ScreenHArtPageOf(entry))];
  // The row within the page doubles as the episode number: row 0 is the prologue and row 3 is
  // "Episode 3".
  return row == 0 ? std::string("Prologue") : "Episode " + std::to_string(row);
}

// A triangle `height` rows tall pointing up or down, centred in the canvas.
Canvas ScreenHArtArrow(bool up) {
  constexpr int kSide = 24;
  Canvas arrow(kSide, kSide / 2);
  for (int row = 0; row < arrow.height(); ++row) {
    // Half the width of this row. Pointing up, row 0 gives 1, a tip 2 wide, and row 11 gives 12,
    // the full 24. Pointing down, the same widths come in reverse.
    const int half = (up ? row : arrow.height() - 1 - row) + 1;
    arrow.Gradient(kSide / 2 - half, row, 2 * half, 1, kArtGold, kArtGold);
  }
  return arrow;
}

Canvas ScreenHArtPanel(int width, int height, Rgba top, Rgba bottom) {
  Canvas panel(width, height);
  // The frame goes on after the fill, which would otherwise cover it.
  panel.Gradient(0, 0, width, height, top, bottom).Frame(0, 0, width, height, 3, kArtGold);
  return panel;
}

// An entry's picture: a card in its chapter's colour with the chapter and the entry's name.
Canvas ScreenHArtEntryCard(int entry) {
  constexpr Rgba kChapterColours[screen_h::kPages] = {{170, 60, 40, 255}, {40, 100, 170, 255}, {60, 140, 70, 255}};
  const int page = ScreenHArtPageOf(entry);
  const Rgba colour = kChapterColours[page];
  Canvas card(240, 150);
  // The card darkens downwards to a quarter of the chapter's colour: 170, 60, 40 ends at 42, 15,
  // 10. Alpha is set apart from that, so the card stays opaque.
  card.Gradient(0, 0, 240, 150, colour,
                Rgba{static_cast<uint8_t>(colour.r / 4), static_cast<uint8_t>(colour.g / 4),
                     static_cast<uint8_t>(colour.b / 4), 255})
      .Frame(0, 0, 240, 150, 2, kArtWhite)
      .Disc(208.0f, 122.0f, 18.0f, Rgba{255, 255, 255, 70})
      .Text(kScreenHArtChapters[page], 120.0f, 40.0f, 18, kArtGold)
      .Text(ScreenHArtEntryName(entry), 120.0f, 96.0f, 26, kArtWhite);
  return card;
}

// The order of the push_back calls must match the enum line by line. A picture added in the middle
// needs its enum name at the same point, or the images after it show the wrong textures.
std::vector<PackageTexture> ScreenHArtPictures() {
  std::vector<Canvas> pictures;
  Canvas backdrop(800, 448);
  backdrop.Gradient(0, 0, 800, 448, Rgba{50, 30, 70, 255}, Rgba{10, 8, 24, 255})
      .Gradient(0, 68, 800, 2, kArtGold, kArtGold)
      .Gradient(0, 392, 800, 2, kArtGold, kArtGold);
  pictures.push_back(backdrop);
  Canvas heading(480, 48);
  heading.Text("STORY", 240.0f, 24.0f, 36, kArtGold);
  pictures.push_back(heading);
  pictures.push_back(ScreenHArtPanel(400, 224, Rgba{30, 30, 60, 220}, Rgba{14, 14, 30, 220}));
  // Larger than the 240 x 150 card by 12 on each side, so a border shows around it when both are
  // centred at one place.
  pictures.push_back(ScreenHArtPanel(264, 174, Rgba{20, 20, 40, 230}, Rgba{20, 20, 40, 230}));
  // The prompt stands whatever the chapters; the page keys are the tabs', which show only with a second chapter.
  Canvas prompt(640, 28);
  prompt.Text("Up/Down: choose    A: watch    Y: back", 320.0f, 14.0f, 16, kArtWhite);
  pictures.push_back(prompt);
  for (const char* chapter : kScreenHArtChapters) {
    Canvas page_heading(300, 36);
    page_heading.Text(chapter, 150.0f, 18.0f, 24, kArtWhite);
    pictures.push_back(page_heading);
  }
  const Rgba tab_top{90, 70, 140, 255}, tab_bottom{40, 28, 70, 255};
  pictures.push_back(LabelPlate(96, 26, "< LEFT", tab_top, tab_bottom));
  pictures.push_back(LabelPlate(96, 26, "RIGHT >", tab_top, tab_bottom));
  pictures.push_back(LabelPlate(40, 18, "NEW", Rgba{240, 90, 60, 255}, Rgba{160, 30, 20, 255}));
  pictures.push_back(ScreenHArtArrow(true));
  pictures.push_back(ScreenHArtArrow(false));
  // Over a row of 360 x 30 this leaves 4 at each side and 3 above and below, so the frame, 3
  // thick, surrounds the row's plate without covering it.
  Canvas cursor(kScreenHArtRowWidth + 8, kScreenHArtRowHeight + 6);
  cursor.Frame(0, 0, cursor.width(), cursor.height(), 3, kArtGold);
  pictures.push_back(cursor);
  Canvas chosen = cursor;
  // The fill starts inside the frame's thickness, which keeps the gold edge at full strength.
  chosen.Gradient(3, 3, chosen.width() - 6, chosen.height() - 6, Rgba{250, 200, 70, 110}, Rgba{250, 200, 70, 40});
  pictures.push_back(chosen);
  pictures.push_back(Canvas(cursor.width(), cursor.height(), Rgba{255, 255, 255, 140}));
  Canvas detail(264, 40, Rgba{20, 20, 40, 230});
  detail.Frame(0, 0, 264, 40, 2, kArtGold).Text("A: watch this episode", 132.0f, 20.0f, 16, kArtWhite);
  pictures.push_back(detail);
  for (int row = 0; row < screen_h::kRows; ++row) {
    Canvas number(kScreenHArtRowWidth, kScreenHArtRowHeight);
    // Plates count from 1 while names count from the prologue at row 0, so row 1 pairs the number
    // 2 with "Episode 1".
    number.Gradient(0, 0, kScreenHArtRowWidth, kScreenHArtRowHeight, Rgba{80, 70, 120, 255}, Rgba{36, 30, 60, 255})
        .Frame(0, 0, kScreenHArtRowWidth, kScreenHArtRowHeight, 1, Rgba{200, 190, 230, 255})
        .Text(std::to_string(row + 1), 24.0f, kScreenHArtRowHeight / 2.0f, 16, kArtGold);
    pictures.push_back(number);
  }
  for (int entry = 0; entry < screen_h::kEntries; ++entry) {
    const std::string name = ScreenHArtEntryName(entry);
    Canvas label(kScreenHArtRowWidth, kScreenHArtRowHeight);
    // Text is placed by its middle, so half its width is added to line the names up on the left. A
    // name 100 wide is centred at 134 and runs from 84 to 184 within the row.
    label.Text(name, kScreenHArtNameLeft + TextWidth(name, 18) / 2.0f, kScreenHArtRowHeight / 2.0f, 18, kArtWhite);
    pictures.push_back(label);
  }
  for (int entry = 0; entry < screen_h::kEntries; ++entry) pictures.push_back(ScreenHArtEntryCard(entry));
  Canvas locked(240, 150, Rgba{40, 40, 48, 255});
  locked.Frame(0, 0, 240, 150, 2, Rgba{120, 120, 130, 255})
      .Text("NOT YET SEEN", 120.0f, 75.0f, 22, Rgba{150, 150, 160, 255});
  pictures.push_back(locked);
  std::vector<PackageTexture> textures;
  for (const Canvas& picture : pictures) textures.push_back(PictureTexture(picture));
  return textures;
}

// Where each of the sheet's images shows which picture.
std::vector<SheetImagePlan> ScreenHArtImages(const std::vector<PackageTexture>& pictures) {
  // Picture -1 stands for no picture and stays on the images that the lines below leave alone. The
  // table's index is the sheet's image number, so the image constants used here must be below its
  // size.
  std::vector<PicturePlace> places(screen_h::kSheetImages, PicturePlace{-1, 0.0f, 0.0f, 0.0f});
  // 156 + 2 x 36 = 228. The panel, 224 tall, then covers 116 to 340, which takes in the five rows
  // and the scroll arrows above and below them.
  const float list_y = kScreenHArtFirstRowY + 2.0f * screen_h::kRowPitch;  // the middle of the five rows shown
  places[0] = {kScreenHArtBackdrop, 480.0f, 224.0f, kScreenHArtBackdropZ};
  places[1] = {kScreenHArtHeading, 480.0f, 36.0f, kScreenHArtTextZ};
  places[2] = {kScreenHArtListPanel, kScreenHArtListX, list_y, kScreenHArtPanelZ};
  places[3] = {kScreenHArtPictureFrame, kScreenHArtPictureX, kScreenHArtPictureY, kScreenHArtPanelZ};
  // The last value is the alpha. One prompt picture serves three images, at half strength in the
  // opening and page images and at full strength in the loop.
  places[screen_h::kOpeningReplayImage] = {kScreenHArtPrompt, 480.0f, 418.0f, kScreenHArtTextZ, 0.5f};
  places[screen_h::kOpeningLoopImage] = {kScreenHArtPrompt, 480.0f, 418.0f, kScreenHArtTextZ};
  places[screen_h::kOpeningPageImage] = {kScreenHArtPrompt, 480.0f, 418.0f, kScreenHArtTextZ, 0.5f};
  for (int32_t page = 0; page < screen_h::kPages; ++page) {
    // Each page owns three images in a row, so page 1 has the base + 3 to the base + 5, and the
    // three share that page's heading picture.
    const int32_t image = screen_h::kHeaderImageBase + 3 * page;
    const float alphas[3] = {0.5f, 1.0f, 0.5f};  // its opening, its loop, its leaving
    for (int32_t i = 0; i < 3; ++i) {
      places[static_cast<size_t>(image + i)] = {kScreenHArtFirstPageHeading + page, kScreenHArtListX, 94.0f,
                                                kScreenHArtTextZ, alphas[i]};
    }
  }
  // The mark stands where the screen puts it: its own image sits at the origin.
  places[screen_h::kMarkImage] = {kScreenHArtMark, 0.0f, 0.0f, kScreenHArtMarkZ, 0.6f};
  places[screen_h::kMarkLoopImage] = {kScreenHArtMark, 0.0f, 0.0f, kScreenHArtMarkZ};
  places[screen_h::kMarkPageImage] = {kScreenHArtMark, 0.0f, 0.0f, kScreenHArtMarkZ, 0.5f};
  places[screen_h::kUpArrowImage] = {kScreenHArtArrowUp, kScreenHArtListX, kScreenHArtFirstRowY - 24.0f,
                                     kScreenHArtTextZ};
  places[screen_h::kDownArrowImage] = {kScreenHArtArrowDown, kScreenHArtListX,
                                       kScreenHArtFirstRowY + 4.0f * screen_h::kRowPitch + 24.0f, kScreenHArtTextZ};
  // The cursor and the flash move down from the first row by the rows the cursor stands below the window's top.
  places[screen_h::kCursorImage] = {kScreenHArtCursor, kScreenHArtListX, kScreenHArtFirstRowY, kScreenHArtCursorZ,
                                    0.6f};
  places[screen_h::kCursorLoopImage] = {kScreenHArtCursor, kScreenHArtListX, kScreenHArtFirstRowY, kScreenHArtCursorZ};
  places[screen_h::kCursorPageImage] = {kScreenHArtCursor, kScreenHArtListX, kScreenHArtFirstRowY, kScreenHArtCursorZ,
                                        0.5f};
  places[screen_h::kCursorChoiceImage] = {kScreenHArtCursorChosen, kScreenHArtListX, kScreenHArtFirstRowY,
                                          kScreenHArtCursorZ};
  // The smallest depth on the screen, which puts the flash in front of the cursor and the row.
  places[screen_h::kFlashImage] = {kScreenHArtFlash, kScreenHArtListX, kScreenHArtFirstRowY, kScreenHArtFlashZ};
  const float tab_y = 94.0f;
  // The tabs stand 150 to either side of the list's middle, level with the page heading. Each has
  // a half-strength image followed by a full one.
  places[static_cast<size_t>(screen_h::kTabImages[0])] = {kScreenHArtTabBack, 150.0f, tab_y, kScreenHArtTextZ, 0.5f};
  places[static_cast<size_t>(screen_h::kTabImages[1])] = {kScreenHArtTabBack, 150.0f, tab_y, kScreenHArtTextZ};
  places[static_cast<size_t>(screen_h::kTabImages[2])] = {kScreenHArtTabNext, 450.0f, tab_y, kScreenHArtTextZ, 0.5f};
  places[static_cast<size_t>(screen_h::kTabImages[3])] = {kScreenHArtTabNext, 450.0f, tab_y, kScreenHArtTextZ};
  for (int32_t entry = 0; entry < screen_h::kEntries; ++entry) {
    places[static_cast<size_t>(screen_h::kPictureImageBase + entry)] = {
        kScreenHArtFirstEntryPicture + entry, kScreenHArtPictureX, kScreenHArtPictureY, kScreenHArtTextZ};
    // The mark's offset is taken off here because the screen adds it to the name's x, which brings
    // the mark back to 176 whatever the offset is.
    places[static_cast<size_t>(screen_h::kNameImageBase + entry)] = {kScreenHArtFirstName + entry,
                                                                     kScreenHArtMarkX - screen_h::kMarkOffsetX,
                                                                     kScreenHArtFirstRowY, kScreenHArtNameZ};
  }
  // Set after the entries' loop, so the locked picture holds this image even if its number should
  // fall among the entries' own.
  places[screen_h::kPictureImageBase + screen_h::kUnavailablePicture] = {kScreenHArtLockedPicture, kScreenHArtPictureX,
                                                                         kScreenHArtPictureY, kScreenHArtTextZ};
  for (int32_t row = 0; row < screen_h::kRows; ++row) {
    places[static_cast<size_t>(screen_h::kLabelImageBase + row)] = {kScreenHArtFirstRowNumber + row, kScreenHArtListX,
                                                                    kScreenHArtFirstRowY, kScreenHArtRowZ};
  }
  places[screen_h::kDetailImage] = {kScreenHArtDetail, kScreenHArtPictureX, kScreenHArtDetailY, kScreenHArtTextZ};

  std::vector<SheetImagePlan> images;
  for (size_t image = 0; image < places.size(); ++image) {
    // The detail alone gets the longer length, because its clock is set to the entry's number and
    // that frame has to lie within the image. More entries than frames would call for a larger
    // length.
    const int32_t length =
        static_cast<int32_t>(image) == screen_h::kDetailImage ? kScreenHArtDetailFrames : kScreenHArtImageFrames;
    images.push_back(PlacedPicture(length, places[image], pictures));
  }
  return images;
}

}  // namespace

// The sheet takes the pictures too, since an image's corners depend on the size of the texture it
// shows. Resizing a canvas therefore changes this file as well as the package.
std::vector<uint8_t> ScreenHPictureSheet() { return PlannedSheetBytes(ScreenHArtImages(ScreenHArtPictures())); }

std::vector<uint8_t> ScreenHPicturePackage() { return TexturePackageFile(ScreenHArtPictures()); }

}  // namespace qvr1::testing
