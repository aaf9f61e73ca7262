// A fixture for tests of the audio engine's sound: engines with a stereo
// mastering voice feeding a recording output, 16-bit big-endian waves in guest
// memory, source voices, the frames the output receives, and measurements of
// them by sox on WAV files in a temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "sdk/audio/xa2_records.h"
#include "tests/sdk/audio/sox_meter.h"
#include "tests/sdk/guest_text.h"
#include "tests/sdk/recording_audio_output.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

// A sine of `frequency` Hz at `amplitude` (0 to 1), `frames` frames of `channels` equal channels.
std::vector<int16_t> Sine(double frequency, double amplitude, uint32_t frames, uint32_t rate = 48000,
                          uint32_t channels = 1);

class AudioTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:  // for the cases' own functions
  // A new engine with a mastering voice of `channels` channels; released at the end of the test.
  uint32_t NewEngine(uint32_t channels = 2);
  uint32_t Mastering(uint32_t engine) const;
  // Releases an engine of NewEngine before the end of the test.
  void ReleaseEngine(uint32_t engine);
  // A PCM format record (kept until the end of the test).
  uint32_t PcmFormat(uint32_t channels, uint32_t rate, uint32_t bits = 16);
  // Samples as 16-bit big-endian in guest memory (kept until the end of the test).
  uint32_t GuestWave(const std::vector<int16_t>& samples);
  // A block of guest memory (kept until the end of the test); safe from any thread.
  uint32_t GuestBlock(uint32_t bytes);
  // A send list of (voice, flags) pairs (kept until the end of the test).
  uint32_t SendList(const std::vector<std::pair<uint32_t, uint32_t>>& sends);
  // A source voice (the test fails when it is refused).
  uint32_t SourceVoice(uint32_t engine, uint32_t format, uint32_t send_list = 0, uint32_t flags = 0,
                       float max_ratio = 2.0f);
  uint32_t Submit(uint32_t voice, uint32_t data, uint32_t bytes, uint32_t context = 0, uint32_t flags = 0,
                  uint32_t loop_count = 0);
  uint32_t Call(uint32_t voice, uint32_t slot, auto... arguments);

  // Takes `frames` stereo frames from the output, whole blocks.
  std::vector<float> Take(uint32_t frames);
  // Takes the blocks already made, so the next frames follow the latest change.
  void Flush();

  // sox `stats` of a stereo recording.
  ChannelLevels Levels(const std::vector<float>& stereo);
  // sox `stat`'s rough frequency of one channel (0 left, 1 right).
  double RoughFrequency(const std::vector<float>& stereo, uint32_t channel);

  RecordingAudioOutput& output() { return *output_; }

 private:
  std::unique_ptr<RecordingAudioOutput> output_;
  std::vector<uint32_t> engines_;
  std::mutex blocks_mutex_;
  std::vector<std::unique_ptr<GuestBuffer>> blocks_;
  SoxMeter sox_;
};

uint32_t AudioTest::Call(uint32_t voice, uint32_t slot, auto... arguments) {
  return rex::GuestVirtualCall<uint32_t>(voice, slot, arguments...);
}

}  // namespace qvr1::testing
