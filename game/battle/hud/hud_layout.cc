// The HUD objects' default geometry per slot: an offset, a corner rectangle
// and a texture rectangle. Ours: each side's portrait, life gauge, name plate
// and meter along the top of the 960-wide layout (of which a 16:9 frame shows
// 80 to 880) and its skill wheel under the portrait, side 1 mirroring side 0
// about its middle, the round timer on its panel between them, and the player
// counters' icons about the places the counters give them; the other
// slots sit in rows of ten cells of 16 x 24 from the top-left over the sheet's
// first (empty) cell. The texture rectangles are the sheet's atlas regions
// (must match data).
#include <utility>

#include "game/battle/hud/hud_resources.h"

namespace {

constexpr float kLayoutCellW = 16.0f;
constexpr float kLayoutCellH = 24.0f;
constexpr float kLayoutLeft = 40.0f;
constexpr float kLayoutTop = 40.0f;
constexpr float kLayoutRight = 920.0f;
constexpr float kLayoutWidth = 960.0f;
constexpr int32_t kLayoutColumns = 10;

// A side-0 slot placed on the layout (side 1 mirrors its rectangle) with its
// texture rectangle per side.
struct PlacedSlot {
  int32_t slot;
  HudRect rect;
  HudRect texture[2];
};
constexpr PlacedSlot kPlacedSlots[] = {
    {0, {96.0f, 12.0f, 160.0f, 76.0f}, {{0.0f, 0.0f, 64.0f, 64.0f}, {0.0f, 0.0f, 64.0f, 64.0f}}},           // portrait
    {1, {96.0f, 12.0f, 160.0f, 76.0f}, {{0.0f, 0.0f, 64.0f, 64.0f}, {0.0f, 0.0f, 64.0f, 64.0f}}},           // its flash
    {2, {168.0f, 20.0f, 436.0f, 44.0f}, {{0.0f, 24.0f, 240.0f, 44.0f}, {0.0f, 44.0f, 240.0f, 64.0f}}},      // frame
    {3, {168.0f, 20.0f, 436.0f, 44.0f}, {{0.0f, 232.0f, 240.0f, 252.0f}, {0.0f, 232.0f, 240.0f, 252.0f}}},  // sheen
    {4, {172.0f, 24.0f, 432.0f, 40.0f}, {{0.0f, 80.0f, 240.0f, 96.0f}, {0.0f, 80.0f, 240.0f, 96.0f}}},      // life back
    {5, {172.0f, 24.0f, 432.0f, 40.0f}, {{0.0f, 64.0f, 240.0f, 80.0f}, {0.0f, 64.0f, 240.0f, 80.0f}}},      // life fill
    // The meter, under the name plate: its frame, fill, the full bar behind
    // the fill, the counter's digit cells, the full meter's display and wipe,
    // and the animation's three frames.
    {19, {180.0f, 78.0f, 300.0f, 92.0f}, {{0.0f, 96.0f, 120.0f, 110.0f}, {0.0f, 96.0f, 120.0f, 110.0f}}},
    {20, {182.0f, 80.0f, 298.0f, 90.0f}, {{0.0f, 112.0f, 116.0f, 122.0f}, {0.0f, 112.0f, 116.0f, 122.0f}}},
    {21, {182.0f, 80.0f, 298.0f, 90.0f}, {{0.0f, 80.0f, 116.0f, 90.0f}, {0.0f, 80.0f, 116.0f, 90.0f}}},
    {22, {304.0f, 76.0f, 316.0f, 94.0f}, {{0.0f, 104.0f, 12.0f, 122.0f}, {0.0f, 104.0f, 12.0f, 122.0f}}},
    {23, {180.0f, 78.0f, 300.0f, 92.0f}, {{0.0f, 136.0f, 120.0f, 150.0f}, {0.0f, 136.0f, 120.0f, 150.0f}}},
    {24, {182.0f, 80.0f, 298.0f, 90.0f}, {{0.0f, 112.0f, 116.0f, 122.0f}, {0.0f, 112.0f, 116.0f, 122.0f}}},
    {25, {166.0f, 78.0f, 178.0f, 92.0f}, {{216.0f, 188.0f, 228.0f, 202.0f}, {216.0f, 188.0f, 228.0f, 202.0f}}},
};

// The name plate: its name image (slot 26) and middle piece (28) start at the
// plate's place, which their offsets carry, and the status placement sizes
// them to the name image; the caps (27, 29) close its two ends.
constexpr float kPlateX = 180.0f;
constexpr float kPlateTop = 48.0f;
constexpr float kPlateHeight = 24.0f;
constexpr float kPlateCap = 8.0f;
constexpr float kPlateDefaultWidth = 160.0f;
constexpr float kPlateTexTop[2] = {24.0f, 48.0f};

// The timer's panel, its two second digits and two fraction digits, and the
// first cells of the digit grids: timer seconds, timer fractions, clock pairs.
constexpr PlacedSlot kTimerSlots[] = {
    {52, {440.0f, 12.0f, 520.0f, 72.0f}, {{160.0f, 128.0f, 240.0f, 188.0f}, {}}},
    {54, {456.0f, 18.0f, 480.0f, 50.0f}, {{0.0f, 128.0f, 24.0f, 160.0f}, {}}},
    {55, {480.0f, 18.0f, 504.0f, 50.0f}, {{0.0f, 128.0f, 24.0f, 160.0f}, {}}},
    {56, {470.0f, 52.0f, 480.0f, 66.0f}, {{100.0f, 128.0f, 110.0f, 142.0f}, {}}},
    {57, {480.0f, 52.0f, 490.0f, 66.0f}, {{100.0f, 128.0f, 110.0f, 142.0f}, {}}},
};
constexpr int32_t kClockFirst = 66;
constexpr int32_t kClockLast = 71;
constexpr HudRect kClockCell{100.0f, 160.0f, 110.0f, 174.0f};

// The skill wheel: its centre under the portrait (the icons turn round it at
// the entries' distance, 44 units once the intro has filled them), the icons'
// 32 x 32 corners about their places (their texture cells follow each skill's
// display kind), the labels' 16 x 16 corners about theirs (the status
// placement puts them 12 units up and out from their icons) with a badge per
// entry numbering it, and the highlight's ring round the picked entry's icon.
constexpr int32_t kWheelIcon = 30;
constexpr int32_t kWheelLabel = 37;
constexpr int32_t kWheelEntries = 7;
constexpr int32_t kWheelHighlight = 44;
constexpr float kWheelCentreX = 140.0f;
constexpr float kWheelCentreY = 148.0f;
constexpr HudRect kWheelIconRect{-16.0f, -16.0f, 16.0f, 16.0f};
constexpr HudRect kWheelLabelRect{-8.0f, -8.0f, 8.0f, 8.0f};
constexpr float kWheelBadgeTop = 160.0f;
constexpr float kWheelBadgeSize = 16.0f;
constexpr HudRect kWheelHighlightRect{-18.0f, -18.0f, 18.0f, 18.0f};
constexpr HudRect kWheelHighlightCell{128.0f, 136.0f, 164.0f, 172.0f};

// The player counter's two icons, 16 x 16 about the places the counter gives
// their offsets: slot 72's cell and slot 60's first form, its second form in
// the cell below (the status atlas's free cells right of the meter's frame,
// a texel under the gauges' back so that its edge does not blend in).
constexpr PlacedSlot kCounterIcons[] = {
    {60, {0.0f, 0.0f, 16.0f, 16.0f}, {{144.0f, 97.0f, 160.0f, 113.0f}, {}}},
    {72, {0.0f, 0.0f, 16.0f, 16.0f}, {{128.0f, 97.0f, 144.0f, 113.0f}, {}}},
};

// The battle menu's cursor bar: a strip of one texture row (24 units) in the
// middle of the 32-unit item row that starts at its offset; its width follows
// its image when the sheet comes.
constexpr int32_t kLayoutCursorBar = 84;
constexpr HudRect kLayoutCursorBarRect{0.0f, 4.0f, 0.0f, 28.0f};

// The command page's rows: slot 86's offset gives the header's x (the
// layout's left, where its caption stands left of the rows) and the first row's
// top; the background pieces (86 to 88) and the highlight's (89 to 91) are a
// row's left cap, middle and right cap across the page, one row pitch high,
// over the page strip's (image 23) row and highlight bands. Slot 75's offset
// (the menu frame places its slices itself) is where an empty list's image
// stands: the rows' middle.
constexpr int32_t kPageEmptyListSlot = 75;
constexpr Vec4 kPageEmptyListAt{498.0f, 272.0f, 0.0f, 1.0f};
// The counter's separator, a digit's size (16) from the place the page gives
// it each frame, over its cell of the plate atlas.
constexpr int32_t kPageSeparatorSlot = 51;
constexpr HudRect kPageSeparatorRect{0.0f, 0.0f, 16.0f, 16.0f};
constexpr HudRect kPageSeparatorCell{240.0f, 0.0f, 256.0f, 16.0f};
constexpr int32_t kPageRowPiece = 86;
constexpr int32_t kPageHighlightPiece = 89;
constexpr float kPageRowsTop = hud_constants::kHudPageRowsTop;
constexpr float kPageRowHeight = hud_constants::kHudPageRowPitch;
constexpr float kPageRowLeft = 260.0f;
constexpr float kPageRowRight = 736.0f;
constexpr float kPageRowCap = 8.0f;
constexpr float kPageRowBandTop = 16.0f;
constexpr float kPageHighlightBandTop = kPageRowBandTop + kPageRowHeight;

HudRect Mirrored(const HudRect& r) { return {kLayoutWidth - r.x1, r.y0, kLayoutWidth - r.x0, r.y1}; }

void PlaceSkillWheel() {
  for (int32_t side = 0; side < 2; ++side) {
    auto& b = gHudObjects->blocks_b[side];
    auto& c = gHudObjects->blocks_c[side];
    gHudObjects->blocks_a[side][kWheelIcon] =
        Vec4{side == 0 ? kWheelCentreX : kLayoutWidth - kWheelCentreX, kWheelCentreY, 0.0f, 1.0f};
    for (int32_t i = 0; i < kWheelEntries; ++i) {
      b[kWheelIcon + i] = kWheelIconRect;
      b[kWheelLabel + i] = kWheelLabelRect;
      const float u = kWheelBadgeSize * static_cast<float>(i);
      c[kWheelLabel + i] = HudRect{u, kWheelBadgeTop, u + kWheelBadgeSize, kWheelBadgeTop + kWheelBadgeSize};
    }
    b[kWheelHighlight] = kWheelHighlightRect;
    c[kWheelHighlight] = kWheelHighlightCell;
  }
}

void PlaceCommandRows() {
  gHudObjects->blocks_a[0][kPageEmptyListSlot] = kPageEmptyListAt;
  gHudObjects->blocks_b[0][kPageSeparatorSlot] = kPageSeparatorRect;
  gHudObjects->blocks_c[0][kPageSeparatorSlot] = kPageSeparatorCell;
  const HudRect pieces[3] = {{kPageRowLeft, 0.0f, kPageRowLeft + kPageRowCap, kPageRowHeight},
                             {kPageRowLeft + kPageRowCap, 0.0f, kPageRowRight - kPageRowCap, kPageRowHeight},
                             {kPageRowRight - kPageRowCap, 0.0f, kPageRowRight, kPageRowHeight}};
  for (const auto& [first, band] :
       {std::pair{kPageRowPiece, kPageRowBandTop}, {kPageHighlightPiece, kPageHighlightBandTop}}) {
    for (int32_t piece = 0; piece < 3; ++piece) {
      const float u = kPageRowCap * static_cast<float>(piece);
      gHudObjects->blocks_a[0][first + piece] = Vec4{0.0f, kPageRowsTop, 0.0f, 1.0f};
      gHudObjects->blocks_b[0][first + piece] = pieces[piece];
      gHudObjects->blocks_c[0][first + piece] = HudRect{u, band, u + kPageRowCap, band + kPageRowHeight};
    }
  }
}

void PlaceNamePlate() {
  for (int32_t side = 0; side < 2; ++side) {
    const float dir = side == 0 ? 1.0f : -1.0f;
    const float start = side == 0 ? kPlateX : kLayoutWidth - kPlateX;
    const float v0 = kPlateTexTop[side], v1 = v0 + kPlateHeight;
    const auto span = [&](float a, float b) {  // a rectangle from a to b units along the plate's direction
      return side == 0 ? HudRect{a, 0.0f, b, kPlateHeight} : HudRect{-b, 0.0f, -a, kPlateHeight};
    };
    auto& a = gHudObjects->blocks_a[side];
    auto& b = gHudObjects->blocks_b[side];
    auto& c = gHudObjects->blocks_c[side];
    for (const int32_t slot : {26, 27, 28}) a[slot] = Vec4{start, kPlateTop, 0.0f, 1.0f};
    a[29] = Vec4{start + dir * kPlateDefaultWidth, kPlateTop, 0.0f, 1.0f};
    b[26] = b[28] = span(0.0f, kPlateDefaultWidth);
    b[27] = span(-kPlateCap, 0.0f);
    b[29] = span(0.0f, kPlateCap);
    c[26] = HudRect{0.0f, 0.0f, kPlateDefaultWidth, kPlateHeight};
    // The caps' pictures: the plate's near end, middle and far end, each 8
    // texels wide; side 1's run right to left, as its plate does.
    const auto texels = [&](float a, float b) { return side == 0 ? HudRect{a, v0, b, v1} : HudRect{b, v0, a, v1}; };
    c[27] = texels(0.0f, kPlateCap);
    c[28] = texels(kPlateCap, 3.0f * kPlateCap);
    c[29] = texels(3.0f * kPlateCap, 4.0f * kPlateCap);
  }
}

}  // namespace

void HudLayoutFill() {
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t k = 0; k < kHudSharedSlots; ++k) {
      const float x = kLayoutLeft + kLayoutCellW * static_cast<float>(k % kLayoutColumns);
      const float y = kLayoutTop + kLayoutCellH * static_cast<float>(k / kLayoutColumns);
      const float x0 = side == 0 ? x : kLayoutRight - x - kLayoutCellW;
      gHudObjects->blocks_a[side][k] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
      gHudObjects->blocks_b[side][k] = HudRect{x0, y, x0 + kLayoutCellW, y + kLayoutCellH};
      gHudObjects->blocks_c[side][k] = HudRect{0.0f, 0.0f, kLayoutCellW, kLayoutCellH};
    }
  }
  for (const PlacedSlot& p : kPlacedSlots) {
    for (int32_t side = 0; side < 2; ++side) {
      gHudObjects->blocks_b[side][p.slot] = side == 0 ? p.rect : Mirrored(p.rect);
      gHudObjects->blocks_c[side][p.slot] = p.texture[side];
    }
  }
  PlaceNamePlate();
  PlaceSkillWheel();
  PlaceCommandRows();
  // The timer's slots keep their place in their offset and their rectangle
  // about it: the infinite image replaces slot 54's rectangle by its size alone
  // and so stands where the seconds would.
  for (const PlacedSlot& p : kTimerSlots) {
    gHudObjects->blocks_a[0][p.slot] = Vec4{p.rect.x0, p.rect.y0, 0.0f, 1.0f};
    gHudObjects->blocks_b[0][p.slot] = HudRect{0.0f, 0.0f, p.rect.x1 - p.rect.x0, p.rect.y1 - p.rect.y0};
    gHudObjects->blocks_c[0][p.slot] = p.texture[0];
  }
  for (const PlacedSlot& p : kCounterIcons) {
    gHudObjects->blocks_b[0][p.slot] = p.rect;
    gHudObjects->blocks_c[0][p.slot] = p.texture[0];
  }
  for (int32_t k = kClockFirst; k <= kClockLast; ++k) gHudObjects->blocks_c[0][k] = kClockCell;
  gHudObjects->blocks_b[0][kLayoutCursorBar] = kLayoutCursorBarRect;
}
