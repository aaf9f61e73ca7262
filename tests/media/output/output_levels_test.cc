// Output voice levels: decibels to amplitude, the stereo and mono folds, the
// matrix a mastering voice of 1, 2 or 6 channels gets; and the player's
// output binding: pitch, volume and pan in the player's units.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "media/constants.h"
#include "media/output/output_binding.h"
#include "media/output/output_voice.h"
#include "media/output/sound_output.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "tests/media/player_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Drives output voices and the player's output binding on the engine that the base fixture starts,
// and checks the levels, folds and matrix they store. A test calls StartUp first, takes a voice
// from NewVoice and sets its levels in decibels; Matrix then copies the coefficients out for
// comparison. NewVoice keeps every handle in voices_, and TearDown destroys them before the base
// fixture takes its own state down. The binding test goes through the player's units instead and
// reads the result from the voice behind the binding.
class OutputLevels : public qvr1::testing::PlayerTest {
 protected:
  uint32_t NewVoice() {
    // The creation is checked with EXPECT because a function that returns a value can't use
    // ASSERT, so a failed one still lands in voices_.
    GuestBuffer out(4);
    EXPECT_EQ(MediaOutputVoiceCreate(out), 0);
    voices_.push_back(rex::Load<uint32_t>(out));
    return voices_.back();
  }
  void TearDown() override {
    for (uint32_t voice : voices_) MediaOutputVoiceDestroy(voice);
    PlayerTest::TearDown();
  }
  static std::vector<float> Matrix(uint32_t voice, size_t entries) {
    const MediaOutputVoice& record = media::VoiceAt(voice);
    return std::vector<float>(record.matrix, record.matrix + entries);
  }

  std::vector<uint32_t> voices_;
};

TEST_F(OutputLevels, LevelsFoldToStereoAndMono) {
  StartUp(true);
  const uint32_t voice = NewVoice();
  // The record is held by reference, so later checks see each level change without fetching it
  // again.
  const MediaOutputVoice& record = media::VoiceAt(voice);
  EXPECT_EQ(Matrix(voice, 4), std::vector<float>(4, 0.0f)) << "a new voice is silent";
  EXPECT_EQ(MediaOutputVoiceSetLevel(voice, 0, 0, 0.0f), 0);
  EXPECT_EQ(record.levels[0], 1.0f);
  EXPECT_EQ(record.stereo_levels[0], 1.0f);
  EXPECT_EQ(record.stereo_levels[1], 0.0f);
  EXPECT_EQ(record.mono_levels[0], media::constants::kMonoScale);
  EXPECT_EQ(Matrix(voice, 4), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f})) << "destination x 2 + source";

  // Centre feeds both sides of the fold. With front left already at 1, centre and back left would
  // push the left sum over 1, while the right side holds the centre's share alone.
  MediaOutputVoiceSetLevel(voice, 0, 2, 0.0f);
  MediaOutputVoiceSetLevel(voice, 0, 4, 0.0f);
  EXPECT_EQ(record.stereo_levels[0], 1.0f) << "front left, centre and back left are limited to 1";
  EXPECT_FLOAT_EQ(record.stereo_levels[1], media::constants::kFoldWeight);
  // Levels lie six to a source, so source 1, destination 1 is entry 1 x 6 + 1 = 7.
  MediaOutputVoiceSetLevel(voice, 1, 1, media::constants::kSilenceDecibels);
  EXPECT_EQ(record.levels[7], 0.0f) << "the silence threshold stores exactly 0";
  // The exponent is decibels / 20: -6 / 20 = -0.3, an amplitude of about 0.501.
  MediaOutputVoiceSetLevel(voice, 1, 1, -6.0f);
  EXPECT_FLOAT_EQ(record.levels[7], static_cast<float>(std::pow(10.0, -0.3f)));
  EXPECT_TRUE(TakeReports().empty());

  // Sources run from 0 to 1 and destinations from 0 to 5. One step past either end, or voice 0, is
  // answered with -1 and one report.
  EXPECT_EQ(MediaOutputVoiceSetLevel(voice, 2, 0, 0.0f), -1);
  EXPECT_EQ(MediaOutputVoiceSetLevel(voice, 0, 6, 0.0f), -1);
  EXPECT_EQ(MediaOutputVoiceSetLevel(0, 0, 0, 0.0f), -1);
  EXPECT_EQ(TakeReports().size(), 3u);
}

TEST_F(OutputLevels, EachMasteringLayoutGetsItsMatrix) {
  struct Case {
    uint32_t mastering_channels;
    int32_t channel_limit;
    // Two sources times the destinations in use: 2 x 6 = 12, 2 x 2 = 4 when limited to two
    // channels, 2 x 1 = 2. A limit of 0 leaves the channel count alone.
    size_t entries;
  };
  for (const Case& c : {Case{6, 0, 12}, Case{6, 2, 4}, Case{1, 0, 2}, Case{2, 0, 4}}) {
    SCOPED_TRACE(testing::Message() << c.mastering_channels << " channels, limit " << c.channel_limit);
    StartUp(true, c.mastering_channels);
    // Set before the voice is created, so its creation and its level changes both run under the
    // limit.
    gMediaSoundOut->channel_limit = c.channel_limit;
    const uint32_t voice = NewVoice();
    // One audible destination leaves a single non-zero entry, which shows its place in the matrix.
    // The other five must come out as exactly 0, since the comparison below is exact.
    for (int32_t d = 0; d < 6; ++d) MediaOutputVoiceSetLevel(voice, 0, d, d == 1 ? 0.0f : -200.0f);
    const MediaOutputVoice& record = media::VoiceAt(voice);
    std::vector<float> expected(c.entries, 0.0f);
    if (c.entries == 12) expected[2] = 1.0f;                    // front right of source 0
    if (c.entries == 4) expected[2] = record.stereo_levels[1];  // right, source 0
    if (c.entries == 2) expected[0] = record.mono_levels[0];
    EXPECT_EQ(Matrix(voice, c.entries), expected);
    MediaOutputVoiceDestroy(voice);
    // These handles are gone, so TearDown must not destroy them again.
    voices_.clear();
    ShutDown();
    // Each pass needs an engine with another channel count, so this one is released after the
    // voice and the shutdown, and its address is dropped.
    rex::GuestVirtualCall<uint32_t>(engine_, sdk::audio::kEngineRelease);
    engine_ = 0;
  }
}

TEST_F(OutputLevels, TheBindingKeepsThePlayersUnits) {
  StartUp(true);
  GuestBuffer inputs(8), coarse(4), fine(4);
  const uint32_t binding = MediaBindingCreate(inputs, 1);
  ASSERT_NE(binding, 0u);
  MediaBindingSetPitch(binding, 2, 35);
  // Semitones and hundredths share one number: 2 x 100 + 35 = 235.
  EXPECT_EQ(rex::GuestPtr<MediaOutputBinding>(binding)->pitch, 235);
  MediaBindingGetPitch(binding, coarse, fine);
  EXPECT_EQ(rex::Load<int32_t>(coarse), 2);
  EXPECT_EQ(rex::Load<int32_t>(fine), 35);
  // The split of -235 has to round towards zero; rounding down would give -3 and 65.
  MediaBindingSetPitch(binding, -2, -35);
  MediaBindingGetPitch(binding, coarse, fine);
  EXPECT_EQ(rex::Load<int32_t>(coarse), -2);
  EXPECT_EQ(rex::Load<int32_t>(fine), -35);
  const MediaOutputVoice& voice = media::VoiceAt(rex::GuestPtr<MediaOutputBinding>(binding)->voice);
  MediaBindingSetPitch(binding, 12, 0);
  EXPECT_FLOAT_EQ(voice.requested_pitch, 2.0f) << "twelve semitones, an octave";

  // The player counts volume in tenths of a decibel.
  MediaBindingSetVolume(binding, -60);
  EXPECT_FLOAT_EQ(voice.volume, -6.0f);
  MediaBindingSetPan(binding, 0, -15);
  EXPECT_EQ(voice.levels[0], 1.0f) << "full left";
  EXPECT_EQ(voice.levels[1], 0.0f);
  rex::GuestPtr<MediaOutputBinding>(binding)->pan_lock = 1;
  // The lock leaves the levels from the earlier -15 in place, though the pan word changes.
  MediaBindingSetPan(binding, 0, 15);
  EXPECT_EQ(rex::GuestPtr<MediaOutputBinding>(binding)->pan[0], 15) << "stored";
  EXPECT_EQ(voice.levels[0], 1.0f) << "not applied while the pan lock is set";
  MediaBindingRelease(binding);
  EXPECT_TRUE(TakeReports().empty());
}

}  // namespace
