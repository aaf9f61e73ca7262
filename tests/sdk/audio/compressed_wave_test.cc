// Compressed waves: a WMA wave that ffmpeg makes from a reference WAV plays
// back within the codec's tolerance of the reference; waves that fail to
// decode play as silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_voice_records.h"
#include "tests/sdk/audio/audio_fixture.h"

namespace {

using namespace sdk::audio;

// A RIFF WAVE file's format chunk (its fields little-endian in the file) and data.
struct RiffWave {
  uint16_t tag = 0, channels = 0, block_align = 0, bits = 0;
  uint32_t rate = 0, bytes_per_second = 0;
  std::vector<uint8_t> extra, data;
};

// Goes from the last byte to the first, so the bytes 44 AC (hex) give 0xAC44 = 44100. It takes at
// most 4 bytes without losing the high ones.
uint32_t Little(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// Walks the chunks after the 12-byte RIFF header and keeps the format and the data, whatever other
// chunks lie between them. A file that cannot be opened reads as empty, so the loop does not run
// and the result keeps its zero fields, which the caller's check of the tag catches.
RiffWave ReadRiff(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RiffWave wave;
  for (size_t at = 12; at + 8 <= file.size();) {
    const std::string id(file.begin() + at, file.begin() + at + 4);
    const uint32_t size = Little(&file[at + 4], 4);
    const uint8_t* body = &file[at + 8];
    if (id == "fmt ") {
      wave.tag = Little(body, 2);
      wave.channels = Little(body + 2, 2);
      wave.rate = Little(body + 4, 4);
      wave.bytes_per_second = Little(body + 8, 4);
      wave.block_align = Little(body + 12, 2);
      wave.bits = Little(body + 14, 2);
      // A plain PCM format chunk is 16 bytes and has no count of option bytes. The count at offset
      // 16 exists only from 18 bytes on.
      if (size >= 18) wave.extra.assign(body + 18, body + 18 + Little(body + 16, 2));
    } else if (id == "data") {
      // The size in the file may reach past its end, so the copy stops at the last byte there is.
      wave.data.assign(body, body + std::min<size_t>(size, file.size() - at - 8));
    }
    // RIFF chunks start at even offsets: a body of 5 bytes takes 8 + 5 + 1 = 14 bytes in the file.
    at += 8 + size + (size & 1);
  }
  return wave;
}

class CompressedWave : public qvr1::testing::AudioTest {
 public:
  void SetUp() override {
    AudioTest::SetUp();
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders, which TearDown deletes whole.
    folder_ = std::filesystem::temp_directory_path() / ("qvr1_wma_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    AudioTest::TearDown();
  }

  // The guest format record of a RIFF format chunk, its option bytes after it.
  uint32_t GuestFormat(const RiffWave& w) {
    const uint32_t format = GuestBlock(static_cast<uint32_t>(sizeof(Xa2WaveFormat) + w.extra.size()));
    *rex::GuestPtr<Xa2WaveFormat>(format) = {
        w.tag, w.channels, w.rate, w.bytes_per_second, w.block_align, w.bits, static_cast<uint16_t>(w.extra.size())};
    // The option bytes are copied unchanged, in file order, directly behind the record, whose last
    // field holds their count.
    std::copy(w.extra.begin(), w.extra.end(), rex::GuestPtr<uint8_t>(format + sizeof(Xa2WaveFormat)));
    return format;
  }

  // Plays `bytes` at `data` once through a new voice; the left channel of what the output received.
  std::vector<float> PlayOnce(uint32_t format, uint32_t data, uint32_t bytes, uint32_t packets) {
    const uint32_t engine = NewEngine();
    const uint32_t voice = SourceVoice(engine, format);
    const uint32_t buffer = GuestBlock(sizeof(Xa2Buffer));
    *rex::GuestPtr<Xa2Buffer>(buffer) = {kEndOfStream, bytes, data, 0, 0, 0, 0, 0, 0};
    const uint32_t packet_record = GuestBlock(sizeof(Xa2BufferWma));
    *rex::GuestPtr<Xa2BufferWma>(packet_record) = {0, packets};
    EXPECT_EQ(Call(voice, kSourceSubmitBuffer, buffer, packet_record), kXa2Ok);
    // Drops the silence made before the voice starts, so the recording begins close to the wave's
    // first frame. What silence is left is absorbed by the lag search in BestSnr.
    Flush();
    EXPECT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
    std::vector<float> left;
    const uint32_t state = GuestBlock(sizeof(Xa2VoiceState));
    // The predicate also does the recording: it keeps the left sample of each pair in every block
    // it is shown, then asks the voice whether its buffer is done. A buffer that is never finished
    // fails this check.
    EXPECT_TRUE(output().TakeUntil([&](const std::vector<float>& block) {
      for (size_t i = 0; i < block.size(); i += 2) left.push_back(block[i]);
      Call(voice, kSourceGetState, state, kVoiceNoSamplesPlayed);
      return rex::GuestPtr<Xa2VoiceState>(state)->buffers_queued == 0;
    }));
    // These values also lengthen the recording, which lets BestSnr try more lags before the
    // reference runs past the end.
    for (float sample : Take(4096)) left.push_back(sample);  // both channels: only silence is left
    return left;
  }

  std::filesystem::path folder_;
};

// The signal-to-noise ratio in dB of `decoded` against `reference` at the best lag (up to 8192 frames).
double BestSnr(const std::vector<float>& reference, const std::vector<float>& decoded) {
  double best = -INFINITY;
  for (size_t lag = 0; lag < 8192 && lag + reference.size() <= decoded.size(); ++lag) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
      signal += double{reference[i]} * reference[i];
      const double error = reference[i] - decoded[i + lag];
      noise += error * error;
    }
    best = std::max(best, 10.0 * std::log10(signal / noise));
  }
  return best;
}

// Needs sox and ffmpeg on the path, as a command that returns non-zero ends the test. The
// reference is one second of two mixed sines, so the decoder has more than a single tone to get
// right.
TEST_F(CompressedWave, AWmaWaveMadeByFfmpegPlaysWithinTheCodecsTolerance) {
  const std::filesystem::path reference = folder_ / "reference.wav", encoded = folder_ / "encoded.wav";
  ASSERT_EQ(std::system(("sox -n -r 48000 -c 1 -b 16 '" + reference.string() +
                         "' synth 1 sine 440 sine 1250 remix 1,2 vol 0.4 2>/dev/null")
                            .c_str()),
            0);
  ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -i '" + reference.string() + "' -c:a wmav2 -b:a 160k '" +
                         encoded.string() + "'")
                            .c_str()),
            0);
  const RiffWave pcm = ReadRiff(reference), wma = ReadRiff(encoded);
  ASSERT_EQ(wma.tag, kWaveFormatWma);
  ASSERT_GT(wma.block_align, 0);
  std::vector<float> expected;
  for (size_t i = 0; i + 1 < pcm.data.size(); i += 2) {
    // The cast to 16 bits brings back the sign: 0xC000 is 49152 as read, -16384 after the cast and
    // -0.5 as a float.
    expected.push_back(static_cast<int16_t>(Little(&pcm.data[i], 2)) / 32768.0f);
  }
  const uint32_t data = GuestBlock(static_cast<uint32_t>(wma.data.size()));
  std::copy(wma.data.begin(), wma.data.end(), rex::GuestPtr<uint8_t>(data));
  const std::vector<float> played = PlayOnce(GuestFormat(wma), data, static_cast<uint32_t>(wma.data.size()),
                                             static_cast<uint32_t>(wma.data.size() / wma.block_align));
  // The edges hold the codec's start-up and the last partial block.
  const std::vector<float> middle(expected.begin() + 4096, expected.end() - 4096);
  // The reference now starts 4096 frames in, so a voice that plays without delay matches at lag
  // 4096, and the search up to 8191 leaves room for 4095 frames of delay. At 35 dB the error's
  // amplitude is about 1/56 of the signal's.
  EXPECT_GT(BestSnr(middle, played), 35.0);
}

TEST_F(CompressedWave, WavesThatFailToDecodePlayAsSilence) {
  struct Case {
    const char* name;
    uint16_t tag;
    uint16_t extra;
  };
  // The WMA case has no option bytes at all. The XMA2 case has its extension, with one stream set.
  // Both get noise as their data.
  for (const Case& c : {Case{"WMA", kWaveFormatWma, 0}, Case{"XMA2", kWaveFormatXma2, sizeof(Xa2Xma2Extension)}}) {
    SCOPED_TRACE(c.name);
    const uint32_t format = GuestBlock(sizeof(Xa2WaveFormat) + c.extra);
    *rex::GuestPtr<Xa2WaveFormat>(format) = {c.tag, 2, 48000, 16000, 2048, 16, c.extra};
    if (c.tag == kWaveFormatXma2) rex::GuestPtr<Xa2Xma2Extension>(format + sizeof(Xa2WaveFormat))->streams = 1;
    const uint32_t data = GuestBlock(16384);
    // The fixed seed gives both cases the same bytes on every run. The 16384 bytes are 8 packets
    // of the 2048-byte block size in the format.
    std::mt19937 noise(7);
    for (uint32_t i = 0; i < 16384; ++i) rex::Store<uint8_t>(data + i, static_cast<uint8_t>(noise()));
    const std::vector<float> played = PlayOnce(format, data, 16384, 8);
    // Compared with exact zero, as even faint noise would be wrong here. PlayOnce has already
    // checked that the voice finished the buffer, so a bad wave must still leave the queue.
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](float s) { return s == 0.0f; }));
  }
}

}  // namespace
