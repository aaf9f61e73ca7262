// The panel's entry draws: the grid's rows up to their end or nine icons, its
// sprites and positions by page group, the dimming of the kinds that test
// their entries (the marked kind against the other side's skills and the
// side's list, the skill chooser through the placement check), and the seven
// cells with their frames, sprites and dimming.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/panel_widget.h"
#include "rex/cpu/registration.h"
#include "tests/game/frontend/widgets/panel_fixture.h"

// The placement check the loadout rules put in the panel's word: refuses skill
// ids ending in 1 to 3 (as reasons 1 to 3) and notes the slot and side it saw.
static int32_t gPanelTestCheckedSlot = -1;
static int32_t gPanelTestCheckedSide = -1;
int32_t PanelTestPlacementCheck(int32_t slot, int32_t skill) {
  gPanelTestCheckedSlot = slot;
  gPanelTestCheckedSide = *HubPlayerIndex;
  return skill % 10 <= 3 ? skill % 10 : 0;
}
REX_FUNC(PanelTestPlacementCheck);

namespace {

// An icon as drawn: its sprite, position and whether its colour was dimmed.
struct PanelIcon {
  uint32_t sprite;
  float x, y;
  bool dimmed;
  bool operator==(const PanelIcon&) const = default;
};

class PanelGridDrawsTest : public qvr1::testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    (*gPanelSheets)[0] = sheet();
    *gPanelColourA = Vec4{1.0f, 1.0f, 1.0f, 0.75f};
  }
  // One frame of a task in the state; the icons it drew.
  template <auto State>
  std::vector<PanelIcon> Draw() {
    const uint32_t task = Element<State>(0xA11F, 0, 0);
    Frame();
    TaskKill(task);
    std::vector<PanelIcon> icons;
    for (int32_t i = 0; i < gDrawList->count; ++i) {
      const PositionedDrawRecord& r = Queued(i);
      const uint32_t sprite = r.texture_index;
      // The fixture's keys put an image at (clock, 20 + image, ...) and colour it (0.5, 0.25, 1, 0.5).
      EXPECT_EQ(r.colour.w, 0.5f * gPanelColourA->w) << "the alpha is never dimmed";
      icons.push_back({sprite, r.position.x, r.position.y - 20.0f - static_cast<float>(sprite), r.colour.x != 0.5f});
    }
    return icons;
  }
};

TEST_F(PanelGridDrawsTest, RowsDrawUpToTheirEndOrNineIconsByPageGroup) {
  GridSet({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {20, -2, 21}, {30}, {40, -2}});
  const float step = kGridStep;
  struct Case {
    int32_t page;
    std::vector<PanelIcon> icons;
  };
  std::vector<PanelIcon> group0, group1;
  for (int32_t c = 0; c < 9; ++c) group0.push_back({21, kGridX[0] + step * c, RowY(0, 0), false});
  for (int32_t c = 0; c < 9; ++c) group1.push_back({24, kGridX[1] + step * c, RowY(1, 0), false});
  const std::vector<PanelIcon> rows0 = {{23, kGridX[0], RowY(0, 2), false},
                                        {26, kGridX[0] + step, RowY(0, 2), false},
                                        {23, kGridX[0] + 2 * step, RowY(0, 2), false},
                                        {23, kGridX[0], RowY(0, 3), false},
                                        {23, kGridX[0], RowY(0, 4), false},
                                        {26, kGridX[0] + step, RowY(0, 4), false}};
  const std::vector<PanelIcon> rows1 = {{24, kGridX[1], RowY(1, 2), false},
                                        {25, kGridX[1] + step, RowY(1, 2), false},
                                        {24, kGridX[1] + 2 * step, RowY(1, 2), false},
                                        {24, kGridX[1], RowY(1, 3), false},
                                        {24, kGridX[1], RowY(1, 4), false},
                                        {25, kGridX[1] + step, RowY(1, 4), false}};
  group0.insert(group0.end(), rows0.begin(), rows0.end());
  group1.insert(group1.end(), rows1.begin(), rows1.end());
  const Case cases[] = {{0, group0}, {3, group0}, {-1, group0}, {4, group1}, {5, group1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    *gPanelPage = c.page;
    *gPanelKind = 1;
    EXPECT_EQ(Draw<&PanelItemStateDrawGrid>(), c.icons);
  }
}

TEST_F(PanelGridDrawsTest, TheTestingKindsDimTheirEntries) {
  // Skill 10: the other side owns it; 11: no grid mark; 12: listed by the side; 13: none of these.
  // Skill 300 carries the mark, but ids past 279 have no record for the panel and are never bright.
  for (int32_t id : {10, 12, 13, 21, 24, 300}) Skill(id, 1, 0, 1);
  Skill(11, 1, 0, 0);
  Own(1, 10);
  Own(0, 13);  // the side's own skills do not count
  (*gHubSideList)[0][2] = 12;
  (*gHubSideList)[1][0] = 13;  // the other side's list does not count
  GridSet({{10, 11, 12, 13, -2}, {21, 24, 300}});
  *gPanelSide = 0;
  *ScreenBSlotCursor = 4;
  *HubPlayerIndex = 1;
  struct Case {
    int32_t kind;
    uint32_t check;
    std::vector<bool> dimmed;
  };
  const uint32_t check = rex::GuestAddressOfFunction<&PanelTestPlacementCheck>();
  const Case cases[] = {
      {2, 0, {true, true, true, false, false, false, false, true}},
      {3, check, {false, true, true, true, false, true, false, false}},
      {3, 0, {false, false, false, false, false, false, false, false}},
      {1, check, {false, false, false, false, false, false, false, false}},
      {0, check, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    *gPanelKind = c.kind;
    *gPanelPlacementCheck = c.check;
    std::vector<bool> dimmed;
    for (const PanelIcon& icon : Draw<&PanelItemStateDrawGrid>()) dimmed.push_back(icon.dimmed);
    EXPECT_EQ(dimmed, c.dimmed);
  }
  EXPECT_EQ(gPanelTestCheckedSlot, 4) << "the check is asked for sub-screen B's slot";
  EXPECT_EQ(gPanelTestCheckedSide, 0) << "on the panel's side";
}

TEST_F(PanelGridDrawsTest, CellsDrawTheirOwnFramesAndDimInTheMarkedKind) {
  // Cells 0 to 6 by (row, column): (0, 0), (1, 0), (2, 0), (2, 1), (1, 2), (0, 1), (1, 1).
  GridSet({{228, -2, 77}, {229, -1, 232}, {-1, 231}});
  Own(1, 228 + 1);  // the other side's byte of skill 228 + cell 1
  Own(1, 228 + 5);
  (*gHubSideList)[0][1] = 231;  // the entry of cell 3
  *gPanelSide = 0;
  struct Case {
    int32_t kind;
    std::vector<bool> dimmed;
  };
  const Case cases[] = {
      {2, {false, true, false, true, false, true, false}},
      {3, {false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    *gPanelKind = c.kind;
    const std::vector<PanelIcon> icons = Draw<&PanelItemStateDrawCells>();
    std::vector<uint32_t> sprites;
    std::vector<bool> dimmed;
    std::vector<float> x;
    for (const PanelIcon& icon : icons) {
      sprites.push_back(icon.sprite);
      dimmed.push_back(icon.dimmed);
      x.push_back(icon.x);
    }
    EXPECT_EQ(sprites, (std::vector<uint32_t>{35, 35, 36, 35, 35, 36, 36})) << "-1 and -2 cells both empty";
    EXPECT_EQ(x, (std::vector<float>{0, 1, 2, 3, 4, 5, 6})) << "each cell at its own frame, the position zero";
    EXPECT_EQ(dimmed, c.dimmed);
  }
}

}  // namespace
