#include "tests/support/battle/battle_menu_pictures.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

// The labels and values: white text on a clear ground with a dark shadow, so
// the menu's tints (grey, light grey, gold under the cursor) colour them.
constexpr int kMenuLabelWidth = 192;
constexpr int kMenuValueWidth = 160;
constexpr int kMenuRowHeight = 32;
constexpr int kMenuTextHeight = 17;
constexpr Rgba kMenuShadow{0, 0, 0, 200};

// The cursor bar: a row of 24 texels per look, as wide as the labels: side
// 0's red, side 1's blue, the pause menu's gold, the single battles' green;
// under them the confirmation's heading, its question on a dark band.
constexpr int kMenuCursorRowHeight = 24;
constexpr Rgba kMenuCursorColours[4] = {
    {215, 55, 45, 255}, {45, 85, 215, 255}, {230, 170, 40, 255}, {40, 170, 90, 255}};
constexpr int kMenuCursorRows = static_cast<int>(std::size(kMenuCursorColours)) + 1;

constexpr int kMenuCursorImage = 22;
// The command page's strip (the HUD layout's texels): along its top the
// scroll arrows (u 16 to 200) and the thumb (200 to 216), 16 texels high;
// under them a row's band and the highlight's band, 80 texels high, each
// 24 wide for the row's left cap, middle and right cap (8 each).
constexpr int kMenuPageStripImage = 23;
constexpr int kMenuPageStripWidth = 256;
constexpr int kMenuPageBarHeight = 16;
constexpr int kMenuPageBandHeight = 80;
constexpr int kMenuPageBandWidth = 24;
// The row's contents fill 64 of its 80 units from its 8th on.
constexpr int kMenuPageBandInset = 8;
constexpr int kMenuPageBandFill = 64;
constexpr int kMenuFirstLabelImage = 30;
constexpr int kMenuFirstValueImage = 50;
constexpr int kMenuYesImage = 69;
constexpr int kMenuNoImage = 70;
constexpr int kMenuNoticeImage = 71;  // and 72, one a player
constexpr int kMenuPlayers = 2;

// The labels of images 30 to 46: continue, the command list, the inert item,
// quit, restart, retry, end, end and quit that close at once, next, leave, and
// the training options' names; the last option chooses the HUD's overlays.
constexpr std::string_view kMenuLabels[] = {
    "CONTINUE",  "COMMAND LIST", "INFORMATION", "QUIT",        "RESTART", "RETRY",
    "END",       "END BATTLE",   "QUIT BATTLE", "NEXT BATTLE", "LEAVE",   "DUMMY ACTION",
    "COM LEVEL", "GUARD",        "RECOVERY",    "COUNTER HIT", "DISPLAY",
};
// The option values of images 50 to 64: the dummy's action (4), the level (3),
// the guard (3), off and on for the two switches, and the overlays' first three:
// none, the statistics panel, the command inputs; their fourth, both (as the battle
// starts), is image 67, past the statistics sheet and the command mark.
constexpr std::string_view kMenuValues[] = {
    "STAND", "CROUCH", "JUMP", "COM", "EASY", "NORMAL", "HARD",   "NONE",
    "ALL",   "RANDOM", "OFF",  "ON",  "NONE", "STATS",  "INPUTS",
};
constexpr int kMenuBothOverlaysImage = 67;

// The message window's question (424 x 70) and the two answers (40 x 46, a
// row of 23 each): answer 0 (yes) above answer 1 (no); the window shades the
// row of the answer not chosen. The window's box lets the screen behind it
// show through by half, so the question stands on an opaque plate of its own.
constexpr int kMenuQuestionWidth = 424;
constexpr int kMenuQuestionHeight = 70;
constexpr uint8_t kMenuQuestionPlateAlpha = 255;
constexpr int kMenuAnswersWidth = 40;
constexpr int kMenuAnswersRow = 23;
constexpr int kMenuAnswersTextHeight = 11;
constexpr size_t kMenuCommonImages = 4;
constexpr size_t kMenuAgainQuestionImage = 0;
constexpr size_t kMenuResetQuestionImage = 1;
constexpr size_t kMenuAnswersImage = 3;

Canvas MenuLetters(int width, int height, std::string_view text, int text_height) {
  Canvas canvas(width, height);
  return canvas.Text(text, width / 2.0f, height / 2.0f, text_height, kArtWhite);
}

PackageTexture MenuShadowedText(int width, int height, std::string_view text, int text_height) {
  Canvas canvas(width, height);
  const float x = static_cast<float>(width) / 2.0f;
  const float y = static_cast<float>(height) / 2.0f;
  canvas.Text(text, x + 1.5f, y + 1.5f, text_height, kMenuShadow).Text(text, x, y, text_height, kArtWhite);
  return PictureTexture(canvas);
}

PackageTexture MenuCursorBar() {
  Canvas bar(kMenuLabelWidth, kMenuCursorRowHeight * kMenuCursorRows);
  for (int row = 0; row < static_cast<int>(std::size(kMenuCursorColours)); ++row) {
    const Rgba c = kMenuCursorColours[row];
    const int top = row * kMenuCursorRowHeight;
    bar.Gradient(0, top, kMenuLabelWidth, kMenuCursorRowHeight, Rgba{c.r, c.g, c.b, 230}, Rgba{c.r, c.g, c.b, 120})
        .Frame(0, top, kMenuLabelWidth, kMenuCursorRowHeight, 1, Rgba{255, 240, 200, 255});
  }
  const int heading = (kMenuCursorRows - 1) * kMenuCursorRowHeight;
  bar.Gradient(0, heading, kMenuLabelWidth, kMenuCursorRowHeight, Rgba{20, 24, 40, 235}, Rgba{10, 12, 24, 235})
      .Gradient(0, heading + kMenuCursorRowHeight - 2, kMenuLabelWidth, 2, kArtGold, kArtGold)
      .Text("ARE YOU SURE?", kMenuLabelWidth / 2.0f, heading + kMenuCursorRowHeight / 2.0f - 1.0f, 14, kArtGold);
  return PictureTexture(bar);
}

// The notice that a player's controller is missing.
PackageTexture MenuNotice(int player) {
  Canvas notice(320, 64);
  notice.Text("CONTROLLER " + std::to_string(player + 1) + " IS DISCONNECTED", 160.0f, 20.0f, 15, kArtWhite)
      .Text("CONNECT IT AGAIN TO GO ON", 160.0f, 44.0f, 13, Rgba{200, 210, 230, 255});
  return PictureTexture(notice);
}

// The question's two lines, drawn over `canvas` (the question's size).
Canvas& MenuQuestionLines(Canvas& canvas, std::string_view question, std::string_view consequence) {
  return canvas.Text(question, kMenuQuestionWidth / 2.0f, 24.0f, 22, kArtWhite)
      .Text(consequence, kMenuQuestionWidth / 2.0f, 52.0f, 14, Rgba{200, 210, 230, 255});
}

PackageTexture MenuQuestion(std::string_view question, std::string_view consequence) {
  Canvas canvas = WindowPlate(kMenuQuestionWidth, kMenuQuestionHeight, kMenuQuestionPlateAlpha);
  return PictureTexture(MenuQuestionLines(canvas, question, consequence));
}

// A band of the page strip from `top`: a panel under the row's contents with
// an edge of `edge` on the caps' outer sides.
void MenuPageBand(Canvas& strip, int top, Rgba upper, Rgba lower, Rgba edge) {
  const int y = top + kMenuPageBandInset;
  strip.Gradient(0, y, kMenuPageBandWidth, kMenuPageBandFill, upper, lower)
      .Gradient(0, y, kMenuPageBandWidth, 1, edge, edge)
      .Gradient(0, y + kMenuPageBandFill - 1, kMenuPageBandWidth, 1, edge, edge)
      .Gradient(0, y, 2, kMenuPageBandFill, edge, edge)
      .Gradient(kMenuPageBandWidth - 2, y, 2, kMenuPageBandFill, edge, edge);
}

PackageTexture MenuPageStrip() {
  Canvas strip(kMenuPageStripWidth, kMenuPageBarHeight + 2 * kMenuPageBandHeight);
  strip.Gradient(16, 0, 184, kMenuPageBarHeight, kArtGold, Rgba{200, 140, 40, 255})
      .Gradient(200, 0, 16, kMenuPageBarHeight, kArtWhite, Rgba{200, 200, 210, 255});
  MenuPageBand(strip, kMenuPageBarHeight, Rgba{30, 40, 80, 170}, Rgba{15, 20, 45, 170}, Rgba{120, 130, 170, 255});
  MenuPageBand(strip, kMenuPageBarHeight + kMenuPageBandHeight, Rgba{250, 200, 70, 90}, Rgba{250, 200, 70, 40},
               kArtGold);
  return PictureTexture(strip);
}

}  // namespace

void PutBattleMenuPictures(std::vector<PackageTexture>& sheet) {
  sheet.at(kMenuCursorImage) = MenuCursorBar();
  sheet.at(kMenuPageStripImage) = MenuPageStrip();
  for (size_t i = 0; i < std::size(kMenuLabels); ++i)
    sheet.at(kMenuFirstLabelImage + i) =
        MenuShadowedText(kMenuLabelWidth, kMenuRowHeight, kMenuLabels[i], kMenuTextHeight);
  for (size_t i = 0; i < std::size(kMenuValues); ++i)
    sheet.at(kMenuFirstValueImage + i) =
        MenuShadowedText(kMenuValueWidth, kMenuRowHeight, kMenuValues[i], kMenuTextHeight);
  sheet.at(kMenuBothOverlaysImage) = MenuShadowedText(kMenuValueWidth, kMenuRowHeight, "BOTH", kMenuTextHeight);
  sheet.at(kMenuYesImage) = MenuShadowedText(kMenuLabelWidth, kMenuRowHeight, "YES", kMenuTextHeight);
  sheet.at(kMenuNoImage) = MenuShadowedText(kMenuLabelWidth, kMenuRowHeight, "NO", kMenuTextHeight);
  for (int player = 0; player < kMenuPlayers; ++player) sheet.at(kMenuNoticeImage + player) = MenuNotice(player);
}

Canvas BattleMenuValueLetters(std::string_view text) {
  return MenuLetters(kMenuValueWidth, kMenuRowHeight, text, kMenuTextHeight);
}

Canvas BattleMenuAgainQuestionLetters() {
  Canvas canvas(kMenuQuestionWidth, kMenuQuestionHeight);
  return MenuQuestionLines(canvas, kBattleMenuAgainQuestion, kBattleMenuAgainConsequence);
}

std::vector<PackageTexture> BattleMenuCommonPictures() {
  std::vector<PackageTexture> images(kMenuCommonImages, PictureTexture(Canvas(1, 1)));
  images[kMenuAgainQuestionImage] = MenuQuestion(kBattleMenuAgainQuestion, kBattleMenuAgainConsequence);
  images[kMenuResetQuestionImage] = MenuQuestion("RESET TO THE DEFAULTS?", "THE DEFAULT VALUES COME BACK");
  images[kMenuAnswersImage] =
      PictureTexture(AnswerRows(kMenuAnswersWidth, kMenuAnswersRow, "YES", "NO", kMenuAnswersTextHeight));
  return images;
}

}  // namespace qvr1::testing
