// The status step and the status elements: the gauges move one unit a step
// and raise their events with the words the event record gives, the fills
// against a float32 reference with fused multiply-adds, the life level, the
// trail, the meter, the portrait's sprite (side 1 selects the second half of
// the images its file holds) and the side swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/status_elements.h"
#include "game/battle/hud/status_gauges.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_events.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/hud_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/services/loader_pools.h"

namespace {

using qvr1::testing::HeardEvents;
using qvr1::testing::HudTest;
using Words = std::array<uint32_t, 4>;

// Runs the status step and the layout routines for both players and checks the gauge values, the
// placed elements and the raised events. SetUp ties each status record to its player's part of the
// set-up block and to its block in the battle interface, which the step needs to find current and
// earlier values. Tests then change the current values through Live(), run a routine and read
// Status(), HudSlot() or Heard(). The recorded events are shared state, so a check covers what was
// raised since Heard() last emptied them.
class HudStatusTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    qvr1::testing::HearEveryEvent();
    HudLayoutFill();
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      // The players' records lie 64 bytes apart in the set-up block, so player 1 starts at offset
      // 64.
      Status(p).setup_record = BattleIf().setup + 64u * static_cast<uint32_t>(p);
      Status(p).hud_record = rex::GuestAddressOf(&BattleIf().player_block[p]);
      Status(p).side = static_cast<int16_t>(p);
      // An index of -1 means that the player does not have the skill. The life level depends on
      // these, so a test that wants a skill sets its index itself.
      Status(p).special_index = -1;
      Status(p).skill182_index = -1;
      Status(p).skill183_index = -1;
    }
  }
  PlayerSkillRecord& Live(int32_t p) { return SetupBlock().players[p]; }
  // The ids and words heard since the last call.
  static std::vector<std::pair<int32_t, Words>> Heard() {
    // Copies the events out and clears the recorder, so calling it without using the result
    // discards what an earlier step raised.
    std::vector<std::pair<int32_t, Words>> out;
    for (const auto& e : HeardEvents()) out.push_back({e.id, e.words});
    HeardEvents().clear();
    return out;
  }
};

TEST_F(HudStatusTest, TheGaugeFallsAtOnceAndItsTrailOneUnitAStep) {
  PlayerStatus& s = Status(0);
  s.life_rises = 1;
  s.life_shown = 200;
  s.life_trail = 200;
  s.life_level = 0;
  Live(0).health_shown = 180;
  StatusStep(0);
  // The shown life takes the whole fall in one step, while the trail goes from 200 to 199. The
  // event's words are the player and the size of the fall, 200 - 180 = 20.
  EXPECT_EQ(s.life_shown, 180);
  EXPECT_EQ(s.life_trail, 199);
  EXPECT_EQ(Heard(), (std::vector<std::pair<int32_t, Words>>{{kEventGaugeDrop, {0, 20, 0, 0}}}));
  // The trail needs 19 more steps from 199 to 180; the other 11 show that it does not go below the
  // shown life or raise the event again.
  for (int32_t i = 0; i < 30; ++i) StatusStep(0);
  EXPECT_EQ(s.life_trail, 180) << "the trail stops at the shown life";
  EXPECT_TRUE(Heard().empty());

  Live(0).health_shown = 150;
  s.trail_hold = 1;
  StatusStep(0);
  EXPECT_EQ(s.life_trail, 180) << "a held trail does not fall";
  s.trail_hold = 0;
  // Drops the event of the fall to 150, so the check after the rise sees the rise alone.
  Heard();

  // Rising takes a step per unit and raises nothing; frozen gauges do not move.
  Live(0).health_shown = 160;
  // From 150, nine steps reach 159 and the tenth reaches 160.
  for (int32_t i = 0; i < 9; ++i) StatusStep(0);
  EXPECT_EQ(s.life_shown, 159);
  StatusStep(0);
  EXPECT_EQ(s.life_shown, 160);
  EXPECT_TRUE(Heard().empty());
  // At 0 this flag stops falls as well as rises: the life drops to 10 and the gauge stays at 160.
  s.life_rises = 0;
  Live(0).health_shown = 10;
  StatusStep(0);
  EXPECT_EQ(s.life_shown, 160);
}

TEST_F(HudStatusTest, FillsFollowTheFloat32Reference) {
  std::ifstream file(QVR1_HUD_FILL_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_HUD_FILL_REFERENCE;
  std::string line;
  int32_t cases = 0;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string tag, kind;
    int32_t side, value;
    float x0, x1, u0, u1, edge, uv;
    in >> tag >> kind >> side >> value >> x0 >> x1 >> u0 >> u1 >> edge >> uv;
    SCOPED_TRACE(line);
    const int32_t slot = kind == "life" ? 5 : 20;
    // Replaces the layout's rectangles with those of the reference line, screen extent in blocks_b
    // and texture extent in blocks_c, so the result depends on the file's numbers alone.
    gHudObjects->blocks_b[side][slot] = HudRect{x0, 0.0f, x1, 8.0f};
    gHudObjects->blocks_c[side][slot] = HudRect{u0, 0.0f, u1, 8.0f};
    Status(side).life_level = 0;
    if (kind == "life") {
      StatusLayoutLifeFill(side, value);
    } else {
      StatusLayoutMeterFill(side, value);
    }
    const HudElement& e = HudSlot(side, slot);
    // The bars mirror each other: side 0 keeps its left edge and moves the right one, side 1 the
    // reverse. The texture edge has to move on the same side, or the picture would slide within
    // the bar.
    EXPECT_EQ(side == 0 ? float{e.corner1.x} : float{e.corner0.x}, edge);
    EXPECT_EQ(side == 0 ? float{e.tex_coord1.x} : float{e.tex_coord0.x}, uv);
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

TEST_F(HudStatusTest, BarColoursAndTheTrailFollowTheirTables) {
  namespace k = hud_constants;
  // A bar holds 100 units and a full one still counts as itself: 100 uses the first colour, 101
  // the second. Slot 4 shows the colour of the bar below, or the flash when there is none.
  StatusLayoutLifeFill(0, 100);
  EXPECT_EQ(HudSlot(0, 5).colour.x, k::kHudBarColours[0].r);
  EXPECT_EQ(HudSlot(0, 4).colour.w, k::kHudColourFlash.a);
  StatusLayoutLifeFill(0, 101);
  EXPECT_EQ(HudSlot(0, 5).colour.y, k::kHudBarColours[1].g);
  EXPECT_EQ(HudSlot(0, 4).colour.y, k::kHudBarColours[0].g);
  EXPECT_EQ(HudSlot(0, 4).colour.w, k::kHudAlpha);
  StatusLayoutLifeFill(0, 5000);
  EXPECT_EQ(HudSlot(0, 5).colour.y, k::kHudBarColours[k::kHudBarColourCount - 1].g) << "bounded by the table";

  StatusLayoutLifeTrail(0, 300);
  EXPECT_EQ(Status(0).trail_bars, 3);
  EXPECT_EQ(Status(0).trail_segments, 0);
  gHudObjects->blocks_c[0][11] = HudRect{96.0f, 8.0f, 104.0f, 16.0f};
  // 57 is no whole bar and six segments, as the started ten counts. The segments begin at slot 9,
  // so the sixth is slot 14, and its picture is entry 9 + 12 % 10 = 11, which was given a known x
  // of 96 above.
  StatusLayoutLifeTrail(0, 57);
  EXPECT_EQ(Status(0).trail_bars, 0);
  EXPECT_EQ(Status(0).trail_segments, 6);
  EXPECT_EQ(HudSlot(0, 14).tex_coord0.x, 96.0f) << "the last segment takes entry 9 + (5 + 7) mod 10";
  // Four whole bars would ask for a marker past the last one, so the position stays at marker 6 +
  // 3.
  StatusLayoutLifeTrail(0, 457);
  EXPECT_EQ(HudSlot(0, 9).position.x, gHudObjects->blocks_a[0][6 + 3].x) << "bars past three start at the last marker";
}

TEST_F(HudStatusTest, TheLifeLevelIsReportedOnlyWhenItChanges) {
  struct Case {
    int16_t life;
    int8_t own182, own183, opponent182;
    int16_t expected;
  };
  // Level 1 begins at 50, and level 2 is for exactly 0: a life of -3 gives level 1. An opponent
  // with skill 182 makes 51 count as level 1 too, but does not change the level of an empty life.
  // The player's own 182 and 183 leave a life of 60 at level 0.
  const Case cases[] = {{51, -1, -1, -1, 0}, {50, -1, -1, -1, 1}, {0, -1, -1, -1, 2}, {-3, -1, -1, -1, 1},
                        {51, -1, -1, 2, 1},  {60, 1, 2, -1, 0},   {0, 1, -1, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    // No case expects -1, so the first call has a change to report.
    Status(0).life_level = -1;
    Status(0).trail_hold = 1;
    Status(0).skill182_index = c.own182;
    Status(0).skill183_index = c.own183;
    Status(1).skill182_index = c.opponent182;
    Live(0).health_shown = c.life;
    StatusCheckLifeLevel(0);
    EXPECT_EQ(
        Heard(),
        (std::vector<std::pair<int32_t, Words>>{{kEventLifeLevel, {0, static_cast<uint32_t>(c.expected), 0, 0}}}));
    // An empty life releases the trail so that it can run out; the other levels leave the hold in
    // place.
    EXPECT_EQ(Status(0).trail_hold, c.expected == 2 ? 0 : 1);
    // The test stores the level itself and then calls again with the same life, which has to stay
    // silent.
    Status(0).life_level = c.expected;
    StatusCheckLifeLevel(0);
    EXPECT_TRUE(Heard().empty());
  }
}

TEST_F(HudStatusTest, TheMeterCountsBarsAndFreezesOnAnEmptyLife) {
  PlayerStatus& s = Status(1);
  s.life_level = 0;
  s.meter_shown = 250;
  StatusUpdateMeter(1, 150);
  // A bar of the meter is 100 units, so the fall from 250 to 150 is reported for player 1 as two
  // bars before and one after.
  EXPECT_EQ(Heard(), (std::vector<std::pair<int32_t, Words>>{{kEventMeterLevel, {1, 2, 1, 0}}}));
  EXPECT_EQ(s.meter_shown, 150);
  EXPECT_EQ(s.meter_timer, 0) << "no animation on a fall";

  StatusUpdateMeter(1, 700);
  EXPECT_EQ(s.meter_full, 1);
  const HudRect& u = gHudObjects->blocks_c[1][22];
  EXPECT_EQ(HudSlot(1, 22).tex_coord0.x, u.x0 + 7.0f * (u.x1 - u.x0)) << "the counter shows cell 7";
  // Discards what the rise to 700 raised, so the last check covers the frozen call alone.
  Heard();
  // Level 2 is an empty life. The meter then ignores the new value and keeps both its 700 and its
  // silence.
  s.life_level = 2;
  StatusUpdateMeter(1, 100);
  EXPECT_EQ(s.meter_shown, 700);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(HudStatusTest, TheCounterFallingRaisesItsEvent) {
  Status(0).has_count_shown = 1;
  // The earlier count lives in the player's block and the current one in the set-up block. A fall
  // from 3 to 2 raises the event. The 4 used below is above both, so it is a rise whichever of
  // them the step compares with.
  BattleIf().player_block[0].count_shown = 3;
  Live(0).count_shown = 2;
  StatusStep(0);
  EXPECT_EQ(Heard(), (std::vector<std::pair<int32_t, Words>>{{kEventValueFell, {0, 0, 0, 0}}}));
  Live(0).count_shown = 4;
  StatusStep(0);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(HudStatusTest, TheSideSwapExchangesTheDrawingSidesOnly) {
  Status(0).character = 3;
  Status(1).character = 5;
  // SetUp gave the players sides 0 and 1, so one refresh turns them round. The record pointers
  // still name player 0 and then player 1, so code that looks up a player through them is not
  // affected by the swap.
  StatusRefreshBoth();
  EXPECT_EQ(BattleIf().status_records_a[0], rex::GuestAddressOf(&Status(0)));
  EXPECT_EQ(BattleIf().status_records_b[0], rex::GuestAddressOf(&Status(1)));
  EXPECT_EQ(Status(0).side, 1);
  EXPECT_EQ(Status(1).side, 0);
}

TEST_F(HudStatusTest, TheHudStartResetsThePlayerAndSpacesTheWheel) {
  StatusTables& t = *gStatusTables;
  t.chars[3].mirror = 0;
  Live(1).character = 3;
  Status(1).character = 3;
  Live(1).health_shown = 300;
  Live(1).energy_shown = 700;
  Live(1).skill_count = 3;
  Live(0).skill_count = 6;
  StatusHudStartStep();
  EXPECT_EQ(Status(1).life_shown, 300);
  EXPECT_EQ(Status(1).meter_full, 1);
  EXPECT_EQ(Status(1).shown_command, -1);
  // Three skills use the spacing meant for four, while six divide the whole period evenly. The
  // icons of a short wheel therefore do not spread over the full turn.
  EXPECT_EQ(Status(1).entry_spacing, hud_constants::kHudWheelStep4);
  EXPECT_EQ(Status(0).entry_spacing, hud_constants::kHudWheelPeriod / 6.0f);
  EXPECT_EQ(Status(0).opponent, rex::GuestAddressOf(&Status(1)));
  EXPECT_EQ(HudElementPlayer(HudSlot(1, 30)), 1);
  EXPECT_EQ(HudSlot(1, 3).flags & kHudGlow, kHudGlow);
  EXPECT_EQ(Status(1).sprite_base, 1) << "no portrait file: no second half to select";
}

TEST_F(HudStatusTest, SideOneTakesThePortraitsSecondHalfOfTheImagesItsFileHolds) {
  // The image count is the word at +16 of the portrait file, read only inside the bytes its load counted.
  struct Case {
    const char* what;
    uint32_t counted;
    int16_t sprite_base;
  };
  // Side 1 starts at 1 and adds half the image count: 5 / 2 = 2, which gives 3. The count takes
  // bytes 16 to 19, so a load of 16 bytes ends just before it and the base stays 1.
  const Case cases[] = {
      {"five images: the second half from image 2", 64, 3},
      {"a file that ends before its count", 16, 1},
  };
  gStatusTables->chars[3].mirror = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qvr1::testing::LoaderPools loader;
    const qvr1::testing::GamePool pool;
    const uint32_t file = qvr1::testing::GamePool::Block(64);
    std::fill_n(rex::GuestPtr<uint8_t>(file), 64, uint8_t{0});
    rex::Store<int32_t>(file + 16, 5);
    // The memory holds the count of 5 in both cases and just the counted size differs, so a wrong
    // result for the short file means that the count was read past the end of the load.
    qvr1::testing::LoaderPools::Handle(1, file, c.counted);
    Live(1).character = 3;
    Status(1).character = 3;
    Status(1).portrait_data = file;
    StatusPlaceHudElements(1);
    EXPECT_EQ(Status(1).sprite_base, c.sprite_base);
  }
}

TEST_F(HudStatusTest, TheSkillWheelTurnsInTheFrameUnderThePortraitAndSideOneMirrorsIt) {
  // The placed rectangle of a slot: its offset plus its corners.
  struct Box {
    float x0, y0, x1, y1;
  };
  const auto box = [](int32_t side, int32_t slot) {
    const HudElement& e = HudSlot(side, slot);
    return Box{e.position.x + e.corner0.x, e.position.y + e.corner0.y, e.position.x + e.corner1.x,
               e.position.y + e.corner1.y};
  };
  // Strict comparisons: boxes that merely share an edge do not overlap.
  const auto overlap = [](const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  constexpr int32_t kEntries = 4;
  // The counts have to be in place before the start step, which works out the wheel's spacing from
  // them. The slots are then initialised before the icons are placed.
  for (int32_t p = 0; p < kHudPlayers; ++p) Live(p).skill_count = kEntries;
  StatusHudStartStep();
  for (int32_t p = 0; p < kHudPlayers; ++p) {
    StatusSlotsInit(p);
    StatusPlaceSkillIcons(p);
  }
  for (int32_t i = 0; i < kEntries; ++i) {
    SCOPED_TRACE(i);
    // Each wheel entry has two slots, one counted from 30 and its label from 37, and both have to
    // keep to the frame.
    for (const int32_t slot : {30 + i, 37 + i}) {
      const Box own = box(0, slot);
      const Box mirror = box(1, slot);
      EXPECT_GE(own.x0, 80.0f) << "slot " << slot << " left of the 16:9 frame";
      EXPECT_GT(own.x1, own.x0) << "slot " << slot << " has no size";
      // Mirroring over a width of 960 swaps left and right, so side 1 starts where side 0 ends: a
      // box from 100 to 140 becomes one from 820 to 860.
      EXPECT_EQ(mirror.x0, 960.0f - own.x1) << "slot " << slot;
      EXPECT_EQ(mirror.y0, own.y0) << "slot " << slot;
      for (const int32_t top : {0, 2, 19}) EXPECT_FALSE(overlap(own, box(0, top))) << slot << " covers slot " << top;
    }
    // Compares each label with the next, and the modulo pairs the last with the first.
    EXPECT_NE(float{HudSlot(0, 37 + i).tex_coord0.x}, float{HudSlot(0, 37 + (i + 1) % kEntries).tex_coord0.x})
        << "each entry's label has a picture of its own";
  }
}

}  // namespace
