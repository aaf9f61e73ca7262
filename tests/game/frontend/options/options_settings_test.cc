// The stored settings: the defaults SettingsApply writes and the driver, pad
// and renderer calls it makes; the active pad configurations BigMenuPadConfigApply
// derives; SettingsApplyLoaded's calls, and what it does with values a save
// record brought from outside the ranges the game uses.
#include "game/frontend/options/shared/stored_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/frontend/options/shared/constants.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::kSkip;
using qvr1::testing::LogCapture;
using qvr1::testing::StepRecorder;
using PadBytes = std::array<uint8_t, kPadMapBytes>;

// Byte 0 is the control type, byte 1 the vibration setting, and bytes 2 to 9 are the actions of
// buttons 0 to 7. The log checks in the last test show the offset: action 99 in byte 2 is reported
// for button 0, and 16 in byte 9 for button 7.
constexpr PadBytes kDefaultPad = {0, 1, 0, 5, 0, 3, 2, 8, 4, 1};
constexpr uint32_t kOtherPadFlag = 0x100;  // a flag the settings leave as it is

// Calls SettingsApply, BigMenuPadConfigApply and SettingsApplyLoaded directly, with no menu
// running. The driver and renderer calls they make end up in steps_ while a CallsHeard is alive,
// and the tests compare those lines along with the game state and the pad flags.
class OptionsSettingsTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    steps_.otherwise = kSkip;
    steps_.stand_ins.IfAsked("RenderSetPlatformPair") = qvr1::testing::Gives(0u);
    // With player p mapped to record p, PadFlags can index the records by player number.
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
  }
  static uint32_t PadFlags(uint32_t player) { return gPadBlock->records[player].flags; }
  // Copies into an array so that one comparison covers the whole configuration. The pointer must
  // have kPadMapBytes readable bytes behind it.
  static PadBytes Bytes(const uint8_t* config) {
    PadBytes bytes;
    std::copy_n(config, bytes.size(), bytes.begin());
    return bytes;
  }
  // The steps heard, as name(arguments).
  std::vector<std::string> Heard() const {
    // The filter accepts every name, so a call nobody expected shows up in the list and breaks an
    // exact comparison.
    return qvr1::testing::HeardLines(steps_, [](std::string_view) { return true; });
  }

  StepRecorder steps_;
};

TEST_F(OptionsSettingsTest, ApplyOnAClearedGameStateWritesTheDefaultsAndAppliesThem) {
  // Both bits start set, so the check at the end shows that the vibration bit is cleared and the
  // other one survives.
  for (uint32_t p = 0; p < 2; ++p) gPadBlock->records[p].flags = kPadFlagVibrationOff | kOtherPadFlag;
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    SettingsApply(gGameState.address());
  }
  const GameState& s = *gGameState;
  for (uint32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(Bytes(s.default_pad_maps[p]), kDefaultPad) << "active " << p;
    EXPECT_EQ(Bytes(s.settings.pad_maps[p]), kDefaultPad) << "stored " << p;
  }
  EXPECT_EQ(s.settings.values[0], 1);
  EXPECT_EQ(s.settings.values[1], 1);
  EXPECT_EQ(s.settings.values[2], -1);
  for (const auto& word : s.settings.words) EXPECT_EQ(word, 0);
  EXPECT_EQ(s.settings.byte_setting, 51);
  EXPECT_EQ(s.settings.output_mode, 1);
  for (const auto& volume : s.settings.volumes) EXPECT_EQ(volume, 1.0f);
  EXPECT_EQ(s.settings.rules_switch, 0);
  // The whole list is compared, so an extra call or another order fails. Output mode 1 goes with a
  // master effect of 0.
  const std::vector<std::string> expected = {
      "StreamSetVolume(0,1.000000)",
      "StreamSetVolume(1,1.000000)",
      "RenderSetScaledParam(" + std::to_string(options::kLevelDefaultFraction) + ")",
      "RenderSetPlatformPair(0,0)",
      "SoundMasterEffectEnable(0)",
      "SoundCommandSetOutputMode(1)"};
  EXPECT_EQ(Heard(), expected);
  for (uint32_t p = 0; p < 2; ++p) EXPECT_EQ(PadFlags(p), kOtherPadFlag) << "vibration on for player " << p;
}

TEST_F(OptionsSettingsTest, ApplyOnAnotherRecordLeavesGameStateButItsVolumesAndActivePads) {
  rex::GuestLocal<GameState> other;
  // Each value here differs from its default, so it is plain which ones the call overwrites. The
  // volumes and active pads of gGameState are written even though another record is passed; its
  // rules and stored pads are not.
  gGameState->settings.volumes[0] = 0.25f;
  gGameState->settings.values[0] = 7;
  gGameState->settings.pad_maps[0][0] = 2;
  gGameState->default_pad_maps[1][0] = 2;
  other->settings.byte_setting = 9;
  qvr1::testing::CallsHeard calls_heard(steps_);
  SettingsApply(other.address());
  EXPECT_EQ(gGameState->settings.volumes[0], 1.0f);
  EXPECT_EQ(gGameState->settings.values[0], 7) << "gGameState's own rules stay";
  EXPECT_EQ(gGameState->settings.pad_maps[0][0], 2) << "gGameState's stored pads stay";
  EXPECT_EQ(Bytes(gGameState->default_pad_maps[1]), kDefaultPad) << "the active pads are gGameState's";
  EXPECT_EQ(Bytes(other->settings.pad_maps[1]), kDefaultPad);
  EXPECT_EQ(other->settings.byte_setting, 51);
}

TEST_F(OptionsSettingsTest, PadConfigApplyDerivesTheActiveRecordsByType) {
  struct Case {
    uint8_t type;
    uint8_t vibration;
    PadBytes active;  // from an active record of all 0xEE
    uint32_t mode;    // PadSetFlags mode: 1 sets the vibration-off bit
  };
  const PadBytes custom = {2, 1, 15, 7, 6, 5, 3, 8, 4, 2};
  // Types 0 and 1 bring button layouts of their own and ignore the stored buttons. Type 2 takes
  // all ten stored bytes as they are. Type 5 passes on only the type and vibration bytes, so the
  // eight button bytes keep their 0xEE.
  const Case cases[] = {
      {0, 1, {0, 1, 0, 5, 0, 3, 2, 8, 4, 1}, 0},
      {1, 0, {1, 0, 0, 5, 0, 3, 1, 2, 8, 4}, 1},
      {2, 0x80, {2, 0x80, 15, 7, 6, 5, 3, 8, 4, 2}, 0},  // a negative byte is not zero: vibration stays on
      {5, 1, {5, 1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    steps_.heard.clear();
    PadBytes edit = custom;
    edit[0] = c.type;
    edit[1] = c.vibration;
    std::ranges::copy(edit, gGameState->settings.pad_maps[1]);
    std::ranges::fill(gGameState->default_pad_maps[1], uint8_t{0xEE});
    // The vibration-off bit starts as the opposite of what is expected, so each case has to change
    // it and a call that did nothing would fail.
    gPadBlock->records[1].flags = kOtherPadFlag | (c.mode == 0 ? kPadFlagVibrationOff : 0u);
    qvr1::testing::CallsHeard calls_heard(steps_);
    BigMenuPadConfigApply();
    EXPECT_EQ(Bytes(gGameState->default_pad_maps[1]), c.active);
    EXPECT_EQ(PadFlags(1), kOtherPadFlag | (c.mode == 1 ? kPadFlagVibrationOff : 0u));
  }
}

TEST_F(OptionsSettingsTest, ApplyLoadedHandsTheStoredValuesOn) {
  struct Case {
    int32_t level;
    int32_t output_mode;
    float scaled;
    std::string effect, mode;
  };
  // The scale runs against the level: 255 gives 0, and 0 gives 255 times the fraction. An output
  // mode of 3, which is neither 0 nor 1, is handed on as 1.
  const Case cases[] = {
      {255, 1, 0.0f, "SoundMasterEffectEnable(0)", "SoundCommandSetOutputMode(1)"},
      {0, 0, 255.0f * options::kLevelFraction, "SoundMasterEffectEnable(1)", "SoundCommandSetOutputMode(0)"},
      {51, 3, options::kLevelDefaultFraction, "SoundMasterEffectEnable(0)", "SoundCommandSetOutputMode(1)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    steps_.heard.clear();
    GameSettings& s = gGameState->settings;
    s.byte_setting = c.level;
    s.output_mode = c.output_mode;
    // The recorder prints this argument as an unsigned 32-bit number, so -8 is expected below as
    // 4294967296 - 8 = 4294967288.
    s.words[0] = -8;
    s.words[1] = 3;
    *gScreenISelection = 2;
    // Set to something other than zero so that the front menu's reset can be seen.
    gFrontMenu->unlock_mask = 5u;
    qvr1::testing::CallsHeard calls_heard(steps_);
    SettingsApplyLoaded();
    const std::vector<std::string> heard = Heard();
    // Guards the four indexed reads below. Only the first four calls are pinned, and later ones
    // may follow.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0], "RenderSetScaledParam(" + std::to_string(c.scaled) + ")");
    EXPECT_EQ(heard[1], "RenderSetPlatformPair(4294967288,3)");
    EXPECT_EQ(heard[2], c.effect);
    EXPECT_EQ(heard[3], c.mode);
    EXPECT_EQ(*gScreenISelection, 0) << "the front menu's state is reset";
    EXPECT_EQ(gFrontMenu->unlock_mask, 0u);
  }
}

TEST_F(OptionsSettingsTest, ApplyLoadedBringsAHostileRecordInsideTheGamesRanges) {
  GameSettings& s = gGameState->settings;
  s.byte_setting = 300;
  s.volumes[0] = 7.0f;
  s.volumes[1] = -1.0f;
  // A NaN compares false with both bounds, so two plain range checks would let it through. It is
  // expected to become full volume.
  s.volumes[2] = std::numeric_limits<float>::quiet_NaN();
  s.words[0] = 1000;   // screen offset x
  s.words[1] = -1000;  // screen offset y
  s.words[3] = 400;    // layout B y: its steps from 0 stop at 336
  s.words[6] = -600;   // layout D x
  // Three bytes are out of range: type 9, action 99 for button 0 and action 16 for button 7. The
  // others already equal the default, so the mended record matches kDefaultPad.
  const PadBytes hostile = {9, 1, 99, 5, 0, 3, 2, 8, 4, 16};
  std::ranges::copy(hostile, s.pad_maps[0]);
  std::ranges::copy(kDefaultPad, s.pad_maps[1]);
  LogCapture log;
  qvr1::testing::CallsHeard calls_heard(steps_);
  SettingsApplyLoaded();
  EXPECT_EQ(s.byte_setting, 255);
  // Level 255 scales to 0, so this shows that the level is mended before it is handed to the
  // renderer.
  EXPECT_EQ(Heard().at(0), "RenderSetScaledParam(0.000000)");
  EXPECT_EQ(s.volumes[0], 1.0f);
  EXPECT_EQ(s.volumes[1], 0.0f);
  EXPECT_EQ(s.volumes[2], 1.0f);
  EXPECT_EQ(s.words[0], 112);
  EXPECT_EQ(s.words[1], -17);
  EXPECT_EQ(s.words[3], 336);
  EXPECT_EQ(s.words[6], -532);
  EXPECT_EQ(Bytes(s.pad_maps[0]), (PadBytes{0, 1, 0, 5, 0, 3, 2, 8, 4, 1}));
  EXPECT_EQ(Bytes(gGameState->default_pad_maps[0]), kDefaultPad);
  // Only the start of each line is pinned. The numbers in them are the values as loaded, before
  // the mend.
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: display level 300"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: music volume 7"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: screen offset x 1000"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: player 0's control type 9"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: player 0's button 0 has the unknown action 99"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: player 0's button 7 has the unknown action 16"));
  EXPECT_TRUE(
      log.Contains("loaded settings applied: music volume 1.0, effect volume 0.0, stream volume 1.0, "
                   "output mode 0, display level 255, controller types 0 and 0, vibration 1 and 1"))
      << "the values as applied, after the mends";
}

}  // namespace
