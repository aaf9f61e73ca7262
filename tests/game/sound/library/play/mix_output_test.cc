// A test bank's sine played through the library and its own audio engine
// into a recording output, measured with sox: a centred pan gives equal
// channels, a hard pan silences the far one, and ducking lowers the ducked
// category by the rule's amount.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/mix/output_pump.h"
#include "tests/game/sound/support/sound_lib_fixture.h"
#include "tests/sdk/audio/sox_meter.h"
#include "tests/sdk/recording_audio_output.h"

namespace {

using qvr1::testing::SoundBankBuilder;
using qvr1::testing::SoundSettingsBuilder;

constexpr uint32_t kMusic = 1;  // the ducked category
constexpr uint32_t kVoice = 2;  // the category whose sound ducks it
constexpr float kDuck = -12.0f;
constexpr uint32_t kMeasuredFrames = 9600;

class MixOutputTest : public qvr1::testing::SoundLibTest {
 protected:
  void SetUp() override {
    SoundLibTest::SetUp();
    SoundSettingsBuilder settings;
    settings.categories = {{-1, 0.0f, 0.0f, 0}, {0, 0.0f, 0.0f, 0}, {0, 0.0f, 0.0f, 0}};
    settings.duck_rules = {{kVoice, kMusic, -40.0f, 0.0f, 0.0f, kDuck, {0, 0}}};
    ASSERT_EQ(Start(settings), kSoundLibOk);
    SoundBankBuilder bank;
    for (const int32_t category : {kMusic, kVoice}) {
      SoundElement element = qvr1::testing::PlainElement();
      element.category = category;
      bank.Add({.data = qvr1::testing::SineWave(category == kMusic ? 440 : 660, 0.5, 4 * 48000), .element = element});
    }
    ASSERT_EQ(LoadBank(bank, &slot_), kSoundLibOk);
  }

 public:  // for the cases' own functions
  uint32_t Play(int32_t entry, float pan) {
    rex::GuestLocal<rex::be<uint32_t>> id;
    EXPECT_EQ(SoundLibPlay(slot_, entry, 0, id.address(), 1.0f, pan), kSoundLibOk);
    return *id;
  }
  // The frames made after those already queued, as the library sounds now;
  // the library is updated every 16 ms of them.
  qvr1::testing::ChannelLevels Measure() {
    std::vector<float> block, stereo;
    uint32_t skip = sdk::audio::mix::kQueuedFramesTarget + 2 * sdk::audio::mix::kBlockFrames;
    while (stereo.size() < 2 * kMeasuredFrames && output_.Take(block)) {
      EXPECT_EQ(SoundLibUpdate(10), kSoundLibOk);  // a block of 480 frames lasts 10 ms
      const uint32_t frames = static_cast<uint32_t>(block.size() / 2);
      if (skip >= frames) {
        skip -= frames;
        continue;
      }
      stereo.insert(stereo.end(), block.begin(), block.end());
    }
    return meter_.Levels(stereo);
  }

  qvr1::testing::RecordingAudioOutput output_;
  qvr1::testing::SoxMeter meter_;
  int32_t slot_ = -1;
};

TEST_F(MixOutputTest, ACentredPanGivesEqualChannelsAndAHardPanSilencesTheFarOne) {
  const uint32_t centre = Play(0, 0.0f);
  const auto centred = Measure();
  EXPECT_NEAR(centred.left, centred.right, 0.05);
  EXPECT_NEAR(centred.left, 20 * std::log10(0.5 / std::sqrt(2.0) * 0.70710678), 0.5)
      << "a sine of amplitude 0.5 at -3 dB on each side";
  ASSERT_EQ(SoundLibStopCut(centre), kSoundLibOk);
  Play(0, 90.0f);
  const auto right = Measure();
  EXPECT_LT(right.left, -90.0) << "nothing on the left";
  EXPECT_GT(right.right, -12.0);
}

TEST_F(MixOutputTest, DuckingLowersTheDuckedCategoryByTheRulesAmount) {
  Play(0, -90.0f);  // the music on the left
  const auto alone = Measure();
  Play(1, 90.0f);  // the voice on the right ducks it
  const auto ducked = Measure();
  EXPECT_NEAR(ducked.left - alone.left, kDuck, 0.3);
  EXPECT_GT(ducked.right, -12.0);
}

}  // namespace
