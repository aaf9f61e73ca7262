// The panel's page layout: a page's status for the side, the three grid fills
// over a table of skills (the spill of a full row, skills the side does not
// own, and the skills that find no place, left out and logged instead of
// written past the grid), and PanelWidgetDraw opening the skill chooser
// straight into the grid or the page view, for either side, with the cursor on
// the entry it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_widget.h"
#include "tests/game/frontend/widgets/panel_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using Row = std::vector<int16_t>;

// A grid row of ten slots from its entries.
Row PanelRowOf(std::vector<int16_t> entries) {
  entries.resize(kPanelGridSlots, -1);
  return entries;
}

class PanelLayoutTest : public qvr1::testing::PanelTest {
 protected:
  template <auto State>
  static uint32_t Stateful() {
    return rex::GuestAddressOfFunction<State>();
  }
};

TEST_F(PanelLayoutTest, APagesStatusIsKnownBeforeOwned) {
  // Page 0 holds categories 0 to 7, page 1 8 to 11, page 2 12 to 17, page 3 18 to 22; pages 4 and 5 none.
  Skill(5, 1u << 13, 0);
  Skill(6, 1u << 2, 0);
  Skill(7, 1u << 19, 0);
  Skill(8, 1u << 23, 0);
  Know(0, (1u << 9) | (1u << 18) | 0xFF000000u);
  for (int32_t id : {5, 7, 8}) Own(0, id);
  Own(1, 6);  // the other side's skills do not count
  *gPanelSide = 0;
  const int32_t expected[] = {0, -1, 1, -1, 0, 0};
  for (int32_t page = 0; page < 6; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(PanelWidgetPageStatus(page), expected[page]);
  }
  (*HubPlayerRecords)[0] = 0;
  EXPECT_EQ(PanelWidgetPageStatus(1), 0) << "no record: nothing known or owned";
}

TEST_F(PanelLayoutTest, FillsPlaceSkillsInRowsAndLeaveOutWhatHasNoPlace) {
  // Category 3: twelve skills of kind 0 (10 to 21) and two of kind 1 (5, 30); one of kind 6 (40), one elsewhere (41).
  for (int32_t id = 10; id <= 21; ++id) Skill(id, 1u << 3, 0);
  Skill(5, 1u << 3, 1);
  Skill(30, (1u << 3) | 1u, 1);
  Skill(40, 1u << 3, 6);
  Skill(41, 1u << 4, 0);
  // Category 5: 47 skills of kind 0, two more than five rows hold.
  for (int32_t id = 100; id < 147; ++id) Skill(id, 1u << 5, 0);
  // Kind 3 (the cells): 200 to 207, eight; kind 4 (the rows): 250 to 260, eleven.
  for (int32_t id = 200; id < 208; ++id) Skill(id, 0, 3);
  for (int32_t id = 250; id < 261; ++id) Skill(id, 0, 4);
  for (int32_t id : {10, 20, 30, 100, 146, 201, 206, 250, 260}) Own(0, id);
  *gPanelSide = 0;

  qvr1::testing::LogCapture log;
  *gPanelGridRow = 77;
  PanelWidgetGridFillByCategory(3);
  EXPECT_EQ(GridRow(0), PanelRowOf({10, -2, -2, -2, -2, -2, -2, -2, -2}));
  EXPECT_EQ(GridRow(1), PanelRowOf({-2, -2, 20, -2, 30})) << "the spill joins the kind-1 skills in id order";
  EXPECT_EQ(GridRow(2), PanelRowOf({}));
  EXPECT_TRUE(log.Contains("the panel's category page has no place for 1 skills")) << "kind 6";

  PanelWidgetGridFillByCategory(5);
  EXPECT_EQ(GridRow(0), PanelRowOf({100, -2, -2, -2, -2, -2, -2, -2, -2}));
  EXPECT_EQ(GridRow(4), PanelRowOf({-2, -2, -2, -2, -2, -2, -2, -2, -2})) << "146, owned, is left out";
  EXPECT_EQ(*gPanelGridRow, 77) << "nothing written past the grid";
  EXPECT_TRUE(log.Contains("the panel's category page has no place for 2 skills")) << "a sixth row";

  PanelWidgetGridFillByCategory(-1);  // a line past the page's lines
  EXPECT_EQ(GridRow(0), PanelRowOf({}));

  PanelWidgetGridFillCells();
  EXPECT_EQ(GridRow(0), PanelRowOf({-2, -2}));
  EXPECT_EQ(GridRow(1), PanelRowOf({201, 206, -2}));
  EXPECT_EQ(GridRow(2), PanelRowOf({-2, -2})) << "cells (0, 2) and (2, 2) stay empty";
  EXPECT_TRUE(log.Contains("the panel's cell page has no place for 1 skills")) << "an eighth kind-3 skill";

  for (int32_t id = 203; id < 208; ++id) Skill(id, 0, 0);
  PanelWidgetGridFillCells();
  EXPECT_EQ(GridRow(0), PanelRowOf({-2}));
  EXPECT_EQ(GridRow(1), PanelRowOf({201}));
  EXPECT_EQ(GridRow(2), PanelRowOf({-2})) << "three kind-3 skills fill the cells 0 to 2";

  PanelWidgetGridFillRows();
  EXPECT_EQ(GridRow(0), PanelRowOf({250, -2, -2, -2, -2, -2, -2, -2, -2}));
  EXPECT_EQ(GridRow(1), PanelRowOf({-2, 260}));

  *gSkillTable = 0;
  PanelWidgetGridFillRows();
  EXPECT_EQ(GridRow(0), PanelRowOf({}));
  EXPECT_TRUE(log.Contains("the panel's row page finds no skill table"));
}

TEST_F(PanelLayoutTest, TheChooserOpensStraightIntoTheGridWithTheCursorOnItsEntry) {
  for (int32_t id : {50, 51}) Skill(id, 1u << 12, 0);
  Skill(60, 1u << 12, 1);
  for (int32_t id : {70, 71}) Skill(id, 1u << 12, 2);
  Skill(80, 1u << 13, 0);
  Skill(90, 1u << 13, 2);
  for (int32_t id : {50, 60, 70, 71, 80, 90}) Own(0, id);
  Create();
  struct Case {
    int32_t line, entry;
    int32_t row, column;
  };
  const Case cases[] = {{0, 71, 2, 1}, {0, -1, 0, 0}, {0, 51, 0, 0}, {0, 99, 0, 0}, {1, 90, 0, 0}, {0, 60, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    PanelWidgetDraw(3, 0, 2, c.line, c.entry);
    EXPECT_EQ(*gPanelGridRow, c.row);
    EXPECT_EQ(*gPanelGridColumn, c.column);
    EXPECT_EQ(*gPanelChoice, (*gPanelGrid)[c.row][c.column]);
    const Vec4& cursor = rex::GuestPtr<SpriteElementWork>(SpriteOf(kPanelSlotCursor) + kSpriteTaskWorkOffset)->position;
    EXPECT_EQ(cursor.x, kGridX[0] + kGridStep * static_cast<float>(c.column));
    EXPECT_EQ(cursor.y, RowY(0, c.row));
  }
  EXPECT_EQ(GridRow(0), PanelRowOf({50, -2})) << "51 is not owned";

  const uint32_t stub = Stateful<&StubNoOp>();
  for (int32_t slot = 1; slot <= 6; ++slot) EXPECT_EQ(Update(Slot(slot)), stub) << slot;
  EXPECT_EQ(Update(SpriteOf(kPanelSlotCursor)), Stateful<&PanelSpriteStateDrawA>());
  EXPECT_EQ(Update(Slot(14)), Stateful<&PanelItemStateDrawGrid>());
  EXPECT_EQ((std::vector<float>{gPanelColourA->x, gPanelColourA->w}), (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(*gPanelItem15Base, 56);
  EXPECT_EQ(Main().kind, 3);
  EXPECT_EQ(Main().next_state, Stateful<&PanelWidgetStateGrid>());
  EXPECT_EQ(Update(Slot(0)), Stateful<&PanelWidgetStateFade>());
  int frames = 0;
  while (Update(Slot(0)) == Stateful<&PanelWidgetStateFade>() && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(Update(Slot(0)), Stateful<&PanelWidgetStateGrid>());
  EXPECT_EQ(gPanelColourA->w, 1.0f);
  EXPECT_EQ(Anim(Slot(kPanelSlotItem)).mode, -1) << "item 15 refreshed when the chooser is in";
  EXPECT_EQ(Anim(Slot(kPanelSlotItem)).entry, EntryAddress(56));
}

TEST_F(PanelLayoutTest, ThePageViewSetsEachSlotForTheSide) {
  Create();
  struct Case {
    int32_t side, page;
    std::vector<int32_t> sprites;  // slots 1, 3, 4, 5, 7, 8, 10, 11, 12
    bool previous, next;           // the page arrows shown
  };
  const Case cases[] = {
      {0, 0, {6, 8, 9, 4, 2, 14, 16, 17, 18}, false, true},
      {1, 3, {7, 10, 11, 5, 3, 15, 16, 17, 18}, true, true},
      {0, 5, {6, 8, 9, 4, 2, 14, 16, 17, 18}, true, false},
  };
  const uint32_t stub = Stateful<&StubNoOp>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    PanelWidgetDraw(1, c.side, c.page, 0, -1);
    std::vector<int32_t> sprites;
    for (int32_t slot : {1, 3, 4, 5, 7, 8, 10, 11, 12}) {
      sprites.push_back(static_cast<int32_t>((Desc(SpriteOf(slot)).entry - EntryAddress(0)) / 64));
    }
    EXPECT_EQ(sprites, c.sprites);
    EXPECT_EQ(Update(SpriteOf(3)) != stub, c.previous);
    EXPECT_EQ(Update(SpriteOf(4)) != stub, c.next);
    EXPECT_EQ(Update(SpriteOf(1)), Stateful<&PanelSpriteStateDrawB>());
    EXPECT_EQ(Update(SpriteOf(7)), Stateful<&PanelSpriteStateDrawA>());
    EXPECT_EQ(Update(SpriteOf(kPanelSlotCursor)), stub) << "the page view hides the cursor";
    EXPECT_EQ(Update(SpriteOf(10)) == stub, c.page >= 4);
    EXPECT_EQ(*gPanelItem15Base, 53);
    EXPECT_EQ(gPanelColourA->x, widgets::kPanelDim) << "the grid group starts dimmed";
    EXPECT_EQ(Main().next_state, Stateful<&PanelWidgetStatePage>());
    EXPECT_EQ(*gPanelLineCount, (std::vector<int32_t>{8, 4, 6, 5, 0, 0})[c.page]);
    // The captions and the markers sit at the first key of the sprite before them.
    const PanelImageWork& page_caption = *rex::GuestPtr<PanelImageWork>(Slot(2) + kSpriteTaskWorkOffset);
    EXPECT_EQ(page_caption.image, 33 + c.page);
    EXPECT_EQ(page_caption.y, 20.0f + static_cast<float>(c.sprites[0]));
    const PanelImageWork& line_caption = *rex::GuestPtr<PanelImageWork>(Slot(9) + kSpriteTaskWorkOffset);
    EXPECT_EQ(line_caption.flags, 5u);
    EXPECT_EQ(line_caption.y, 20.0f + static_cast<float>(c.sprites[5]));
    const Vec4& markers = rex::GuestPtr<SpriteElementWork>(Slot(6) + kSpriteTaskWorkOffset)->position;
    EXPECT_EQ(markers.y, 20.0f + static_cast<float>(c.sprites[3]) + widgets::kPanelMarkerOffsetY);
    EXPECT_EQ(Update(Slot(14)),
              c.page == 4 ? Stateful<&PanelItemStateDrawCells>() : Stateful<&PanelItemStateDrawGrid>());
  }
  PanelWidgetDraw(1, 0, 4, 0, -1);
  EXPECT_EQ(Update(Slot(14)), Stateful<&PanelItemStateDrawCells>());

  qvr1::testing::LogCapture log;
  PanelWidgetDraw(3, 2, 0, 0, -1);
  PanelWidgetDraw(3, 0, 6, 0, -1);
  PanelWidgetDraw(3, 0, 1, 4, -1);
  PanelWidgetDraw(3, 0, 1, -2, -1);
  EXPECT_EQ(*gPanelKind, 1) << "refused";
  EXPECT_EQ(*gPanelPage, 4);
  EXPECT_TRUE(log.Contains("the panel has no page 0 for side 2"));
  EXPECT_TRUE(log.Contains("the panel has no page 6 for side 0"));
  EXPECT_TRUE(log.Contains("the panel's page 1 has no line 4"));
  EXPECT_TRUE(log.Contains("the panel's page 1 has no line -2"));
}

// The panel's data block is the loadout editor's and the catalogue's set 0 too:
// each line's caption must be an image of its own, apart from the pages'
// captions, the caption of an unknown line, the fighters' pictures and the
// stock badges.
TEST(PanelCaptionImagesTest, EachLineCaptionIsAnImageNoOtherPictureOfTheBlockUses) {
  constexpr int32_t kFirstPageCaption = 33, kUnknownCaption = 62;
  std::vector<int32_t> seen;
  for (int32_t page = 0; page < widgets::kPanelPages; ++page) {
    const widgets::PanelPageCaptions& captions = widgets::kPanelPageCaptions[page];
    for (int32_t line = 0; line < captions.line_count; ++line) {
      SCOPED_TRACE(testing::Message() << "page " << page << " line " << line);
      const int32_t image = captions.first_line_image + line;
      EXPECT_FALSE(image >= kFirstPageCaption && image < kFirstPageCaption + widgets::kPanelPages) << "a page caption";
      EXPECT_NE(image, kUnknownCaption);
      EXPECT_FALSE(image >= loadout::kCharacterFirstImage && image < loadout::kCharacterFirstImage + kHubCharacters)
          << "a fighter's picture";
      EXPECT_FALSE(image >= hub::kStockBadgeFirstImage && image < hub::kStockBadgeFirstImage + hub::kStockBadges)
          << "a stock badge";
      EXPECT_EQ(std::ranges::count(seen, image), 0) << "another line's caption";
      seen.push_back(image);
    }
  }
}

}  // namespace
