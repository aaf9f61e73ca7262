// Streams made by ffmpeg and sox play through the player to exactly the
// samples those tools decode them to: the output voice hands them on as
// 48,000 Hz stereo frames (a mono stream on the left), reaching the stream's
// own rate through the frequency ratio; a looped stream restarts at its loop
// start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "media/output/output_binding.h"
#include "media/output/output_voice.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/media/native_stream.h"
#include "tests/media/player_fixture.h"
#include "tests/media/tool_audio.h"

namespace {

using qvr1::testing::Recorded;
using qvr1::testing::ToolAudio;

// The stereo frames the voice is given for a stream's samples.
std::vector<int16_t> AsStereoFrames(const std::vector<int16_t>& samples, uint32_t channels) {
  if (channels == 2) return samples;
  std::vector<int16_t> frames;
  for (int16_t sample : samples) frames.insert(frames.end(), {sample, 0});
  return frames;
}

class PlayerDecode : public qvr1::testing::PlayerTest {
 protected:
  // Plays the file from memory on a recorded voice; the frames the voice was given.
  std::vector<int16_t> PlayFromMemory(const ToolAudio& audio) {
    StartUp(true);
    const uint32_t player = NewPlayer(static_cast<int32_t>(audio.channels));
    EXPECT_NE(player, 0u);
    RecordOutput(player);
    MediaPlayerStartMemory(player, GuestCopy(audio.bytes));
    const std::vector<uint32_t> statuses = PlayToEnd(player);
    EXPECT_EQ(statuses.back(), kMediaPlayerPlayEnd);
    EXPECT_EQ(MediaPlayerGetSampleRate(player), static_cast<int32_t>(audio.rate));
    const uint32_t voice = rex::GuestPtr<MediaOutputBinding>(media::PlayerAt(player).binding)->voice;
    EXPECT_EQ(rex::GuestPtr<MediaOutputVoice>(voice)->applied_rate, static_cast<int32_t>(audio.rate));
    // The voice plays 48,000 Hz frames; another rate is reached through the ratio.
    EXPECT_EQ(Recorded().ratios.empty(), audio.rate == 48000);
    if (!Recorded().ratios.empty()) {
      EXPECT_FLOAT_EQ(Recorded().ratios.back(), audio.rate / 48000.0f);
    }
    return Recorded().frames;
  }

  // The frames start with the expected ones; any more are silence.
  static void ExpectFrames(const std::vector<int16_t>& frames, const std::vector<int16_t>& expected) {
    ASSERT_GE(frames.size(), expected.size());
    const auto [got, wanted] = std::mismatch(expected.begin(), expected.end(), frames.begin());
    EXPECT_TRUE(got == expected.end()) << "first difference at sample " << (got - expected.begin()) << " ("
                                       << (got == expected.end() ? 0 : *got) << " for "
                                       << (got == expected.end() ? 0 : *wanted) << ") of " << expected.size();
    EXPECT_TRUE(std::all_of(frames.begin() + static_cast<ptrdiff_t>(expected.size()), frames.end(), [](int16_t sample) {
      return sample == 0;
    })) << "only silence follows";
  }
};

struct NativeCase {
  uint32_t channels;
  uint32_t rate;
};

class NativeStreams : public PlayerDecode, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(NativeStreams, DecodeToFfmpegsSamples) {
  ToolAudio audio = qvr1::testing::NativeByFfmpeg(folder_, GetParam().channels, GetParam().rate);
  audio.bytes = qvr1::testing::StepLessOne(audio.bytes);
  ExpectFrames(PlayFromMemory(audio), AsStereoFrames(audio.samples, audio.channels));
}

INSTANTIATE_TEST_SUITE_P(Rates, NativeStreams,
                         ::testing::Values(NativeCase{1, 22050}, NativeCase{2, 22050}, NativeCase{1, 44100},
                                           NativeCase{2, 44100}, NativeCase{1, 48000}, NativeCase{2, 48000}),
                         [](const auto& info) {
                           return std::to_string(info.param.channels) + "ch" + std::to_string(info.param.rate);
                         });

struct PcmCase {
  const char* name;
  const char* type;
  const char* encoding;
  uint32_t channels;
  uint32_t rate;
};

class PcmStreams : public PlayerDecode, public ::testing::WithParamInterface<PcmCase> {};

TEST_P(PcmStreams, DecodeToSoxsSamples) {
  const PcmCase& c = GetParam();
  const ToolAudio audio = qvr1::testing::PcmBySox(folder_, c.type, c.encoding, c.channels, c.rate);
  ExpectFrames(PlayFromMemory(audio), AsStereoFrames(audio.samples, audio.channels));
}

INSTANTIATE_TEST_SUITE_P(Formats, PcmStreams,
                         ::testing::Values(PcmCase{"Wave16", "wav", "-e signed -b 16", 2, 44100},
                                           PcmCase{"Wave8", "wav", "-e unsigned -b 8", 1, 22050},
                                           PcmCase{"Aiff16", "aiff", "-e signed -b 16", 2, 48000},
                                           PcmCase{"Aiff8", "aiff", "-e signed -b 8", 1, 22050},
                                           PcmCase{"AuMuLaw", "au", "-e mu-law", 1, 8000},
                                           PcmCase{"Au8", "au", "-e signed -b 8", 1, 22050},
                                           PcmCase{"Au16", "au", "-e signed -b 16", 2, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 16-bit WAVE file marked as 4 bits per sample, with a block align of 1 byte, is set up as 16-bit samples of
// 2 bytes a channel; its stereo frames hold the two low bytes before the two high ones.
class FourBitWaves : public PlayerDecode, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(FourBitWaves, PlayAsSixteenBitFramesStoredLowBytesFirst) {
  ToolAudio audio = qvr1::testing::PcmBySox(folder_, "wav", "-e signed -b 16", GetParam().channels, GetParam().rate);
  ASSERT_EQ(audio.bytes.substr(36, 4), "data") << "sox's plain 44-byte header";
  audio.bytes[32] = 1;  // block align
  audio.bytes[33] = 0;
  audio.bytes[34] = 4;  // bits per sample
  if (audio.channels == 2) {
    for (size_t frame = 44; frame + 4 <= audio.bytes.size(); frame += 4) {
      std::swap(audio.bytes[frame + 1], audio.bytes[frame + 2]);  // low 0, low 1, high 0, high 1
    }
  }
  ExpectFrames(PlayFromMemory(audio), AsStereoFrames(audio.samples, audio.channels));
}

INSTANTIATE_TEST_SUITE_P(Channels, FourBitWaves, ::testing::Values(NativeCase{2, 44100}, NativeCase{1, 22050}),
                         [](const auto& info) { return std::to_string(info.param.channels) + "ch"; });

}  // namespace
