// Sub-screen E's numbers on a relocated sheet of digit glyphs: the digits and
// places a value draws (no leading zeros, 0 as one digit, a million and more
// as 999,999), the price set's tint, and the points counter rolling 33 a
// frame with its tick at once and every 11 frames and its closing sound (played
// on the sound rig's slot 0 at the shop's effect volume), idle while the
// points panel is still opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_numbers.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/audio/constants.h"
#include "tests/game/frontend/hub/shop_fixture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

// Checks numbers by reading the glyph records back from the draw list. The sheet built here gives
// each image its own texture index and x, so a posted record tells both which glyph was drawn and
// on which place. The counter's tests set the shown value in the task's work area, the target in
// the player's save record, and the tick timer and panel task in the screen's globals, then call
// the counter once per frame. NewFrame must come between frames, because the scratch area holds
// eight records.
constexpr float kEffectVolume = 0.625f;
constexpr int32_t kGlyphs = 34;  // images 0 to 33: the points' glyphs from 4, the prices' from 24

class ShopNumbersTest : public qvr1::testing::ShopDrawTest {
 protected:
  void SetUp() override {
    ShopDrawTest::SetUp();
    ScreenEGlobals->sprite_sets[shop::kPointsSet] = Sheet();
    ScreenEGlobals->sprite_sets[shop::kPriceSet] = Sheet();
    // The counter reads its target from this record through the player tables, so the record
    // starts as zeros before a test sets its points.
    std::fill_n(rex::GuestPtr<uint8_t>(record_.address()), kSaveRecordSize, uint8_t{0});
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record_.address();
    panel_ = Task();
    ScreenEGlobals->tasks[shop::kCounterPanelElement] = panel_;
    Panel().mode = 1;
    counter_ = Task();
    *rex::GuestPtr<Vec4>(offset_.address()) = Vec4{1000.0f, 0.0f, 0.0f, 0.0f};
    sound_.emplace(std::initializer_list<int32_t>{0});
    gGameState->settings.volumes[kSoundVolumeSetting] = kEffectVolume;
  }
  void TearDown() override {
    // The sound rig was set up last and goes first, before the base resets the screen and the
    // pools.
    sound_.reset();
    ShopDrawTest::TearDown();
  }
  // A relocated sheet: image i has texture index 100 + i and is placed at x = 10 i, z = 20.
  static uint32_t Sheet() {
    // One block holds everything: the offset table from byte 32, 34 offsets of 4 bytes, the
    // entries from byte 168, then the frame keys and the part keys.
    constexpr uint32_t kTable = 32;
    constexpr uint32_t kEntries = kTable + 4 * kGlyphs;
    constexpr uint32_t kKeys = kEntries + kGlyphs * sizeof(ShapeEntry);
    constexpr uint32_t kBytes = kKeys + kGlyphs * (sizeof(ShapeFrameKey) + sizeof(ShapePartKey));
    const uint32_t sheet = PoolAlloc(kBytes, 0, 0, 0);
    std::fill_n(rex::GuestPtr<uint8_t>(sheet), kBytes, uint8_t{0});
    SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
    // Marked as relocated, the sheet must already hold guest addresses in image_table, frame_keys
    // and part_keys. The offset table stays relative to the sheet's start.
    header.marker = kSpriteSheetRelocated;
    header.image_count = kGlyphs;
    header.image_table = sheet + kEntries;
    header.image_offset_count = kGlyphs;
    header.image_offsets = kTable;
    for (int32_t i = 0; i < kGlyphs; ++i) {
      const uint32_t entry = sheet + kEntries + static_cast<uint32_t>(i) * sizeof(ShapeEntry);
      const uint32_t frame = sheet + kKeys + static_cast<uint32_t>(i) * sizeof(ShapeFrameKey);
      const uint32_t part =
          sheet + kKeys + kGlyphs * sizeof(ShapeFrameKey) + static_cast<uint32_t>(i) * sizeof(ShapePartKey);
      rex::Store<uint32_t>(sheet + kTable + 4 * static_cast<uint32_t>(i), entry - sheet);
      ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
      e.corner0 = Vec4{-4.0f, -6.0f, 0.0f, 0.0f};
      e.corner1 = Vec4{4.0f, 6.0f, 0.0f, 0.0f};
      e.frame_key_count = 1;
      e.frame_keys = frame;
      e.part_key_count = 1;
      e.part_keys = part;
      rex::GuestPtr<ShapeFrameKey>(frame)->position = Vec4{10.0f * static_cast<float>(i), 0.0f, 20.0f, 1.0f};
      ShapePartKey& look = *rex::GuestPtr<ShapePartKey>(part);
      // Index and x both come from i, which lets PostedDigits work backwards: texture 111 at x
      // 1040 with offset 1000 is glyph 11 on place 4.
      look.texture_index = static_cast<uint32_t>(100 + i);
      look.tex_rect[2] = 8.0f;
    }
    PreparedBlockRecord(sheet);
    return sheet;
  }
  SpriteAnimWork& Panel() const { return *rex::GuestPtr<SpriteAnimWork>(panel_ + kSpriteTaskWorkOffset); }
  ScreenENumberWork& Counter() const { return *rex::GuestPtr<ScreenENumberWork>(counter_ + kSpriteTaskWorkOffset); }
  SaveRecord& Record() { return *rex::GuestPtr<SaveRecord>(record_.address()); }
  // The glyphs posted this frame (image = texture index - 100) and the places they stand on (x / 10 from the offset).
  static std::vector<std::pair<int32_t, int32_t>> PostedDigits(float offset_x) {
    // The pairs keep the order of posting, so the expected lists also fix that the highest digit
    // is drawn first.
    std::vector<std::pair<int32_t, int32_t>> digits;
    for (int32_t k = 0; k < gDrawList->count; ++k) {
      digits.emplace_back(static_cast<int32_t>(Posted(k).texture_index) - 100,
                          static_cast<int32_t>((Posted(k).position.x - offset_x) / 10.0f));
    }
    return digits;
  }

  qvr1::testing::GuestRegion record_{kSaveRecordSize};
  qvr1::testing::GuestRegion offset_{sizeof(Vec4)};
  uint32_t panel_ = 0;
  uint32_t counter_ = 0;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
};

TEST_F(ShopNumbersTest, AValueDrawsItsDigitsOnTheirPlacesWithoutLeadingZeros) {
  using Digits = std::vector<std::pair<int32_t, int32_t>>;  // glyph image, place image
  struct Case {
    int32_t value;
    Digits expected;
  };
  // A digit's glyph is the first glyph plus the digit, and its place is the first glyph plus the
  // power of ten. So 7 is image 11 on place 4, and in 908070 the inner zeros are drawn as image 4.
  // A negative value draws as a single 0.
  const Case cases[] = {
      {0, {{4, 4}}},
      {7, {{11, 4}}},
      {1000, {{5, 7}, {4, 6}, {4, 5}, {4, 4}}},
      {908070, {{13, 9}, {4, 8}, {12, 7}, {4, 6}, {11, 5}, {4, 4}}},
      {1234567, {{13, 9}, {13, 8}, {13, 7}, {13, 6}, {13, 5}, {13, 4}}},
      {-5, {{4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The first four values alone post 12 glyphs, more than the scratch area's eight records, so
    // each value needs an emptied frame.
    NewFrame();
    ScreenEDrawNumber(shop::kPointsSet, shop::kPointsGlyphs, c.value, offset_.address());
    EXPECT_EQ(PostedDigits(1000.0f), c.expected);
  }
  // These checks look at the last value's glyph, since each NewFrame starts the list again at
  // index 0.
  EXPECT_FLOAT_EQ(Posted(0).colour.y, 1.0f) << "set 3 is drawn white";
  EXPECT_FLOAT_EQ(Posted(0).x0, -4.0f);
  EXPECT_FLOAT_EQ(Posted(0).u_b, 8.0f);
  EXPECT_EQ(Posted(0).data, ScreenEGlobals->buffers[6 + shop::kPointsSet]);
  EXPECT_EQ(Posted(0).parameter, (32u + shop::kPointsSet) << 12);

  // Only green is lowered, so a price drawn in white would show 1.0 where 0.25 is expected.
  ScreenEGlobals->tint = Vec4{1.0f, 0.25f, 1.0f, 1.0f};
  NewFrame();
  // The counter's task serves as a price task here; its work area has the same layout.
  ScreenENumberWork& price = *rex::GuestPtr<ScreenENumberWork>(counter_ + kSpriteTaskWorkOffset);
  price.value = 3000;
  price.offset = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  ScreenENumberTask(counter_);
  EXPECT_EQ(PostedDigits(0.0f), (Digits{{27, 27}, {24, 26}, {24, 25}, {24, 24}})) << "prices from image 24";
  EXPECT_FLOAT_EQ(Posted(0).colour.y, 0.25f) << "set 2 is drawn in the tint";
}

TEST_F(ShopNumbersTest, TheCounterRolls33AFrameTickingEvery11FramesAndClosesOnArrival) {
  struct Case {
    int32_t shown, points;
    int32_t frames;              // until the counter shows the points
    std::vector<int32_t> ticks;  // the frames (from 1) that play the tick
  };
  // The second case goes 967, 934, 901 and then stops at 900 instead of passing it, in 4 frames
  // and so with one tick. The third needs 825 / 33 = 25 frames, long enough for ticks at 1, 12 and
  // 23.
  const Case cases[] = {
      {900, 933, 1, {1}},
      {1000, 900, 4, {1}},
      {0, 33 * 25, 25, {1, 12, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points - c.shown);
    Counter().value = c.shown;
    Record().points = c.points;
    // A timer of 0 is what makes the first frame tick at once.
    ScreenEGlobals->tick_timer = 0;
    std::vector<int32_t> ticks;
    int32_t frame = 0;
    bool closed = false;
    // The closing sound ends the loop. The limit keeps a counter that never arrives from hanging
    // the test; the frame count check then fails.
    while (!closed && frame < 100) {
      ++frame;
      // Cleared before each frame, so that a sound is counted in the frame that started it.
      sound_->Clear();
      NewFrame();
      ScreenEPointsCounter(counter_);
      const std::vector<int32_t> played = sound_->Sounds(0);
      if (std::ranges::count(played, shop::kSoundTick) != 0) ticks.push_back(frame);
      if (std::ranges::count(played, shop::kSoundCounted) != 0) {
        closed = true;
        EXPECT_TRUE(sound_->Sounding(0) == std::vector<int32_t>{shop::kSoundCounted}) << "the tick is stopped";
      }
      if (!played.empty()) {
        EXPECT_EQ(sound_->Volume(0), kEffectVolume) << "the game state's effect volume";
      }
      // The closing frame is left out because its last step may be shorter: from 1000, four full
      // steps would give 868, not 900.
      if (!closed) {
        const int32_t step = c.points > c.shown ? 33 : -33;
        EXPECT_EQ(Counter().value, c.shown + step * frame) << frame;
      }
      EXPECT_GT(gDrawList->count, 0) << "drawn every frame";
    }
    EXPECT_EQ(frame, c.frames);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(Counter().value, c.points);
    // Arrival sets the timer back even in the middle of an 11-frame interval, so the next roll
    // ticks at once again.
    EXPECT_EQ(ScreenEGlobals->tick_timer, 0);
  }
}

TEST_F(ShopNumbersTest, TheCounterWaitsForThePanelsLoop) {
  Counter().value = 500;
  Record().points = 100;
  // Value, points and timer all have work waiting, so any step taken before the panel is ready
  // would show.
  ScreenEGlobals->tick_timer = 6;
  Panel().mode = -1;
  NewFrame();
  ScreenEPointsCounter(counter_);
  EXPECT_EQ(Counter().value, 500);
  EXPECT_EQ(ScreenEGlobals->tick_timer, 6);
  EXPECT_EQ(gDrawList->count, 0);
  Panel().mode = 1;
  ScreenEPointsCounter(counter_);
  // One step of 33 down from 500, with the waiting frame not made up for.
  EXPECT_EQ(Counter().value, 467);
  EXPECT_EQ(ScreenEGlobals->tick_timer, 5) << "no tick while the timer runs";
}

}  // namespace
