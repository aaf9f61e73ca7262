// The panel's main task on the pad: the fade in and out, the page view's back
// and grid entry, its page moves by the pages' status and its line moves, the
// grid's cursor moves (wrapping, onto shorter rows, and staying put where a
// move would end on a row without entries), picks and backs, the cell page's
// cursor, and a pad direction and a stick push moving it alike.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/render/shapes/shape_data.h"
#include "tests/game/frontend/widgets/panel_fixture.h"

namespace {

constexpr uint16_t kY = PadBtnTop, kA = PadBtnBottom;
constexpr uint16_t kUp = PadBtnUp, kRight = PadBtnRight, kDown = PadBtnDown, kLeft = PadBtnLeft;
// The fade moves the alpha by 1/16 a frame.
constexpr int kFadeFrames = 16;

class PanelStatesTest : public qvr1::testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Create();
  }
  // A task's state is the function in its update field, so comparing addresses tells which state
  // runs in the next frame.
  template <auto State>
  static bool In(uint32_t task) {
    return Update(task) == rex::GuestAddressOfFunction<State>();
  }
  // Opens the panel and runs its fade-in; the sounds so far are dropped.
  void Open(int32_t kind, int32_t page, int32_t line = 0) {
    // Always side 0, with -1 for no entry to put the cursor on. On return the fade is over and the
    // next frame is the first to read the pad.
    PanelWidgetDraw(kind, 0, page, line, -1);
    for (int f = 0; f < kFadeFrames; ++f) Frame();
    Sounds();
  }
  // Sets the two globals only; the cursor sprite and *gPanelChoice stay as they were until a move
  // is taken.
  static void CursorAt(int32_t row, int32_t column) {
    *gPanelGridRow = row;
    *gPanelGridColumn = column;
  }
  static std::vector<int32_t> Cursor() { return {*gPanelGridRow, *gPanelGridColumn}; }
};

TEST_F(PanelStatesTest, TheFadeRaisesBothAlphasThenInputRunsAndAFadeOutStopsIt) {
  PanelWidgetDraw(1, 0, 0, 0, -1);
  // Fifteen frames, one short of the full fade: 15/16 = 0.9375.
  for (int f = 1; f < kFadeFrames; ++f) Frame();
  EXPECT_EQ(gPanelColourB->w, 0.9375f);
  FrameWith(kA);  // the last frame of the fade: the input state is not yet running
  EXPECT_EQ(gPanelColourA->w, 1.0f);
  EXPECT_EQ(gPanelColourB->w, 1.0f);
  EXPECT_TRUE(In<&PanelWidgetStatePage>(Slot(0)));
  // The same button one frame later is heard and enters the grid.
  FrameWith(kA);
  EXPECT_TRUE(In<&PanelWidgetStateGrid>(Slot(0)));

  PanelWidgetFadeSet();
  FrameWith(kY);
  EXPECT_EQ(*gPanelResult, -1) << "input stops at once";
  // The frame with Y was already the first of the fade-out, so fifteen more finish it.
  for (int f = 1; f < kFadeFrames; ++f) Frame();
  EXPECT_EQ(gPanelColourA->w, 0.0f);
  EXPECT_TRUE(In<&StubNoOp>(Slot(0)));
  Frame();
  EXPECT_EQ(gPanelColourB->w, 0.0f) << "the panel stays invisible until ended";
}

TEST_F(PanelStatesTest, ThePageViewBacksOutOrEntersTheGrid) {
  Open(1, 0);
  FrameWith(kY);
  EXPECT_EQ(*gPanelResult, -3);
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{5}));
  EXPECT_TRUE(In<&StubNoOp>(Slot(0)));

  Open(1, 0);  // category 0 holds no skill: cell (0, 0) is empty
  *gPanelResult = -1;
  FrameWith(kA);
  EXPECT_TRUE(In<&PanelWidgetStateGrid>(Slot(0)));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{3}));
  EXPECT_EQ(Cursor(), (std::vector<int32_t>{0, 0}));
  // An empty slot holds -1, and the choice copies it: the grid can be entered with nothing to
  // choose.
  EXPECT_EQ(*gPanelChoice, -1);
  // The focus shows in the colours: the grid's group A goes to full brightness while the page's
  // group B is dimmed.
  EXPECT_EQ((std::vector<float>{gPanelColourA->x, gPanelColourB->x}), (std::vector<float>{1.0f, widgets::kPanelDim}));
  EXPECT_TRUE(In<&PanelSpriteStateDrawA>(SpriteOf(kPanelSlotCursor)));
  EXPECT_EQ(Desc(SpriteOf(kPanelSlotCursor)).entry, EntryAddress(19));
  EXPECT_EQ(Anim(Slot(kPanelSlotItem)).mode, -1) << "item 15 refreshed";
}

TEST_F(PanelStatesTest, PageMovesSkipPagesWithNothingForTheSide) {
  // Status 1 comes from an owned skill of the page's categories, -1 from a known category.
  Skill(3, 1u << 18, 0);
  struct Case {
    const char* what;
    uint32_t known;
    bool owned;  // skill 3 of category 18 (page 3)
    int32_t from;
    uint16_t direction;
    int32_t to;
    std::vector<int32_t> sounds;
  };
  // A move goes on past pages of status 0. From page 1 with skill 3 owned, page 2 is passed over
  // and page 3 taken; without it the move ends on page 4, which needs no status. Going left from
  // page 3, bit 1 makes category 1 known and so stops the move at page 0.
  const Case cases[] = {
      {"right over an empty page to an owned one", 0, true, 1, kRight, 3, {2}},
      {"right over two empty pages to page 4", 0, false, 1, kRight, 4, {2}},
      {"right from page 4 always to page 5", 0, true, 4, kRight, 5, {2}},
      {"right on page 5: nothing", 0, true, 5, kRight, 5, {}},
      {"left from page 5 to page 4", 0, true, 5, kLeft, 4, {2}},
      {"left over nothing: no change", 0, true, 2, kLeft, 2, {}},
      {"left to a known page", 1u << 1, true, 3, kLeft, 0, {2}},
      {"right and left together: nothing", 0, true, 2, kLeft | kRight, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Know(0, c.known);
    // Written straight into the record so that a case can also take the skill away again.
    Side(0).params_progress[3] = c.owned ? 1 : 0;
    Open(1, c.from);
    FrameWith(0, c.direction);
    EXPECT_EQ(*gPanelPage, c.to);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(rex::GuestPtr<PanelImageWork>(Slot(2) + kSpriteTaskWorkOffset)->image, 33 + c.to);
  }
}

TEST_F(PanelStatesTest, PageAndLineChangesKeepTheLineOnThePageAndShowItsCaption) {
  Know(0, (1u << 6) | (1u << 9));
  // Kind 1 puts the skill in grid row 1, which is why the checks below read that row.
  Skill(20, 1u << 6, 1);
  Own(0, 20);
  Open(1, 0, 6);
  EXPECT_EQ(GridRow(1)[0], 20) << "category 6's skills";
  const auto caption = [] { return rex::GuestPtr<PanelImageWork>(Slot(9) + kSpriteTaskWorkOffset)->image.Get(); };
  FrameWith(0, kDown);
  EXPECT_EQ(*gPanelHighlight, 7);
  EXPECT_EQ(caption(), 62) << "category 7 is not known";
  // The line move filled the grid anew: category 7 has no skills, so skill 20 is gone.
  EXPECT_EQ(GridRow(1)[0], -1);
  FrameWith(0, kDown);
  EXPECT_EQ(*gPanelHighlight, 7) << "down on the last line";
  // Two presses but one sound: a move stopped at the last line is silent.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{2}));

  FrameWith(0, kRight);  // page 1 is known: four lines
  EXPECT_EQ(*gPanelPage, 1);
  EXPECT_EQ(*gPanelHighlight, 3);
  EXPECT_EQ(*gPanelLineCount, 4);
  EXPECT_EQ(caption(), 62);
  FrameWith(0, kUp);
  FrameWith(0, kUp);
  EXPECT_EQ(caption(), widgets::kPanelPageCaptions[1].first_line_image + 1) << "category 9 is known";
  FrameWith(0, kUp);
  FrameWith(0, kUp);
  EXPECT_EQ(*gPanelHighlight, 0) << "up on line 0";
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{2, 2, 2, 2}));

  FrameWith(0, kRight);  // pages 2 and 3 have nothing: page 4, no lines
  EXPECT_EQ(*gPanelPage, 4);
  EXPECT_EQ(*gPanelHighlight, 0);
  EXPECT_TRUE(In<&StubNoOp>(Slot(9))) << "page 4 has no line captions";
  EXPECT_TRUE(In<&PanelItemStateDrawCells>(Slot(14)));
  EXPECT_TRUE(In<&StubNoOp>(SpriteOf(10)));
  EXPECT_FALSE(In<&StubNoOp>(SpriteOf(4)));
  FrameWith(0, kRight);
  EXPECT_TRUE(In<&PanelItemStateDrawGrid>(Slot(14)));
  EXPECT_TRUE(In<&StubNoOp>(SpriteOf(4))) << "no page after 5";
}

TEST_F(PanelStatesTest, TheCursorWrapsAndStaysOffRowsWithoutEntries) {
  Open(3, 0);
  struct Case {
    const char* what;
    std::vector<std::vector<int16_t>> grid;
    int32_t row, column;
    uint16_t direction;
    int32_t to_row, to_column;
    // Whether the move is taken, not whether the cursor ends elsewhere: right on the single entry
    // of row 1 wraps onto itself and still sounds.
    bool moved;
  };
  const std::vector<std::vector<int16_t>> grid = {{1, 2, 3}, {4}, {5, 6}};
  const std::vector<std::vector<int16_t>> gap = {{}, {7}};
  // Up and down wrap over the filled rows, not the whole grid: up from row 0 lands on row 2. In
  // gap, down from row 1 would wrap to row 0, which is empty, so the cursor stays.
  const Case cases[] = {
      {"right on a row's last entry", grid, 0, 2, kRight, 0, 0, true},
      {"left on column 0", grid, 0, 0, kLeft, 0, 2, true},
      {"right", grid, 0, 1, kRight, 0, 2, true},
      {"down from the last filled row", grid, 2, 1, kDown, 0, 1, true},
      {"up from row 0", grid, 0, 1, kUp, 2, 1, true},
      {"down onto a shorter row", grid, 0, 2, kDown, 1, 0, true},
      {"up onto a shorter row", grid, 2, 1, kUp, 1, 0, true},
      {"right alone on its row", grid, 1, 0, kRight, 1, 0, true},
      {"up and down together", grid, 0, 1, kUp | kDown, 0, 1, false},
      {"right on an empty row", gap, 0, 0, kRight, 0, 0, false},
      {"left on an empty row", gap, 0, 0, kLeft, 0, 0, false},
      {"down from an empty row", gap, 0, 0, kDown, 1, 0, true},
      {"up onto an empty row", gap, 1, 0, kUp, 1, 0, false},
      {"down to an empty row 0", gap, 1, 0, kDown, 1, 0, false},
      {"up in an empty grid", {}, 0, 0, kUp, 0, 0, false},
      {"left in an empty grid", {}, 0, 0, kLeft, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridSet(c.grid);
    CursorAt(c.row, c.column);
    *gPanelChoice = -1;
    FrameWith(0, c.direction);
    EXPECT_EQ(Cursor(), (std::vector<int32_t>{c.to_row, c.to_column}));
    // No entry in these grids is -1, so a choice still at -1 proves that a refused move did not
    // write it.
    EXPECT_EQ(*gPanelChoice, c.moved ? static_cast<int32_t>((*gPanelGrid)[c.to_row][c.to_column]) : -1);
    EXPECT_EQ(Sounds(), c.moved ? std::vector<int32_t>{2} : std::vector<int32_t>{});
    if (c.moved) {
      const Vec4& cursor =
          rex::GuestPtr<SpriteElementWork>(SpriteOf(kPanelSlotCursor) + kSpriteTaskWorkOffset)->position;
      EXPECT_EQ(cursor.x, kGridX[0] + kGridStep * static_cast<float>(c.to_column));
      EXPECT_EQ(cursor.y, RowY(0, c.to_row));
      // Rows 0 and 1 share cursor sprite 19; row 2 takes sprite 20.
      EXPECT_EQ(Desc(SpriteOf(kPanelSlotCursor)).entry, EntryAddress(c.to_row <= 1 ? 19 : 20));
    }
  }
}

TEST_F(PanelStatesTest, PicksAndBacksFollowTheProtocol) {
  Open(3, 0);
  // -2 stands for a skill the side does not own, 9 for one it can pick.
  GridSet({{-2, 9}});
  CursorAt(0, 0);
  // A on -2 yields no result, so the same frame goes on to the direction and moves to the 9.
  FrameWith(kA, kRight);
  EXPECT_EQ(*gPanelResult, -1) << "A on a skill not owned gives nothing";
  EXPECT_EQ(Cursor(), (std::vector<int32_t>{0, 1})) << "and the direction is looked at";
  FrameWith(kA);
  EXPECT_EQ(*gPanelResult, 9);
  // The 9 is still in *gPanelResult, and while it stands neither the back nor the move is taken.
  FrameWith(kY, kLeft);
  EXPECT_EQ(Cursor(), (std::vector<int32_t>{0, 1})) << "nothing until the owner writes -1";
  EXPECT_EQ(*gPanelResult, 9);
  *gPanelResult = -1;
  Sounds();
  FrameWith(kY);
  EXPECT_EQ(*gPanelResult, -3) << "the chooser backs out";
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{5}));
  EXPECT_TRUE(In<&StubNoOp>(Slot(0)));

  *gPanelResult = -1;
  Open(1, 0);
  FrameWith(kA);
  Sounds();
  // Backing out of a grid entered from the page view gives the owner no result. The -3 goes to
  // *gPanelChoice, where the chooser above wrote it to *gPanelResult.
  FrameWith(kY);
  EXPECT_EQ(*gPanelResult, -1);
  EXPECT_EQ(*gPanelChoice, -3) << "the page view takes the focus back";
  EXPECT_TRUE(In<&PanelWidgetStatePage>(Slot(0)));
  EXPECT_TRUE(In<&StubNoOp>(SpriteOf(kPanelSlotCursor)));
  EXPECT_EQ((std::vector<float>{gPanelColourA->x, gPanelColourB->x}), (std::vector<float>{widgets::kPanelDim, 1.0f}));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{5}));
}

TEST_F(PanelStatesTest, TheCellPagesCursorSitsAtItsCellsFrame) {
  // Frame k of the cell sprite keeps cell k's place.
  qvr1::testing::GuestRegion keys(7 * sizeof(ShapeFrameKey));
  // Each key has a place of its own, so the cursor's position names the cell: (30, 103) is cell 3.
  for (int32_t k = 0; k < 7; ++k) {
    rex::GuestPtr<ShapeFrameKey>(keys.address())[k] = ShapeFrameKey{
        k, 1.0f, 1.0f, 0.0f, Vec4{10.0f * static_cast<float>(k), 100.0f + static_cast<float>(k), 0.0f, 1.0f}};
  }
  ShapeEntry& cells = *rex::GuestPtr<ShapeEntry>(EntryAddress(35));
  cells.frame_keys = keys.address();
  cells.frame_key_count = 7;
  for (int32_t id = 0; id < 4; ++id) Skill(id, 0, 3);
  Own(0, 0);
  Own(0, 3);
  PanelWidgetDraw(1, 0, 4, 0, -1);
  for (int f = 0; f < kFadeFrames; ++f) Frame();
  FrameWith(kA);
  Sounds();
  struct Case {
    uint16_t direction;
    int32_t cell, sprite;
  };
  // Cells: 0 at (0, 0) owned, 1 at (1, 0), 2 at (2, 0), 3 at (2, 1) owned.
  const Case cases[] = {{kDown, 1, 49}, {kDown, 2, 49}, {kRight, 3, 48}, {kRight, 2, 49}, {kDown, 0, 48}};
  // The cases form one walk and depend on their order, since the cursor is not put back between
  // them. Right from cell 3 wraps to cell 2, and down from there wraps to cell 0. Sprite 48 marks
  // an owned cell, 49 one that is not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    FrameWith(0, c.direction);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{7}));
    EXPECT_EQ(Desc(SpriteOf(kPanelSlotCursor)).entry, EntryAddress(c.sprite));
    const Vec4& cursor = rex::GuestPtr<SpriteElementWork>(SpriteOf(kPanelSlotCursor) + kSpriteTaskWorkOffset)->position;
    EXPECT_EQ(cursor.x, 10.0f * static_cast<float>(c.cell));
    EXPECT_EQ(cursor.y, 100.0f + static_cast<float>(c.cell));
  }
  // The keys belong to a local of this test, which is destroyed before the fixture's teardown, so
  // the panel is ended while they still exist.
  PanelWidgetEnd();
}

TEST_F(PanelStatesTest, APadDirectionAndAStickPushMoveTheCursorAlike) {
  Open(1, 0);
  FrameWith(kA);
  GridSet({{1, 2, 3}});
  CursorAt(0, 0);
  FrameWith(0, kRight);
  // The fourth argument is the stick's push; after the pad's step to column 1 it moves the cursor
  // on to column 2.
  FrameWith(0, 0, 0, kRight);
  EXPECT_EQ(Cursor(), (std::vector<int32_t>{0, 2}));
  PanelWidgetModeSet(1);
  // In mode 1 the grid takes neither pad nor stick; both push left here, and the cursor stays at
  // column 2.
  FrameWith(0, kLeft, 0, kLeft);
  EXPECT_EQ(Cursor(), (std::vector<int32_t>{0, 2})) << "the owner keeps the pad";
  PanelWidgetModeSet(0);

  Open(3, 0);
  GridSet({{1, 2, 3}});
  CursorAt(0, 0);
  FrameWith(0, 0, 0, kRight);
  EXPECT_EQ(Cursor(), (std::vector<int32_t>{0, 0})) << "the chooser reads the buttons alone";
  FrameWith(0, kRight);
  EXPECT_EQ(Cursor(), (std::vector<int32_t>{0, 1}));
}

}  // namespace
