// The battle-mode-4 panels over a real renderer: the input icons' table, the
// command display, which lights its mark exactly when the fighter's recent
// inputs complete the shown command and starts side 0's inputs inside the
// frame, and the statistics panels' place.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/mode4_panels.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr uint32_t kPanelsSheetBytes = 4 + 28 + 4 * 67 + 20;

class HudPanelsTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    pool_.emplace();
    HudLayoutFill();
    // A sheet whose only image is 66, 20 x 10.
    const uint32_t sheet = qvr1::testing::GamePool::Block(kPanelsSheetBytes);
    std::fill_n(rex::GuestPtr<uint8_t>(sheet), kPanelsSheetBytes, uint8_t{0});
    auto& header = *rex::GuestPtr<SpriteSheet>(sheet);
    header.image_offset_count = 67;
    header.image_offsets = 28;
    const uint32_t record = 28 + 4 * 67;
    rex::Store<uint32_t>(sheet + 28 + 4 * 66, record);
    rex::Store<int16_t>(sheet + record + 16, 20);
    rex::Store<int16_t>(sheet + record + 18, 10);
    gHudResources->sprite_data = sheet;
    std::fill_n(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), sizeof(BattleWork), uint8_t{0});
    *gBattleWork = gBattleWorkBlock.address();
    PlayerStatus& s = gBattleInterfaceBlock->status[0];
    s.player = 0;
    BattleIf().status_records_b[0] = rex::GuestAddressOf(&s);
    // The command: inputs (kind 0, code 1), (kind 1, code 3), (kind 0, code 0).
    list_ = qvr1::testing::GamePool::Block(16);
    auto& c = *rex::GuestPtr<CommandRecord>(list_);
    c = CommandRecord{};
    c.skill_id = 9;
    c.inputs[0] = static_cast<uint8_t>(HudInputIconIndex(0, 1));
    c.inputs[1] = static_cast<uint8_t>(HudInputIconIndex(1, 3));
    c.inputs[2] = static_cast<uint8_t>(HudInputIconIndex(0, 0));
    c.inputs[3] = kCommandInputEnd;
    s.command_list = list_;
    s.command_count = 1;
    s.shown_command = 0;
  }
  void TearDown() override {
    *gBattleWork = 0;
    pool_.reset();
    BatchTest::TearDown();
  }
  // Fills the ring from `start` + 1 with inputs {kind, code}; the end index is `end`.
  void Ring(int32_t start, int32_t end, const std::vector<std::pair<int16_t, int16_t>>& inputs) {
    CommandState& f = gBattleWorkBlock->fighters[0].command;
    for (auto& entry : f.queue) entry.node = 0u;
    f.reset_word = start;
    f.queue_write = end;
    for (size_t i = 0; i < inputs.size(); ++i) {
      const uint32_t input = inputs_.address() + 4u * static_cast<uint32_t>(i);
      rex::Store<int16_t>(input, inputs[i].first);
      rex::Store<int16_t>(input + 2, inputs[i].second);
      f.queue[(start + 1 + static_cast<int32_t>(i)) % 32].node = input;
    }
  }
  // Whether the frame drew the mark: a batch after the icons' one.
  bool MarkDrawn() {
    const auto drawn = TakeDrawnBatches();
    return drawn.size() == 3;  // the band, the icons, the mark
  }

  std::optional<qvr1::testing::GamePool> pool_;
  qvr1::testing::GuestRegion inputs_{256};
  uint32_t list_ = 0;
};

TEST_F(HudPanelsTest, InputsMapToTheirIcons) {
  namespace k = hud_constants;
  struct Case {
    int32_t kind, code, expected;
  };
  const Case cases[] = {{1, 3, k::kHudInputIcons[1][5]},
                        {2, 12, k::kHudInputIcons[2][4]},
                        {0, 4, k::kHudInputIcons[0][3]},
                        {3, 0, -1},
                        {0, 15, -1},
                        {-1, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(HudInputIconIndex(c.kind, c.code), c.expected) << c.kind << " " << c.code;
}

TEST_F(HudPanelsTest, TheMarkLightsExactlyWhenTheInputsCompleteTheCommand) {
  struct Case {
    const char* what;
    int32_t start, end;
    std::vector<std::pair<int16_t, int16_t>> inputs;
    bool mark;
  };
  const Case cases[] = {
      {"the whole command, more inputs after it", 4, 9, {{0, 1}, {1, 3}, {0, 0}, {0, 2}}, true},
      {"the whole command, wrapping the ring", 30, 4, {{0, 1}, {1, 3}, {0, 0}}, true},
      {"one input wrong", 4, 9, {{0, 1}, {1, 4}, {0, 0}}, false},
      {"the command cut short by the end index", 4, 6, {{0, 1}, {1, 3}, {0, 0}}, false},
      {"nothing after the start", 4, 5, {}, false},
      {"an empty entry", 4, 9, {{0, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ring(c.start, c.end, c.inputs);
    HudDrawCommandInputs(0);
    EXPECT_EQ(MarkDrawn(), c.mark);
  }
  // A command made from the placeholder lights only for the skill being performed.
  PlayerStatus& s = gBattleInterfaceBlock->status[0];
  s.shown_from_placeholder = 1;
  s.entry_skill = 8;
  Ring(4, 9, {{0, 1}, {1, 3}, {0, 0}});
  HudDrawCommandInputs(0);
  EXPECT_FALSE(MarkDrawn());
  s.entry_skill = 9;
  HudDrawCommandInputs(0);
  EXPECT_TRUE(MarkDrawn());
}

TEST_F(HudPanelsTest, SideZerosInputsStartKbInsideTheFramesLeftEdge) {
  // The 960-wide layout centred on a narrower frame shows it from (960 - width) / 2; a wider frame shows it whole.
  struct Case {
    float frame_width, first_x;
  };
  const Case cases[] = {{796.0f, 98.0f}, {640.0f, 176.0f}, {960.0f, 16.0f}, {1280.0f, 16.0f}};
  gBattleInterfaceBlock->status[0].shown_command = -1;
  Ring(4, 6, {{0, 1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame_width);
    *gFrameWidth = c.frame_width;
    HudDrawCommandInputs(0);
    const auto drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 2u);  // the band, the input's panel
    float left = drawn[1].vertices.front().x;
    for (const auto& v : drawn[1].vertices) left = std::min(left, v.x);
    EXPECT_FLOAT_EQ(left, c.first_x);
  }
}

TEST_F(HudPanelsTest, BothSidesStatisticsPanelsStandInsideTheWideFrame) {
  // The HUD's 960-wide layout of which a 16:9 frame shows 80 to 880 across and 0 to 450 down.
  constexpr float kFrameLeft = 80.0f, kFrameRight = 880.0f, kFrameBottom = 450.0f;
  for (int32_t side = 0; side < kHudPlayers; ++side) {
    SCOPED_TRACE(side);
    PlayerStatus& s = gBattleInterfaceBlock->status[side];
    BattleIf().status_records_b[side] = rex::GuestAddressOf(&s);
    // Rows of one to four digits, the rates at three, every trend shown.
    s.stats_a = 12;
    s.event_value_a = 7;
    s.event_value_b = 1234;
    s.stats_b = 1234;
    s.stats_c[0] = 125;
    s.stats_c[1] = 100;
    for (int32_t i = 0; i < 6; ++i) s.stats_d[i] = i % 2 == 0 ? 100 : -100;
    HudDrawStatsPanel(side);
    const auto drawn = TakeDrawnBatches();
    ASSERT_FALSE(drawn.empty());
    float left = kFrameRight, right = kFrameLeft, bottom = 0.0f;
    for (const auto& batch : drawn) {
      for (const auto& v : batch.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::max(bottom, v.y);
      }
    }
    EXPECT_GE(left, kFrameLeft);
    EXPECT_LE(right, kFrameRight);
    EXPECT_LE(bottom, kFrameBottom);
  }
}

}  // namespace
