// The HUD's sprite layer over a real renderer: numbers from the digit atlas
// against a numpy reference, elements moved by their player's offsets and
// drawn with their glow copies, panels, the backdrop and the draw-state cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/hud/hud_sprite.h"
#include "game/battle/state/battle_interface.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"

namespace {

using qvr1::testing::DrawnBatch;
// x0, y0, x1, y1, u0, v0, u1, v1 of one drawn rectangle.
using Rect = std::array<float, 8>;

// Draws HUD sprites through the batch fixture and checks the geometry that comes out. The tests
// place an element or a number in guest memory, pass its address to the HUD's draw call, collect
// the batches with TakeDrawnBatches and reduce their vertices to rectangles with Rects. Comparing
// extents keeps the checks independent of vertex order, while the number of batches shows which
// sprites were drawn together. The last test has no geometry and looks at the draw-state flag
// instead.
class HudSpriteTest : public qvr1::testing::BatchTest {
 protected:
  // The rectangles of a batch: its vertices in groups of `per_rect`, each as its extent.
  static std::vector<Rect> Rects(const DrawnBatch& batch, size_t count) {
    std::vector<Rect> rects;
    // A count of zero gives an empty result instead of a division by zero. The count has to match
    // what was drawn: 12 vertices read as two rectangles give six each, but read as three they
    // would mix corners of different sprites.
    const size_t per_rect = count == 0 ? 0 : batch.vertices.size() / count;
    for (size_t r = 0; r < count; ++r) {
      // Starts inside out, so the first vertex replaces every bound. If the batch has no vertices,
      // the impossible extent stays and the comparison fails.
      Rect e{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f};
      for (size_t i = r * per_rect; i < (r + 1) * per_rect; ++i) {
        const auto& v = batch.vertices[i];
        e = {std::min(e[0], v.x), std::min(e[1], v.y), std::max(e[2], v.x), std::max(e[3], v.y),
             std::min(e[4], v.u), std::min(e[5], v.v), std::max(e[6], v.u), std::max(e[7], v.v)};
      }
      rects.push_back(e);
    }
    return rects;
  }
  // Resets the element and gives it known numbers. With the position (1, 2) added, the corners
  // (10, 20) and (30, 28) become the rectangle 11, 22 to 31, 30 that the tests expect before any
  // offset.
  static void PlaceElement(HudElement& e, uint32_t hud_flags, int32_t player) {
    e = HudElement{};
    e.corner0 = Vec4{10.0f, 20.0f, 0.0f, 1.0f};
    e.corner1 = Vec4{30.0f, 28.0f, 0.0f, 1.0f};
    e.tex_coord0 = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
    e.tex_coord1 = Vec4{16.0f, 8.0f, 1.0f, 1.0f};
    e.position = Vec4{1.0f, 2.0f, 0.0f, 0.0f};
    e.colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    e.draw_flags = 0x40001120u;
    e.texture_index = -1;
    e.flags = hud_flags;
    HudElementPlayer(e) = player;
  }
};

TEST_F(HudSpriteTest, NumbersMatchTheAtlasReference) {
  std::ifstream file(QVR1_HUD_NUMBER_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_HUD_NUMBER_REFERENCE;
  rex::GuestLocal<HudNumber> number;
  std::string line;
  int32_t cases = 0;
  // The reference holds a case line followed by one line for each of its digits. The inner loop
  // has to consume exactly that many, or the next case line would be misread; the check on the
  // first word catches such a slip.
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string kind;
    int32_t value, flags, style;
    size_t digits;
    float x, y, advance, height, far_end;
    in >> kind >> value >> flags >> style >> x >> y >> advance >> height >> far_end >> digits;
    ASSERT_EQ(kind, "case");
    SCOPED_TRACE(line);
    *number = HudNumber{};
    number->value = value;
    number->flags = static_cast<uint16_t>(flags);
    number->style = static_cast<int16_t>(style);
    number->x = x;
    number->y = y;
    number->advance = advance;
    number->height = height;
    number->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    // The return value is the far end of the number, compared exactly with the reference, as are
    // the rectangles below.
    EXPECT_EQ(HudDrawNumber(number.address()), far_end);
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 1u) << "one batch for all digits";
    const std::vector<Rect> rects = Rects(drawn[0], digits);
    for (size_t d = 0; d < digits; ++d) {
      ASSERT_TRUE(std::getline(file, line));
      std::istringstream r(line);
      Rect expected;
      r >> kind;
      for (float& c : expected) r >> c;
      EXPECT_EQ(rects[d], expected) << "digit " << d;
    }
    ++cases;
  }
  // Without this, an empty reference file would pass, as the loop would not run.
  EXPECT_GT(cases, 0);
}

TEST_F(HudSpriteTest, ElementsMoveByTheirPlayersOffsets) {
  BattleIf().hud_offset_x[1] = 100.0f;
  BattleIf().hud_offset_y[1] = 50.0f;
  BattleIf().hud_offset_x[2] = -7.0f;
  struct Case {
    uint32_t hud_flags;
    int32_t player;
    float dx, dy;
  };
  // Bit 0x20 applies the x offset and bit 0x40 the y offset, each on its own; 0x10 applies
  // neither. With 0x60, player 1 moves the left edge from 11 to 111 and the top from 22 to 72.
  // Player 2 has an x offset alone, and player 0 has none.
  const Case cases[] = {{0x60, 1, 100.0f, 50.0f}, {0x20, 1, 100.0f, 0.0f}, {0x40, 1, 0.0f, 50.0f},
                        {0x10, 1, 0.0f, 0.0f},    {0x60, 2, -7.0f, 0.0f},  {0x60, 0, 0.0f, 0.0f}};
  rex::GuestLocal<HudElement> element;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hud_flags);
    PlaceElement(*element, c.hud_flags, c.player);
    HudSpriteSetupAndDraw(element.address());
    const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(Rects(drawn[0], 1)[0], (Rect{11.0f + c.dx, 22.0f + c.dy, 31.0f + c.dx, 30.0f + c.dy, 0, 0, 16, 8}));
  }
  EXPECT_EQ(element->corner0.x, 10.0f) << "the element itself is not moved";
}

TEST_F(HudSpriteTest, AGlowingElementIsDrawnThreeTimes) {
  rex::GuestLocal<HudElement> element;
  PlaceElement(*element, kHudGlow | kHudVisible, 2);
  // A known draw mode, so that the last check can tell that drawing the glow leaves it as it was.
  gDrawModeWords->word[0] = kHudPassDrawMode;
  HudSpriteSetupAndDraw(element.address());
  const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 2u) << "the sprite, then its two copies in one batch";
  EXPECT_EQ(Rects(drawn[0], 1)[0], (Rect{11, 22, 31, 30, 0, 0, 16, 8}));
  // The offsets add up: the first copy goes from y 22 to 21, and the second is two units below the
  // first, at 23, not two below the sprite.
  const std::vector<Rect> copies = Rects(drawn[1], 2);
  EXPECT_EQ(copies[0], (Rect{11, 21, 31, 29, 0, 0, 16, 8})) << "one unit up";
  EXPECT_EQ(copies[1], (Rect{11, 23, 31, 31, 0, 0, 16, 8})) << "then the glow step down";
  EXPECT_EQ(gDrawModeWords->word[0], kHudPassDrawMode);
}

TEST_F(HudSpriteTest, PanelsTakeTheSizeOfTheirTextureRectangle) {
  HudSetupFixedSprite();
  // Indices outside the panel table return a width of 0 and add no rectangle to the batch checked
  // below.
  EXPECT_EQ(HudDrawPanel(26, 0, 0.0f, 0.0f), 0.0f);
  EXPECT_EQ(HudDrawPanel(-1, 0, 0.0f, 0.0f), 0.0f);
  EXPECT_EQ(HudDrawPanel(0, kPanelOpaque, 10.0f, 20.0f), 64.0f);
  // Right alignment subtracts the width from x: 200 - 64 = 136. The texture cells are 64 by 16,
  // four to a row, so panel 23 is column 3, row 5, and starts at (192, 80).
  EXPECT_EQ(HudDrawPanel(23, kPanelRightAligned, 200.0f, 20.0f), 64.0f);
  // The panels wait in the open batch, which is how the two can share it; it has to be flushed
  // before it can be collected.
  PrimFlush();
  const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 1u) << "a row of panels shares its batch";
  const std::vector<Rect> rects = Rects(drawn[0], 2);
  EXPECT_EQ(rects[0], (Rect{10, 20, 74, 36, 0, 0, 64, 16}));
  EXPECT_EQ(rects[1], (Rect{136, 20, 200, 36, 192, 80, 256, 96})) << "right-aligned at x";
}

TEST_F(HudSpriteTest, TheBackdropCoversTheFrameEvenAfterItsSizeChanged) {
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, 0.5f};
  HudDrawBackdrop(colour.address());
  *gFrameWidth = 1280.0f;
  *gFrameHeight = 720.0f;
  HudDrawBackdrop(colour.address());
  const std::vector<DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 2u);
  // Entries 2 and 3 are the right and bottom edges. The first backdrop has the default frame size
  // and the second the new one, so the size is taken at each draw and not kept from the first.
  EXPECT_EQ(Rects(drawn[0], 1)[0][2], kFrameWidth);
  EXPECT_EQ(Rects(drawn[0], 1)[0][3], kFrameHeight);
  EXPECT_EQ(Rects(drawn[1], 1)[0][2], 1280.0f);
  EXPECT_EQ(Rects(drawn[1], 1)[0][3], 720.0f);
}

TEST_F(HudSpriteTest, TheCachedDrawStateReachesTheRenderCoreOncePerValue) {
  HudSetDrawStateCached(5);
  EXPECT_EQ(*gDrawStateFlag, 5u);
  *gDrawStateFlag = 9u;
  HudSetDrawStateCached(5);
  EXPECT_EQ(*gDrawStateFlag, 9u) << "the same value is not handed on again";
  HudSetDrawStateCached(6);
  EXPECT_EQ(*gDrawStateFlag, 6u);
}

}  // namespace
