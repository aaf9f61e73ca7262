// The battle's sound control: the pause marks of the four stream channels
// through a pause and a resume, the reset that resumes channel 0 too, the
// announcer cues' variants and the settings' stream volumes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/stream_channels.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/support/guest_test.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::kSkip;

class BattleSoundTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    *gStreamChannelCount = 4;
    recorder_.otherwise = kSkip;
    recorder_.stand_ins["StreamPlay"] = Gives(kBattleCueChannel);
    recorder_.stand_ins["StreamRefreshStatus"] = [this](qvr1::testing::StepArguments arguments) {
      return std::optional<StepValue>(status_[std::get<int32_t>(arguments[0])]);
    };
  }
  void TearDown() override {
    *gBattleWork = 0;
    GuestTest::TearDown();
  }
  // "channel flag" of every StreamPause heard, in order.
  std::vector<std::string> Pauses() const {
    std::vector<std::string> pauses;
    for (const auto& step : recorder_.heard) {
      if (step.name != "StreamPause") continue;
      pauses.push_back(std::to_string(std::get<int32_t>(step.arguments[0])) + " " +
                       std::to_string(std::get<int32_t>(step.arguments[1])));
    }
    return pauses;
  }
  static std::vector<int> Marks() {
    const uint8_t* marks = gBattleWorkBlock->stream_pause_marks;
    return {marks[0], marks[1], marks[2], marks[3]};
  }

  int32_t status_[8] = {2, 2, 5, 2, 2, 2, 2, 2};  // channel 2 at its play end
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
};

TEST_F(BattleSoundTest, PauseAndResumeTouchOnlyWhatThePausePaused) {
  gBattleWorkBlock->stream_pause_marks[3] = kStreamLeftOut;
  BattlePauseStreams();
  EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0, 2})) << "channel 0, an ended stream and one left out stay";
  EXPECT_EQ(Pauses(), (std::vector<std::string>{"1 1"}));
  recorder_.heard.clear();
  BattleResumeStreams();
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 2}));
  EXPECT_EQ(Pauses(), (std::vector<std::string>{"1 0"}));
}

TEST_F(BattleSoundTest, ChannelsPastFourHaveNoMark) {
  *gStreamChannelCount = 6;
  BattlePauseStreams();
  EXPECT_EQ(Pauses(), (std::vector<std::string>{"1 1", "3 1"}));
  EXPECT_EQ(gBattleWorkBlock->stream_pause_entries[0], 0) << "the byte after the marks is untouched";
}

TEST_F(BattleSoundTest, ResetStopsEverythingAndResumesChannelZero) {
  std::memset(gBattleWorkBlock->stream_pause_marks, 1, 4);
  gGameState->settings.volumes[0] = 0.25f;
  gGameState->settings.volumes[1] = 0.5f;
  gGameState->settings.volumes[2] = 0.75f;
  BattleSoundReset();
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Pauses(), (std::vector<std::string>{"0 0", "1 0", "2 0", "3 0"}));
  std::vector<float> volumes;
  for (const auto& step : recorder_.heard) {
    if (step.name == "StreamSetVolume") volumes.push_back(std::get<float>(step.arguments[1]));
  }
  EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.75f, 0.75f, 0.5f})) << "music, voices twice, cues";
  EXPECT_EQ(recorder_.Names().front(), "SoundCommandStopSound");
}

TEST_F(BattleSoundTest, JingleVariants) {
  struct Case {
    uint8_t kind;
    int32_t cue;
    int32_t variant;
    int32_t played;  // -1: nothing played
  };
  const Case cases[] = {
      {0, 4, 0, -1},                                // a cue without variants
      {0, 1, 5, 1},                                 // two variants, variant 5 plays the last
      {0, 3, 2, 2},   {7, 0, 0, 0}, {8, 0, 0, -1},  // kind past the table
      {0, 11, 0, -1},                               // cue past the table
  };
  for (const Case& c : cases) {
    recorder_.heard.clear();
    gBattleWorkBlock->params.battle_kind = c.kind;
    const int32_t result = BattlePlayJingle(c.cue, c.variant);
    const std::string what = "kind " + std::to_string(c.kind) + " cue " + std::to_string(c.cue);
    EXPECT_EQ(result, c.played < 0 ? 0 : c.played) << what;
    EXPECT_EQ(recorder_.heard.size(), c.played < 0 ? 0u : 1u) << what;
    if (c.played < 0 || recorder_.heard.empty()) continue;
    EXPECT_EQ(std::get<int32_t>(recorder_.heard[0].arguments[0]), kBattleCueChannel) << what;
    EXPECT_EQ(std::get<uint32_t>(recorder_.heard[0].arguments[1]), 200u + 10 * c.cue + c.played) << what;
  }
  // A random variant of the two stays below two and follows the runtime's draws.
  sdk::crt::srand(7);
  std::vector<int32_t> drawn;
  for (int i = 0; i < 16; ++i) drawn.push_back(BattlePlayJingle(1, -1));
  sdk::crt::srand(7);
  for (int32_t v : drawn) EXPECT_EQ(v, sdk::crt::rand() % 2);
}

}  // namespace
