// The panel's slot states: an item task's two tracks in each play mode (the
// longer track ending a play-once sprite and switching in the queued one),
// the sprite draws in colour A or B, the flat image quad by its flags, and the
// marker column of the page's lines.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "tests/game/frontend/widget_fixture.h"
#include "tests/game/ui/test_sheets.h"

namespace {

// These tests make single slots by hand and open no panel, so the draw list holds just what the
// slot under test queued.
class PanelItemStatesTest : public qvr1::testing::WidgetTest {
 protected:
  // Both entries of gPanelSheets get sheet(), so a sprite number names the same test entry
  // whichever of the two a draw looks in.
  void SetUp() override {
    WidgetTest::SetUp();
    (*gPanelSheets)[0] = sheet();
    (*gPanelSheets)[1] = sheet();
  }
  // An element over sprite `sprite` and an item task animating it.
  uint32_t Item(int32_t sprite, int32_t mode, int16_t queued) {
    const uint32_t element = Element<&PanelSpriteStateDrawA>(0x9211, 0, sprite);
    // The caller gets the item task alone; the element is reached through Anim(item).target and
    // has to be killed separately.
    const uint32_t item = Task<&PanelItemStateAnimate>(0x9101);
    SpriteAnimWorkSet(item, element, mode, 0, static_cast<uint16_t>(queued));
    return item;
  }
};

TEST_F(PanelItemStatesTest, TracksLoopHoldOrSwitchWhenTheLongerTrackEnds) {
  struct Case {
    const char* what;
    int32_t mode, length_a, length_b;
    // The two clocks as read after each frame. The size of a sets how many frames run, so b needs
    // as many values.
    std::vector<float> a, b;
    int32_t final_mode;
    int32_t final_sprite;
  };
  // A clock stops short of its length: length 4 shows 1, 2, 3, then 1 again in mode 1 or 3 held in
  // mode 0. In mode -1 the shorter track holds until the longer one ends; then the queued sprite 5
  // comes in and the mode becomes 1. With lengths 10 and 4 that is frame 10: clock_a reads 0,
  // while clock_b already reads 1 on the new sprite. With 3 and 5 the second track ends it, and
  // both read 0.
  const Case cases[] = {
      {"a loop comes back to 1", 1, 4, 3, {1, 2, 3, 1, 2}, {1, 2, 1, 2, 1}, 1, 1},
      {"a loop of length 1 never wraps", 1, 1, 3, {1, 2, 3, 4, 5}, {1, 2, 1, 2, 1}, 1, 1},
      {"a play once holds and never switches", 0, 3, 4, {1, 2, 2, 2, 2}, {1, 2, 3, 3, 3}, 0, 1},
      {"the longer first track switches, the second goes on in that frame",
       -1,
       10,
       4,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1},
       {1, 2, 3, 3, 3, 3, 3, 3, 3, 1, 2},
       1,
       5},
      {"equal lengths: the first track decides", -1, 3, 3, {1, 2, 0, 1}, {1, 2, 1, 2}, 1, 5},
      {"the longer second track switches", -1, 3, 5, {1, 2, 2, 2, 0}, {1, 2, 3, 4, 0}, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lengths(1, c.length_a, c.length_b);
    const uint32_t item = Item(1, c.mode, 5);
    const uint32_t element = Anim(item).target;
    std::vector<float> a, b;
    for (size_t f = 0; f < c.a.size(); ++f) {
      Frame();
      a.push_back(Desc(element).clock_a);
      b.push_back(Desc(element).clock_b);
    }
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(Anim(item).mode, c.final_mode);
    // Sprite 5 is queued in every case, so an entry still at sprite 1 shows that no switch took
    // place.
    EXPECT_EQ(Desc(element).entry, EntryAddress(c.final_sprite));
    TaskKill(item);
    TaskKill(element);
  }
}

TEST_F(PanelItemStatesTest, SpritesDrawInTheirGroupsColour) {
  *gPanelColourA = Vec4{1.0f, 1.0f, 1.0f, 0.5f};
  *gPanelColourB = Vec4{0.5f, 0.5f, 0.5f, 1.0f};
  Element<&PanelSpriteStateDrawA>(0x9211, 0, 3);
  Element<&PanelSpriteStateDrawB>(0x9212, 0, 4);
  Frame();
  ASSERT_EQ(gDrawList->count, 2);
  // The part keys' colour (0.5, 0.25, 1, 0.5) times the group's.
  EXPECT_EQ(Queued(0).colour.w, 0.25f);
  EXPECT_EQ(Queued(0).texture_index, 3u);
  // Colour B gives 0.5 * 0.5 here. Colour A would give 0.5, and an alpha of 0.25 instead of 0.5,
  // so a mixed-up group shows in both checks.
  EXPECT_EQ(Queued(1).colour.x, 0.25f);
  EXPECT_EQ(Queued(1).colour.w, 0.5f);
}

TEST_F(PanelItemStatesTest, AnImageQuadTakesItsColourAndCornerFromItsFlags) {
  // Image 0 is 10 by 6 and image 3 is 40 by 20; entries 1 and 2 between them stay empty.
  const uint32_t block = qvr1::testing::PoolSheet({{0, 10, 6}, {3, 40, 20}});
  *gPanelColourA = Vec4{0.5f, 0.5f, 0.5f, 0.75f};
  *gPanelColourB = Vec4{0.25f, 0.25f, 0.25f, 0.5f};
  struct Case {
    // Bit 0 centres the quad on the position, bit 1 takes colour A instead of B, and bit 2 makes
    // the colour white but keeps the group's alpha.
    uint32_t flags;
    int32_t image;
    Vec4 colour;
    float x0, x1, y0, y1;
  };
  // Flags 7 combine all three: white with A's alpha 0.75, and x from -20 to 20. Image -1 still
  // queues a quad, with image 0's size and alpha 0.
  const Case cases[] = {
      {0, 3, {0.25f, 0.25f, 0.25f, 0.5f}, 0, 40, 0, 20}, {1, 3, {0.25f, 0.25f, 0.25f, 0.5f}, -20, 20, -10, 10},
      {2, 3, {0.5f, 0.5f, 0.5f, 0.75f}, 0, 40, 0, 20},   {4, 3, {1, 1, 1, 0.5f}, 0, 40, 0, 20},
      {7, 3, {1, 1, 1, 0.75f}, -20, 20, -10, 10},        {2, -1, {0.5f, 0.5f, 0.5f, 0.0f}, 0, 10, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const uint32_t slot = Task<&PanelItemStateDrawImage>(0x9213);
    PanelImageWork& w = *rex::GuestPtr<PanelImageWork>(slot + 48);
    w.flags = c.flags;
    w.data = block;
    w.data_param = 0x20000;
    w.image = c.image;
    w.x = 100.0f;
    w.y = 50.0f;
    w.z = 9.0f;
    Frame();
    ASSERT_EQ(gDrawList->count, 1);
    EXPECT_EQ(gDrawList->entries[0].callback, rex::GuestAddressOfFunction<&DrawListPositionedDraw>());
    const PositionedDrawRecord& r = Queued(0);
    EXPECT_EQ((std::vector<float>{r.colour.x, r.colour.y, r.colour.z, r.colour.w}),
              (std::vector<float>{c.colour.x, c.colour.y, c.colour.z, c.colour.w}));
    EXPECT_EQ((std::vector<float>{r.x0, r.x1, r.y0, r.y1}), (std::vector<float>{c.x0, c.x1, c.y0, c.y1}));
    // The queued z is one less than the work's: 9 becomes 8.
    EXPECT_EQ((std::vector<float>{r.position.x, r.position.y, r.position.z}), (std::vector<float>{100, 50, 8}));
    // u_b is the image's width, 40 for image 3, whether or not the quad is centred.
    EXPECT_EQ(r.u_b, c.x1 - c.x0);
    EXPECT_EQ(r.data, block);
    // A slot left alive would queue its quad again in the next case, and the count would no longer
    // be 1.
    TaskKill(slot);
  }
  for (const int32_t image : {1, 4}) {  // an empty entry; past the table
    SCOPED_TRACE(image);
    const uint32_t slot = Task<&PanelItemStateDrawImage>(0x9213);
    PanelImageWork& w = *rex::GuestPtr<PanelImageWork>(slot + 48);
    w.data = block;
    w.image = image;
    Frame();
    EXPECT_EQ(gDrawList->count, 0) << "an image the block does not hold is left out";
    TaskKill(slot);
  }
}

TEST_F(PanelItemStatesTest, MarkersListThePagesLinesWithTheSelectedOneHighlighted) {
  struct Case {
    int32_t page, highlight;
    std::vector<uint32_t> sprites;
  };
  const Case cases[] = {{0, 2, {12, 12, 13, 12, 12, 12, 12, 12}}, {4, 0, {}}, {1, 5, {12, 12, 12, 12}}};
  const uint32_t slot = Element<&PanelItemStateDrawMarkers>(0x9213, 0, 0);
  rex::GuestPtr<SpriteElementWork>(slot + 48)->position = Vec4{10.0f, 100.0f, 0.0f, 1.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    *gPanelPage = c.page;
    *gPanelHighlight = c.highlight;
    Frame();
    std::vector<uint32_t> sprites;
    for (int32_t i = 0; i < gDrawList->count; ++i) {
      sprites.push_back(Queued(i).texture_index);
      // The sprite's key adds its own height: marker 2 of page 0, sprite 13, sits at 33 + 100 + 52
      // = 185.
      const float key_y = 20.0f + static_cast<float>(Queued(i).texture_index);
      EXPECT_EQ(Queued(i).position.y, key_y + 100.0f + 26.0f * static_cast<float>(i));
    }
    EXPECT_EQ(sprites, c.sprites);
    // The one slot serves all cases, so a position left moved by the steps of 26 would shift the
    // next frame's column.
    EXPECT_EQ(rex::GuestPtr<SpriteElementWork>(slot + 48)->position.y, 100.0f) << "put back";
  }
}

}  // namespace
