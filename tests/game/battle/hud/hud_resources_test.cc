// The HUD's shared slots: their settings from the set-up, the round timer's
// and the clock's digits, and the set-up watcher's events.
#include <gtest/gtest.h>

#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/state/battle_events.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/hud_fixture.h"

namespace {

using qvr1::testing::HeardEvents;
using qvr1::testing::HudTest;
// Column and row of a digit cell, from a slot's texture rectangle and its layout entry.
using Cell = std::pair<int32_t, int32_t>;

// Checks how the HUD's shared slots are filled: the tests write battle state, call a HUD routine
// and read the elements back through HudSlot. SetUp prepares the fixture, turns on event
// recording, links the HUD's resources to the battle interface and then fills the layout. Digits
// are compared as atlas cells, not as raw texture coordinates. Live() is the set-up block written
// as the current state, and Copy() is the block reached through player_block0 that holds the
// earlier values; the watcher test works on the difference between the two.
class HudResourcesTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    qvr1::testing::HearEveryEvent();
    HudInitWithoutFiles();
  }
  // The block tied to the interface, without files to request.
  static void HudInitWithoutFiles() {
    gHudResources->player_block0 = rex::GuestAddressOf(&BattleIf().player_block[0]);
    gHudResources->setup = BattleIf().setup;
    HudLayoutFill();
  }
  // Divides the distance from the slot's base rectangle by that rectangle's size, so the base
  // rectangle is cell {0, 0}. With a base 16 wide, a start 32 to its right is column 2. The cast
  // truncates, and the base must have a width and height other than zero.
  static Cell CellOf(int32_t slot) {
    const HudRect& c = gHudObjects->blocks_c[0][slot];
    const HudElement& e = HudSlot(0, slot);
    return {static_cast<int32_t>((e.tex_coord0.x - c.x0) / (c.x1 - c.x0)),
            static_cast<int32_t>((e.tex_coord0.y - c.y0) / (c.y1 - c.y0))};
  }
  // Compares red, green and blue but leaves alpha out, because the fraction digits take the
  // timer's colour with an alpha of their own.
  static bool ColourIs(int32_t slot, const hud_constants::Colour& c) {
    const Vec4& v = HudSlot(0, slot).colour;
    return v.x == c.r && v.y == c.g && v.z == c.b;
  }
  HudSetupBlock& Live() { return SetupBlock(); }
  static HudSetupBlock& Copy() { return *rex::GuestPtr<HudSetupBlock>(gHudResources->player_block0); }
};

TEST_F(HudResourcesTest, TheTimerShowsSecondsAndFractionsUpTo99) {
  namespace k = hud_constants;
  struct Case {
    int32_t frames;
    Cell tens, units;  // four columns
    int32_t tenths, hundredths;
    const k::Colour* colour;  // null: unchanged
  };
  // The timer counts 60 frames to a second. 599 frames are 9 seconds and 59 frames: digit 9 lies
  // at column 9 % 4 = 1, row 9 / 4 = 2, and 59 * 100 / 60 gives 98 hundredths. The seconds stop at
  // 99 but the fraction does not: 40000 frames are 666 seconds and 40 frames, shown as 99 and 66.
  // The warning colour ends at 600 frames, where ten seconds are reached.
  const Case cases[] = {
      {599, {0, 0}, {1, 2}, 9, 8, &k::kHudColourWarn},
      {600, {1, 0}, {0, 0}, 0, 0, &k::kHudColourTimer},
      {0, {0, 0}, {0, 0}, 0, 0, nullptr},
      {5999, {1, 2}, {1, 2}, 9, 8, &k::kHudColourTimer},
      {6000, {1, 2}, {1, 2}, 0, 0, &k::kHudColourTimer},
      {40000, {1, 2}, {1, 2}, 6, 6, &k::kHudColourTimer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // A grey that the table does not expect, so that the case of 0 frames can show that the colour
    // was left as it was.
    HudSlot(0, 54).colour = Vec4{0.5f, 0.5f, 0.5f, 1.0f};
    HudSetTimer(c.frames);
    EXPECT_EQ(CellOf(54), c.tens);
    EXPECT_EQ(CellOf(55), c.units);
    EXPECT_EQ(CellOf(56), (Cell{c.tenths, 0}));
    EXPECT_EQ(CellOf(57), (Cell{c.hundredths, 0}));
    if (c.colour != nullptr) {
      EXPECT_TRUE(ColourIs(54, *c.colour));
      EXPECT_TRUE(ColourIs(56, *c.colour));
      EXPECT_EQ(HudSlot(0, 56).colour.w, k::kHudFractionAlpha);
    } else {
      EXPECT_EQ(HudSlot(0, 54).colour.x, 0.5f);
    }
  }
}

TEST_F(HudResourcesTest, TheClockRebuildsOnlyThePairsThatChanged) {
  struct Case {
    int32_t frames;
    int32_t minutes, seconds;  // as shown
  };
  // Minutes stop at 99 while seconds keep running: 6000000 frames are 100000 seconds, or 1666
  // minutes and 40 seconds, shown as 99 and 40. The clock's atlas has five columns, so a 9 lies at
  // column 4, row 1.
  const Case cases[] = {{215999, 59, 59}, {216000, 60, 0}, {360000, 99, 0}, {6000000, 99, 40}};
  // No time gives -1, so the first call finds both pairs changed and builds them.
  gHudResources->clock_minutes = -1;
  gHudResources->clock_seconds = -1;
  gHudResources->clock_fraction = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    HudSetClock(c.frames);
    EXPECT_EQ(CellOf(66), (Cell{(c.minutes / 10) % 5, (c.minutes / 10) / 5}));
    EXPECT_EQ(CellOf(67), (Cell{(c.minutes % 10) % 5, (c.minutes % 10) / 5}));
    EXPECT_EQ(CellOf(68), (Cell{(c.seconds / 10) % 5, (c.seconds / 10) / 5}));
    EXPECT_EQ(CellOf(69), (Cell{(c.seconds % 10) % 5, (c.seconds % 10) / 5}));
  }
  // An unchanged value rebuilds nothing: a pair changed behind the clock's back stays.
  HudSlot(0, 66).tex_coord0.x = 999.0f;
  // Must repeat the frame count of the last case, since it is the equality with the stored values
  // that leaves slot 66 alone.
  HudSetClock(6000000);
  EXPECT_EQ(HudSlot(0, 66).tex_coord0.x, 999.0f);
}

TEST_F(HudResourcesTest, SharedSlotsFollowTheSetUp) {
  BattleIf().status_records_b[1] = rex::GuestAddressOf(&Status(1));
  Status(1).character = 23;
  // For both times -1 is a setting and not a duration: the round timer becomes the infinite image,
  // and the clock is left out.
  Live().round_timer = -1;
  Live().clock = -1;
  Live().group_b = 2;
  HudResourcesSetup();
  const HudResources& r = *gHudResources;
  EXPECT_EQ(r.has_set_a, 1);
  EXPECT_EQ(r.has_set_d, 0);
  EXPECT_EQ(r.has_group_b, 1);
  EXPECT_EQ(r.has_centre, 1);
  EXPECT_EQ(HudSlot(0, 54).corner1.x, hud_constants::kHudInfiniteSize[0]) << "the infinite image";
  // Bits 0x20 and 0x40 let an element follow its player's x and y offsets, so this slot moves on
  // both axes.
  EXPECT_EQ(HudSlot(0, 54).flags, 0x60u);
  EXPECT_EQ(HudSlot(0, 55).texture_index, -1) << "no digits for an infinite timer";
  EXPECT_EQ(HudSlot(0, 53).flags, 0x61u);
  EXPECT_EQ(HudSlot(0, 63).flags, 0u) << "no clock";
  EXPECT_EQ(HudSlot(0, 75).texture_index, 21);
  EXPECT_EQ(HudElementPlayer(HudSlot(0, 80)), 2);
  const HudRect& c58 = gHudObjects->blocks_c[0][58];
  EXPECT_EQ(HudSlot(0, 58).tex_coord0.x, c58.x0 + (c58.x1 - c58.x0)) << "character 23 samples the next cell";
}

TEST_F(HudResourcesTest, TheTimerDrawsOnItsPanel) {
  // The rectangle as placed on screen: the corners are relative to the element's position.
  const auto drawn = [](int32_t slot) {
    const HudElement& e = HudSlot(0, slot);
    return HudRect{e.position.x + e.corner0.x, e.position.y + e.corner0.y, e.position.x + e.corner1.x,
                   e.position.y + e.corner1.y};
  };
  // An infinite timer fills slot 54 alone, while a counted one fills 54 to 57, so the second value
  // is the last slot to check.
  for (const auto& [timer, last] : {std::pair{int16_t{-1}, 54}, {int16_t{300}, 57}}) {
    SCOPED_TRACE(timer);
    Live().round_timer = timer;
    HudResourcesSetup();
    // Read again after each set-up, so that panel and digits come from the same layout. Touching
    // the panel's edge still counts as being on it.
    const HudRect panel = drawn(52);
    for (int32_t slot = 54; slot <= last; ++slot) {
      const HudRect r = drawn(slot);
      EXPECT_TRUE(r.x0 >= panel.x0 && r.x1 <= panel.x1 && r.y0 >= panel.y0 && r.y1 <= panel.y1)
          << "slot " << slot << " at " << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1;
    }
  }
}

TEST_F(HudResourcesTest, TheWatcherRaisesTimerAndGroupEvents) {
  gHudResources->has_set_a = 1;
  gHudResources->has_group_b = 1;
  gHudResources->has_group_c = 1;
  struct Case {
    bool watch;
    int16_t timer_before, timer_now;
    int16_t b_before, b_now, c_before, c_now;
    std::vector<int32_t> events;
  };
  // The events answer to falls, not to changes: a timer going from 0 to 5 and a group B going from
  // 2 to 3 raise nothing. The last case lets all three values fall with the watch off and expects
  // silence.
  const Case cases[] = {
      {true, 1, 0, 3, 3, 1, 1, {kEventTimerOut}},
      {true, 0, 5, 3, 3, 1, 1, {}},
      {true, 9, 9, 3, 2, 1, 1, {kEventGroupBFell}},
      {true, 9, 9, 2, 3, 1, 0, {kEventGroupCFell}},
      {false, 1, 0, 3, 2, 1, 0, {}},
  };
  for (const Case& c : cases) {
    gHudResources->watch_enabled = c.watch ? 1 : 0;
    // Both blocks are written in full for the values under test, so nothing that the previous call
    // left in them can affect this case.
    Copy().round_timer = c.timer_before;
    Live().round_timer = c.timer_now;
    Copy().group_b = c.b_before;
    Live().group_b = c.b_now;
    Copy().group_c = c.c_before;
    Live().group_c = c.c_now;
    HeardEvents().clear();
    HudCheckSetupChanges();
    std::vector<int32_t> heard;
    for (const auto& e : HeardEvents()) heard.push_back(e.id);
    EXPECT_EQ(heard, c.events) << c.timer_before << " " << c.timer_now;
  }
  EXPECT_EQ(CellOf(54), (Cell{0, 0})) << "the timer display followed 0";
}

}  // namespace
