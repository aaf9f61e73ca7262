// The HUD objects' default geometry per slot: an offset, a corner rectangle
// and a texture rectangle. Ours: slots sit in rows of ten cells of 16 x 24
// from the top-left, the timer's, clock's and fraction digits take the first
// cell of their digit grids, and the side-1 slots mirror side 0's.
#include "game/battle/hud/hud_resources.h"

namespace {

constexpr float kLayoutCellW = 16.0f;
constexpr float kLayoutCellH = 24.0f;
constexpr float kLayoutLeft = 40.0f;
constexpr float kLayoutTop = 40.0f;
constexpr float kLayoutRight = 920.0f;
constexpr int32_t kLayoutColumns = 10;

struct DigitCell {
  int32_t first, last;
  HudRect cell;
};
// The first cell of the digit grids: timer seconds, timer fractions, clock pairs.
constexpr DigitCell kLayoutDigitCells[] = {
    {54, 55, {0.0f, 128.0f, 16.0f, 152.0f}},
    {56, 57, {64.0f, 128.0f, 72.0f, 140.0f}},
    {66, 71, {0.0f, 160.0f, 12.0f, 176.0f}},
};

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
  for (const DigitCell& d : kLayoutDigitCells) {
    for (int32_t k = d.first; k <= d.last; ++k) gHudObjects->blocks_c[0][k] = d.cell;
  }
}
