/*
 * Builds the pieces of a playing sound in guest memory and collects what comes out, for tests that
 * measure the audio engine. A test makes an engine, a format, a wave and a source voice, submits
 * the wave and starts the voice. It then calls Flush to drop blocks made before its last change,
 * and Take to get the frames to measure. Guest blocks and engines are recorded as they are made,
 * so TearDown can release them in a fixed order.
 */
#include "tests/sdk/audio/audio_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <random>

#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/mix/output_pump.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_voice_records.h"

namespace qvr1::testing {
namespace {

using namespace sdk::audio;

}  // namespace

// Samples are interleaved, with the same value in each channel of a frame. At amplitude 0.5 the
// peak is 0.5 * 32767 = 16383.5, which lround takes to 16384. An amplitude above 1 would not fit
// the 16-bit cast.
std::vector<int16_t> Sine(double frequency, double amplitude, uint32_t frames, uint32_t rate, uint32_t channels) {
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i < frames; ++i) {
    const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
    for (uint32_t c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
  }
  return samples;
}

void AudioTest::SetUp() {
  GuestTest::SetUp();
  output_ = std::make_unique<RecordingAudioOutput>();
}

void AudioTest::TearDown() {
  // Engines go first, while the output they feed and the guest blocks handed to their voices still
  // exist.
  for (uint32_t engine : engines_) rex::GuestVirtualCall<uint32_t>(engine, kEngineRelease);
  output_.reset();
  blocks_.clear();
  GuestTest::TearDown();
}

uint32_t AudioTest::NewEngine(uint32_t channels) {
  const uint32_t engine = Xa2Create(0, 0);
  EXPECT_NE(engine, 0u);
  // Recorded before the mastering voice is made, so TearDown releases the engine even when that
  // step fails.
  engines_.push_back(engine);
  EXPECT_NE(rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateMasteringVoice, channels, 0u, 0u, 0u, 0u), 0u);
  return engine;
}

void AudioTest::ReleaseEngine(uint32_t engine) {
  // Taken off the list first, so TearDown does not release the same engine a second time. Its
  // guest blocks stay until the end of the test.
  std::erase(engines_, engine);
  rex::GuestVirtualCall<uint32_t>(engine, kEngineRelease);
}

uint32_t AudioTest::Mastering(uint32_t engine) const { return rex::GuestPtr<Xa2EngineRecord>(engine)->mastering_voice; }

uint32_t AudioTest::GuestBlock(uint32_t bytes) {
  std::lock_guard lock(blocks_mutex_);
  // Each buffer is held by pointer, so growing the vector does not move a buffer whose address was
  // already given out.
  blocks_.push_back(std::make_unique<GuestBuffer>(bytes));
  return blocks_.back()->address();
}

uint32_t AudioTest::PcmFormat(uint32_t channels, uint32_t rate, uint32_t bits) {
  const uint32_t format = GuestBlock(sizeof(Xa2WaveFormat));
  // Bytes per frame: 2 channels of 16 bits give 4, and at 48000 Hz the byte rate below becomes
  // 192000.
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  *rex::GuestPtr<Xa2WaveFormat>(format) = {kWaveFormatPcm, static_cast<uint16_t>(channels), rate, rate * align,
                                           align,          static_cast<uint16_t>(bits),     0};
  return format;
}

uint32_t AudioTest::GuestWave(const std::vector<int16_t>& samples) {
  const uint32_t wave = GuestBlock(static_cast<uint32_t>(samples.size() * 2));
  for (size_t i = 0; i < samples.size(); ++i) rex::Store<int16_t>(wave + 2 * static_cast<uint32_t>(i), samples[i]);
  return wave;
}

uint32_t AudioTest::SendList(const std::vector<std::pair<uint32_t, uint32_t>>& sends) {
  const uint32_t descriptors = GuestBlock(static_cast<uint32_t>(sends.size() * sizeof(Xa2SendDescriptor)));
  for (size_t i = 0; i < sends.size(); ++i) {
    // The pairs are (voice, flags) but the record has the flags first, hence the swap.
    rex::GuestPtr<Xa2SendDescriptor>(descriptors)[i] = {sends[i].second, sends[i].first};
  }
  const uint32_t list = GuestBlock(sizeof(Xa2SendList));
  *rex::GuestPtr<Xa2SendList>(list) = {static_cast<uint32_t>(sends.size()), descriptors};
  return list;
}

uint32_t AudioTest::SourceVoice(uint32_t engine, uint32_t format, uint32_t send_list, uint32_t flags, float max_ratio) {
  const uint32_t out = GuestBlock(4);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateSourceVoice, out, format, flags, max_ratio, 0u,
                                            send_list, 0u),
            kXa2Ok);
  return rex::Load<uint32_t>(out);
}

uint32_t AudioTest::Submit(uint32_t voice, uint32_t data, uint32_t bytes, uint32_t context, uint32_t flags,
                           uint32_t loop_count) {
  const uint32_t buffer = GuestBlock(sizeof(Xa2Buffer));
  *rex::GuestPtr<Xa2Buffer>(buffer) = {flags, bytes, data, 0, 0, 0, 0, loop_count, context};
  return Call(voice, kSourceSubmitBuffer, buffer, 0u);
}

std::vector<float> AudioTest::Take(uint32_t frames) {
  std::vector<float> stereo, block;
  while (stereo.size() < size_t{frames} * 2) {
    // Blocks are added whole, so the result can be longer than asked for. When the output gives no
    // more, the test is marked as failed and the result is shorter, so callers must not rely on
    // its size.
    if (!output_->Take(block)) {
      ADD_FAILURE() << "the output stopped receiving frames";
      break;
    }
    stereo.insert(stereo.end(), block.begin(), block.end());
  }
  return stereo;
}

// Takes the output queue's target depth plus two blocks, and throws the frames away.
void AudioTest::Flush() { Take(sdk::audio::mix::kQueuedFramesTarget + 2 * sdk::audio::mix::kBlockFrames); }

ChannelLevels AudioTest::Levels(const std::vector<float>& stereo) { return sox_.Levels(stereo); }

double AudioTest::RoughFrequency(const std::vector<float>& stereo, uint32_t channel) {
  return sox_.RoughFrequency(stereo, channel);
}

}  // namespace qvr1::testing
