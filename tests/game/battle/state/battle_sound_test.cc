// The battle's sound control: the pause marks of the four stream channels
// through a pause and a resume, the reset that resumes channel 0 too, the
// announcer cues' variants and the settings' stream volumes, over real
// stream channels.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/stream_channels.h"
#include "media/player/player_handle.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/sound/stream_channels_rig.h"

namespace {

using qvr1::testing::kSkip;
using qvr1::testing::StreamChannelsRig;

class BattleSoundTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    loader_.Start(8, 8, StreamChannelsRig::kEntries);
    streams_.emplace(loader_);
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    recorder_.otherwise = kSkip;
    // Guards: the streams run on the rig's channels, which the tests read.
    recorder_.stand_ins.IfAsked({"StreamPlay", "StreamStop", "StreamPause", "StreamRefreshStatus", "StreamSetVolume"},
                                qvr1::testing::kLetRun);
  }
  void TearDown() override {
    *gBattleWork = 0;
    streams_.reset();
    loader_.Stop();
    GuestTest::TearDown();
  }
  // Every channel plays an entry of its own, channel 2's at its end.
  void PlayEveryChannel() const {
    for (int32_t c = 0; c < *gStreamChannelCount; ++c) StreamPlay(c, static_cast<uint32_t>(10 + c), 0);
    StreamChannelsRig::SetStatus(2, kMediaPlayerPlayEnd);
  }
  static std::vector<int> Marks() {
    const uint8_t* marks = gBattleWorkBlock->stream_pause_marks;
    return {marks[0], marks[1], marks[2], marks[3]};
  }

  qvr1::testing::LoaderRig loader_;
  std::optional<StreamChannelsRig> streams_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(BattleSoundTest, PauseAndResumeTouchOnlyWhatThePausePaused) {
  PlayEveryChannel();
  StreamPause(3, 1);  // paused by someone else
  gBattleWorkBlock->stream_pause_marks[3] = kStreamLeftOut;
  BattlePauseStreams();
  EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 0, 2})) << "channel 0, an ended stream and one left out stay";
  EXPECT_EQ(streams_->Pauses(), (std::vector<int>{0, 1, 0, 1}));
  BattleResumeStreams();
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 2}));
  EXPECT_EQ(streams_->Pauses(), (std::vector<int>{0, 0, 0, 1})) << "the resume leaves what the pause did not pause";
  EXPECT_EQ(streams_->Entries(), (std::vector<int32_t>{10, 11, 12, 13})) << "a pause stops nothing";
}

TEST_F(BattleSoundTest, ChannelsPastFourHaveNoMark) {
  streams_.reset();
  streams_.emplace(loader_, 6);
  PlayEveryChannel();
  BattlePauseStreams();
  EXPECT_EQ(streams_->Pauses(), (std::vector<int>{0, 1, 0, 1, 0, 0}));
  EXPECT_EQ(gBattleWorkBlock->stream_pause_entries[0], 0) << "the byte after the marks is untouched";
}

TEST_F(BattleSoundTest, ResetStopsEverythingAndResumesChannelZero) {
  for (int32_t c = 0; c < 4; ++c) {
    StreamPlay(c, static_cast<uint32_t>(10 + c), 0);
    StreamPause(c, 1);
  }
  std::memset(gBattleWorkBlock->stream_pause_marks, 1, 4);
  gGameState->settings.volumes[0] = 0.25f;
  gGameState->settings.volumes[1] = 0.5f;
  gGameState->settings.volumes[2] = 0.75f;
  BattleSoundReset();
  EXPECT_EQ(Marks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(streams_->Entries(), (std::vector<int32_t>{-1, -1, -1, -1})) << "every stream stopped";
  EXPECT_EQ(streams_->Pauses(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(streams_->Volumes(), (std::vector<float>{0.25f, 0.75f, 0.75f, 0.5f})) << "music, voices twice, cues";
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
    StreamStop(kEveryChannel);
    gBattleWorkBlock->params.battle_kind = c.kind;
    const int32_t result = BattlePlayJingle(c.cue, c.variant);
    const std::string what = "kind " + std::to_string(c.kind) + " cue " + std::to_string(c.cue);
    EXPECT_EQ(result, c.played < 0 ? 0 : c.played) << what;
    std::vector<int32_t> entries(4, -1);
    if (c.played >= 0) entries[kBattleCueChannel] = 200 + 10 * c.cue + c.played;
    EXPECT_EQ(streams_->Entries(), entries) << what << ": the cue's entry on the cue channel, or nothing";
  }
  // A random variant of the two stays below two and follows the runtime's draws.
  sdk::crt::srand(7);
  std::vector<int32_t> drawn;
  for (int i = 0; i < 16; ++i) drawn.push_back(BattlePlayJingle(1, -1));
  sdk::crt::srand(7);
  for (int32_t v : drawn) EXPECT_EQ(v, sdk::crt::rand() % 2);
}

}  // namespace
