#include "tests/support/battle/battle_hud_pictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>

#include "game/battle/hud/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"

namespace qvr1::testing {
namespace {

constexpr int kHudAtlasSize = 256;
constexpr int kGaugeWidth = 240;
// The sides' colours: side 0's (and even characters') red, side 1's (odd characters') blue.
constexpr Rgba kSideColour[2] = {{215, 55, 45, 255}, {45, 85, 215, 255}};

Rgba HudDarker(Rgba c, float f) {
  const auto scale = [f](uint8_t v) { return static_cast<uint8_t>(static_cast<float>(v) * f); };
  return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

// A square image of `size` whose alpha at distance d from the centre (0 to 1 at the edge) is `alpha(d)`.
TextureImage RadialImage(int16_t size, float (*alpha)(float)) {
  TextureImage image{size, size, {}};
  const float half = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
      const auto a = static_cast<uint32_t>(std::clamp(alpha(d), 0.0f, 1.0f) * 255.0f + 0.5f);
      image.pixels.push_back(a << 24 | 0x00FFFFFFu);
    }
  }
  return image;
}

// The statistics sheet's cells: white glyphs on a dark plate that fills the
// cell, so the rows' tints colour the glyphs, the cells of a row join into
// one plate and the rows read over the bright floor.
constexpr Rgba kStatsPlateTop{20, 20, 40, 200};
constexpr Rgba kStatsPlateBottom{10, 10, 25, 200};
constexpr int kStatsLabelHeight = 9;
constexpr int kStatsDigitHeight = 11;
constexpr int kStatsRows = 6;
// The six rows' labels: the best combo, the last combo's hits and damage, the
// best damage, and the attack and defence rates (shown in percent).
constexpr std::string_view kStatsLabels[kStatsRows] = {"MAX COMBO",  "HITS",   "DAMAGE",
                                                       "MAX DAMAGE", "ATTACK", "DEFENSE"};

void StatsPlate(Canvas& canvas, int x, int y, int width, int height) {
  canvas.Gradient(x, y, width, height, kStatsPlateTop, kStatsPlateBottom);
}

// An arrow in the 14 x 14 cell at (x, y), pointing up or down, drawn as rows
// (a head five rows deep over a stem of five) whose top is `top` rows into the cell.
void StatsArrow(Canvas& canvas, int x, int y, bool up, int top) {
  constexpr int kHead = 5, kStem = 5, kStemWidth = 4, kCell = 14;
  for (int r = 0; r < kHead + kStem; ++r) {
    const int from_tip = up ? r : kHead + kStem - 1 - r;
    const int width = from_tip < kHead ? 2 * from_tip + 2 : kStemWidth;
    canvas.Gradient(x + (kCell - width) / 2, y + top + r, width, 1, kArtWhite, kArtWhite);
  }
}

// The input panels' labels. An input's direction (the icon table's row: none,
// forward, back) shows as an arrow, forward pointing right and back left as
// command lists write them, before its buttons (the table's column), numbered
// 1 to 4 for command buttons 1, 2, 4 and 8 as the controller page's action
// icons number them and joined by "+"; a column of button 8 holds it with any
// others.
constexpr auto kInputKinds = static_cast<int32_t>(std::size(hud_constants::kHudInputIcons));
constexpr auto kInputColumns = static_cast<int32_t>(std::size(hud_constants::kHudInputIcons[0]));
constexpr std::string_view kInputButtons[kInputColumns] = {"", "1", "2", "3", "4", "1+2", "1+3", "2+3", "1+2+3"};
constexpr int kInputArrowLength = 10, kInputArrowGap = 2;

struct PanelBox {
  int x, y, w, h;
};

PanelBox PanelBoxOf(int32_t panel) {
  const hud_constants::PanelRect& r = hud_constants::kHudPanels[panel];
  return {static_cast<int>(r.u_left), static_cast<int>(r.v_top), static_cast<int>(r.u_right - r.u_left),
          static_cast<int>(r.v_bottom - r.v_top)};
}

// Calls `draw(panel, kind, column)` for each input of the icon table that has a panel.
template <typename Draw>
void ForEachInputPanel(Draw draw) {
  for (int32_t kind = 0; kind < kInputKinds; ++kind) {
    for (int32_t column = 0; column < kInputColumns; ++column) {
      if (const int32_t panel = hud_constants::kHudInputIcons[kind][column]; panel >= 0) draw(panel, kind, column);
    }
  }
}

// A direction's arrow from column x, centred on row y: a head whose columns
// narrow by two rows each to its point, after a stem three rows high.
void InputArrow(Canvas& canvas, int x, int y, bool forward) {
  constexpr int kHead = 5, kStem = 3;
  for (int c = 0; c < kInputArrowLength; ++c) {
    const int from_point = forward ? kInputArrowLength - 1 - c : c;
    const int height = from_point < kHead ? 2 * from_point + 1 : kStem;
    canvas.Gradient(x + c, y - height / 2, 1, height, kArtWhite, kArtWhite);
  }
}

// The label of the input of `kind` and `column`, centred in the box: the arrow
// and the buttons' numbers side by side, a button alone at the box's centre.
void InputLabel(Canvas& canvas, const PanelBox& box, int32_t kind, int32_t column) {
  const std::string_view buttons = kInputButtons[column];
  const int text_height = box.h - 6;
  const int arrow = kind == 0 ? 0 : kInputArrowLength + (buttons.empty() ? 0 : kInputArrowGap);
  const float centre_x = static_cast<float>(box.x) + static_cast<float>(box.w) / 2.0f;
  const float centre_y = static_cast<float>(box.y) + static_cast<float>(box.h) / 2.0f;
  const float text_centre = centre_x + static_cast<float>(arrow) / 2.0f;
  if (kind != 0) {
    const float left =
        text_centre - static_cast<float>(TextWidth(buttons, text_height)) / 2.0f - static_cast<float>(arrow);
    InputArrow(canvas, static_cast<int>(std::lround(left)), box.y + box.h / 2, kind == 1);
  }
  if (!buttons.empty()) canvas.Text(buttons, text_centre, centre_y, text_height, kArtWhite);
}

}  // namespace

PackageTexture HudStatsAtlas() {
  namespace k = hud_constants;
  const auto cell = static_cast<int>(k::kHudStatsRow);
  const float half = k::kHudStatsRow / 2.0f;
  Canvas atlas(kHudAtlasSize, kHudAtlasSize);
  // The digits 0 to 9 along the top row, then the percent sign in the symbol cell.
  for (int d = 0; d < 10; ++d) {
    StatsPlate(atlas, cell * d, 0, cell, cell);
    atlas.Text(std::string(1, static_cast<char>('0' + d)), static_cast<float>(cell * d) + half, half, kStatsDigitHeight,
               kArtWhite);
  }
  const auto symbol = static_cast<int>(k::kHudStatsSymbol[0]);
  StatsPlate(atlas, symbol, 0, cell, cell);
  atlas.Text("%", static_cast<float>(symbol) + half, half, kStatsLabelHeight, kArtWhite);
  // The labels, one a row under the digits, from the cell's left edge.
  const auto label_width = static_cast<int>(k::kHudStatsLabel);
  for (int i = 0; i < kStatsRows; ++i) {
    const std::string_view label = kStatsLabels[i];
    StatsPlate(atlas, 0, cell * (i + 1), label_width, cell);
    const float left = 3.0f + static_cast<float>(TextWidth(label, kStatsLabelHeight)) / 2.0f;
    atlas.Text(label, left, static_cast<float>(cell * (i + 1)) + half, kStatsLabelHeight, kArtWhite);
  }
  // The rising and the falling arrow, three frames each: the arrow moves a row
  // a frame along its direction.
  for (int dir = 0; dir < 2; ++dir) {
    const bool up = dir == 0;
    const auto u = static_cast<int>(k::kHudArrowUVs[dir][0]), v = static_cast<int>(k::kHudArrowUVs[dir][1]);
    StatsPlate(atlas, u, v, 3 * cell, cell);
    for (int frame = 0; frame < 3; ++frame) StatsArrow(atlas, u + cell * frame, v, up, up ? 3 - frame : 1 + frame);
  }
  return PictureTexture(atlas);
}

PackageTexture HudCommandMark() {
  Canvas mark(32, 16);
  mark.Gradient(0, 0, 32, 16, kArtGold, Rgba{200, 140, 30, 255})
      .Frame(0, 0, 32, 16, 1, kArtWhite)
      .Text("OK", 16.0f, 8.0f, 10, Rgba{60, 30, 0, 255});
  return PictureTexture(mark);
}

PackageTexture HudStatusAtlas() {
  Canvas atlas(kHudAtlasSize, kHudAtlasSize);
  // The gauges' frames (rows 24 and 44), fill (64), back (80) and sheen (232).
  for (int side = 0; side < 2; ++side) {
    const int top = 24 + 20 * side;
    atlas.Gradient(0, top, kGaugeWidth, 20, HudDarker(kSideColour[side], 0.5f), HudDarker(kSideColour[side], 0.25f))
        .Frame(0, top, kGaugeWidth, 20, 3, kSideColour[side])
        .Frame(0, top, kGaugeWidth, 20, 1, kArtGold);
  }
  atlas.Gradient(0, 64, kGaugeWidth, 16, kArtWhite, Rgba{190, 190, 190, 255})
      .Gradient(0, 80, kGaugeWidth, 16, Rgba{80, 80, 80, 255}, Rgba{40, 40, 40, 255})
      .Gradient(0, 232, kGaugeWidth, 8, Rgba{255, 255, 255, 110}, Rgba{255, 255, 255, 0});
  // The timer's seconds digits (24 x 32, four a row from (0, 128)), its fraction
  // digits (10 x 14 from (100, 128)), the clock's (10 x 14, five a row from (100, 160)).
  for (int d = 0; d < 10; ++d) {
    const std::string digit(1, static_cast<char>('0' + d));
    atlas.Text(digit, 24.0f * static_cast<float>(d % 4) + 12.0f, 128.0f + 32.0f * static_cast<float>(d / 4) + 16.0f, 26,
               kArtWhite);
    atlas.Text(digit, 100.0f + 10.0f * static_cast<float>(d) + 5.0f, 135.0f, 11, kArtWhite);
    atlas.Text(digit, 100.0f + 10.0f * static_cast<float>(d % 5) + 5.0f,
               160.0f + 14.0f * static_cast<float>(d / 5) + 7.0f, 11, kArtWhite);
  }
  // The meter's frame (120 x 14 at (0, 96)), its fill (116 x 10 at (0, 112))
  // and its animation's three frames (12 x 14 from (216, 188), one under the other).
  atlas.Gradient(0, 96, 120, 14, Rgba{20, 20, 40, 200}, Rgba{10, 10, 20, 200})
      .Frame(0, 96, 120, 14, 1, kArtGold)
      .Gradient(0, 112, 116, 10, kArtWhite, Rgba{170, 170, 170, 255});
  for (int frame = 0; frame < 3; ++frame) {
    atlas.Disc(222.0f, 195.0f + 14.0f * static_cast<float>(frame), 2.0f + 1.5f * static_cast<float>(frame), kArtGold);
  }
  // The unlimited timer's sign, a figure of eight lying down traced in dots, in
  // the infinite image's rectangle.
  namespace k = hud_constants;
  const float sign_x = (k::kHudInfiniteUV[0] + k::kHudInfiniteUV[2]) / 2.0f;
  const float sign_y = (k::kHudInfiniteUV[1] + k::kHudInfiniteUV[3]) / 2.0f;
  const float reach = (k::kHudInfiniteUV[2] - k::kHudInfiniteUV[0]) / 2.0f - 4.0f;
  constexpr int kSignDots = 96;
  for (int i = 0; i < kSignDots; ++i) {
    const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSignDots;
    const float d = 1.0f + std::sin(t) * std::sin(t);
    atlas.Disc(sign_x + reach * std::cos(t) / d, sign_y + reach * std::sin(t) * std::cos(t) / d, 2.5f, kArtWhite);
  }
  // The player counter's icons (16 x 16): a times sign at (128, 97), and one
  // round won at (144, 97) over two at (144, 113), the second form for counts of two or more.
  atlas.Text("x", 136.0f, 104.0f, 10, kArtWhite)
      .Disc(152.0f, 105.0f, 5.5f, kArtGold)
      .Disc(148.0f, 121.0f, 3.5f, kArtGold)
      .Disc(156.0f, 121.0f, 3.5f, kArtGold);
  // The timer's panel (80 x 60 at (160, 128)).
  atlas.Gradient(160, 128, 80, 60, Rgba{30, 30, 60, 220}, Rgba{10, 10, 25, 220}).Frame(160, 128, 80, 60, 2, kArtGold);
  return PictureTexture(atlas);
}

PackageTexture HudDigitAtlas(int32_t image) {
  namespace k = hud_constants;
  constexpr int kDigitsPerRow = 5;
  Canvas atlas(kHudAtlasSize, kHudAtlasSize / 2);
  for (const k::DigitStyle& style : k::kHudDigitStyles) {
    if (style.sprite_id != image) continue;
    for (int d = 0; d < 10; ++d) {
      const float u = style.origin_u + style.cell_u * static_cast<float>(d % kDigitsPerRow);
      const float v = style.origin_v + style.cell_v * static_cast<float>(d / kDigitsPerRow);
      atlas.Text(std::string(1, static_cast<char>('0' + d)), u + style.cell_u / 2.0f, v + style.cell_v / 2.0f,
                 static_cast<int>(style.cell_v * 0.8f), kArtWhite);
    }
  }
  return PictureTexture(atlas);
}

// The header caption's plate: the atlas's right half, 48 high from 40.
constexpr int kHeaderPlateLeft = kHudAtlasSize / 2;
constexpr int kHeaderPlateTop = 40;
constexpr int kHeaderPlateWidth = kHudAtlasSize / 2;
constexpr int kHeaderPlateHeight = 48;
constexpr int kHeaderTextHeight = 16;

PackageTexture HudHeaderCaption(std::string_view caption) {
  Canvas atlas(kHudAtlasSize, kHudAtlasSize / 2);
  atlas
      .Gradient(kHeaderPlateLeft, kHeaderPlateTop, kHeaderPlateWidth, kHeaderPlateHeight, Rgba{40, 50, 100, 230},
                Rgba{15, 20, 45, 230})
      .Frame(kHeaderPlateLeft, kHeaderPlateTop, kHeaderPlateWidth, kHeaderPlateHeight, 2, kArtGold)
      .Text(caption, static_cast<float>(kHeaderPlateLeft) + kHeaderPlateWidth / 2.0f,
            static_cast<float>(kHeaderPlateTop) + kHeaderPlateHeight / 2.0f, kHeaderTextHeight, kArtWhite);
  return PictureTexture(atlas);
}

Canvas HudHeaderLetters(std::string_view caption) {
  Canvas plate(kHeaderPlateWidth, kHeaderPlateHeight);
  return plate.Text(caption, kHeaderPlateWidth / 2.0f, kHeaderPlateHeight / 2.0f, kHeaderTextHeight, kArtWhite);
}

PackageTexture HudCodePanelAtlas() {
  Canvas atlas(kHudAtlasSize, kHudAtlasSize / 2);
  ForEachInputPanel([&](int32_t panel, int32_t kind, int32_t column) {
    const PanelBox box = PanelBoxOf(panel);
    atlas.Gradient(box.x + 1, box.y + 1, box.w - 2, box.h - 2, Rgba{70, 70, 90, 255}, Rgba{30, 30, 45, 255})
        .Frame(box.x + 1, box.y + 1, box.w - 2, box.h - 2, 1, kArtGold);
    InputLabel(atlas, box, kind, column);
  });
  return PictureTexture(atlas);
}

Canvas HudInputPanelLetters(int32_t panel) {
  const PanelBox box = PanelBoxOf(panel);
  Canvas letters(box.w, box.h);
  ForEachInputPanel([&](int32_t input_panel, int32_t kind, int32_t column) {
    if (input_panel == panel) InputLabel(letters, {0, 0, box.w, box.h}, kind, column);
  });
  return letters;
}

PackageTexture StatusCommonCaption(std::string_view caption) {
  Canvas line(160, 24);
  line.Text(caption, 80.0f, 12.0f, 13, Rgba{220, 220, 235, 255});
  return PictureTexture(line);
}

PackageTexture HudPlateAtlas() {
  Canvas atlas(kHudAtlasSize, kHudAtlasSize);
  // Each side's plate (32 x 24 at rows 24 and 48): near cap, middle, far cap of 8 texels each.
  for (int side = 0; side < 2; ++side) {
    const int top = 24 + 24 * side;
    atlas.Gradient(0, top, 32, 24, HudDarker(kSideColour[side], 0.9f), HudDarker(kSideColour[side], 0.45f))
        .Gradient(0, top, 32, 2, kArtGold, kArtGold)
        .Gradient(0, top + 22, 32, 2, kArtGold, kArtGold)
        .Gradient(0, top, 2, 24, kArtGold, kArtGold)
        .Gradient(30, top, 2, 24, kArtGold, kArtGold);
  }
  // The meter's full bar behind its fill (116 x 10 at (0, 80)), its counter's
  // digits 0 to 7 (12 x 18 from (0, 104)) and the full meter's display (120 x 14 at (0, 136)).
  atlas.Gradient(0, 80, 116, 10, kArtWhite, Rgba{200, 200, 200, 255});
  for (int d = 0; d < 8; ++d) {
    atlas.Text(std::string(1, static_cast<char>('0' + d)), 12.0f * static_cast<float>(d) + 6.0f, 113.0f, 15, kArtGold);
  }
  atlas.Gradient(0, 136, 120, 14, kArtGold, Rgba{200, 140, 30, 255}).Frame(0, 136, 120, 14, 1, kArtWhite);
  // The skill wheel's icons (32 x 32 from (0, 192): side 0's display kinds 0
  // to 2, then side 1's), a tile in the side's colour with one pip a kind; the
  // entries' badges (16 x 16 from (0, 160), numbered 1 to 7); and the picked
  // entry's ring (36 x 36 at (128, 136)).
  for (int side = 0; side < 2; ++side) {
    for (int kind = 0; kind < 3; ++kind) {
      const int x = 32 * (3 * side + kind);
      atlas.Gradient(x, 192, 32, 32, kSideColour[side], HudDarker(kSideColour[side], 0.45f))
          .Frame(x, 192, 32, 32, 2, kArtGold);
      for (int pip = 0; pip <= kind; ++pip) {
        atlas.Disc(static_cast<float>(x) + 16.0f + 5.0f * static_cast<float>(2 * pip - kind), 208.0f, 3.5f, kArtWhite);
      }
    }
  }
  for (int entry = 0; entry < 7; ++entry) {
    const float x = 16.0f * static_cast<float>(entry) + 8.0f;
    atlas.Disc(x, 168.0f, 7.5f, kArtGold)
        .Text(std::string(1, static_cast<char>('1' + entry)), x, 168.0f, 11, Rgba{30, 20, 10, 255});
  }
  atlas.Frame(128, 136, 36, 36, 3, kArtWhite);
  // The command page's counter separator (16 x 16 at (240, 0)), a slash between its two numbers.
  atlas.Text("/", 248.0f, 8.0f, 14, kArtWhite);
  return PictureTexture(atlas);
}

Canvas CharacterNameLetters(int32_t character) {
  Canvas plate(160, 24);
  return plate.Text("FIGHTER " + std::to_string(character), 80.0f, 12.0f, 15, kArtWhite);
}

PackageTexture CharacterNamePlate(int32_t character) { return PictureTexture(CharacterNameLetters(character)); }

PackageTexture CharacterPortrait(int32_t character) {
  const Rgba scheme = kSideColour[character % 2];
  Canvas portrait(64, 64, Rgba{20, 20, 35, 255});
  portrait.Gradient(0, 0, 64, 64, Rgba{60, 60, 90, 255}, Rgba{15, 15, 30, 255})
      .Disc(32.0f, 70.0f, 30.0f, scheme)  // the shoulders
      .Disc(32.0f, 26.0f, 14.0f, Rgba{235, 190, 150, 255})
      .Frame(0, 0, 64, 64, 2, kArtGold);
  return PictureTexture(portrait);
}

Canvas SkillNameLetters(int32_t skill) {
  Canvas name(160, 24);
  return name.Text("SKILL " + std::to_string(skill), 80.0f, 12.0f, 15, kArtWhite);
}

PackageTexture StatusSkillName(int32_t skill) { return PictureTexture(SkillNameLetters(skill)); }

PackageTexture StatusSkillNote(std::string_view note) {
  Canvas line(240, 20);
  line.Text(note, 120.0f, 10.0f, 12, Rgba{190, 190, 200, 255});
  return PictureTexture(line);
}

PackageTexture DemoBattleBanner() {
  Canvas banner(320, 48);
  banner.Gradient(0, 0, 320, 48, Rgba{20, 20, 45, 220}, Rgba{5, 5, 20, 220})
      .Frame(0, 0, 320, 48, 2, kArtGold)
      .Text("DEMONSTRATION", 160.0f, 24.0f, 26, kArtGold);
  return PictureTexture(banner);
}

PackageTexture DemoBattlePrompt() {
  Canvas prompt(256, 32);
  prompt.Gradient(0, 0, 256, 32, Rgba{20, 20, 45, 200}, Rgba{5, 5, 20, 200})
      .Frame(0, 0, 256, 32, 1, kArtGold)
      .Text("PRESS START", 128.0f, 16.0f, 20, kArtWhite);
  return PictureTexture(prompt);
}

TextureImage SoftGlow() {
  return RadialImage(32, [](float d) { return (1.0f - d) * (1.0f - d); });
}

TextureImage BurstRing() {
  return RadialImage(64, [](float d) { return 1.0f - std::fabs(d - 0.75f) / 0.2f; });
}

}  // namespace qvr1::testing
