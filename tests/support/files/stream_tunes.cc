#include "tests/support/files/stream_tunes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>

#include "media/decoder/native_coefficients.h"
#include "media/decoder/native_header.h"

namespace qvr1::testing {
namespace {

constexpr double kLowestKeyHz = 220.0;
constexpr int32_t kKeys = 12;
// The melody, in semitones from the key note: the key note comes back three
// times in eight notes; every other note is an odd number of semitones off.
constexpr int32_t kMelody[] = {0, 7, 3, 5, 0, 3, 7, 0};
constexpr double kAmplitude = 0.3;
// Each note rises and falls over this long, so that the notes do not click.
constexpr double kEdgeSeconds = 0.01;
// The media library's native format as the loops are written: version 3's
// loop record after the fields, 18-byte blocks of 32 four-bit codes, the usual
// cutoff, and a header of one sector.
constexpr uint32_t kNativeHeaderBytes = 2048;
constexpr uint8_t kNativeEncoding = 3;
constexpr uint8_t kNativeLoopVersion = 3;
constexpr uint8_t kNativeBlockBytes = 18;
constexpr size_t kNativeBlockSamples = 32;
constexpr uint8_t kNativeCodeBits = 4;
constexpr uint32_t kNativeCutoff = 500;
constexpr int32_t kNativeLargestCode = 7;
constexpr int32_t kNativeLargestStep = 0x2000;  // the scale word's 13 bits, plus one

void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The tune's samples: the melody's notes, each rising and falling at its edges.
std::vector<int16_t> TuneSamples(int32_t entry, double seconds) {
  const auto note_frames = static_cast<uint32_t>(kStreamTuneNoteSeconds * kStreamTuneRate);
  const auto edge_frames = static_cast<uint32_t>(kEdgeSeconds * kStreamTuneRate);
  const auto frames = static_cast<uint32_t>(seconds * kStreamTuneRate);
  const double key = StreamTuneKeyHz(entry);
  std::vector<int16_t> samples(frames);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    const uint32_t note = frame / note_frames;
    const uint32_t at = frame % note_frames;
    const double hz = key * std::exp2(kMelody[note % std::size(kMelody)] / 12.0);
    const double edge =
        std::min({1.0, static_cast<double>(at) / edge_frames, static_cast<double>(note_frames - at) / edge_frames,
                  static_cast<double>(frames - frame) / edge_frames});
    const double value = kAmplitude * edge * std::sin(2.0 * std::numbers::pi * hz * at / kStreamTuneRate);
    samples[frame] = static_cast<int16_t>(std::lround(32767.0 * value));
  }
  return samples;
}

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

// One channel of 4-bit ADPCM blocks, each coded from the decoder's own
// prediction of it (so its error does not grow): a block's step is the
// largest difference from the prediction of the samples themselves, over the
// largest code, and each sample takes the code nearest its difference from
// the prediction of the samples decoded before it.
std::vector<uint8_t> NativeBlocks(std::span<const int16_t> samples, uint32_t rate) {
  const media::NativeCoefficientPair coefficients = media::NativeCoefficients(kNativeCutoff, rate);
  const auto predict = [&](int32_t h1, int32_t h2) {
    return (coefficients.first * h1 + coefficients.second * h2) >> 12;
  };
  std::vector<uint8_t> blocks;
  int32_t h1 = 0;
  int32_t h2 = 0;
  for (size_t first = 0; first < samples.size(); first += kNativeBlockSamples) {
    int32_t at[kNativeBlockSamples] = {};
    for (size_t i = 0; i < kNativeBlockSamples && first + i < samples.size(); ++i) at[i] = samples[first + i];
    int32_t widest = 0;
    for (size_t i = 0; i < kNativeBlockSamples; ++i) {
      const int32_t before = i > 0 ? at[i - 1] : h1;
      const int32_t second = i > 1 ? at[i - 2] : (i == 1 ? h1 : h2);
      widest = std::max(widest, std::abs(at[i] - predict(before, second)));
    }
    const int32_t step = std::clamp((widest + kNativeLargestCode - 1) / kNativeLargestCode, 1, kNativeLargestStep);
    const size_t block = blocks.size();
    blocks.resize(block + kNativeBlockBytes, 0);
    PutBigEndian(blocks, block, static_cast<uint32_t>(step - 1), 2);  // the scale word holds the step less one
    for (size_t i = 0; i < kNativeBlockSamples; ++i) {
      const int32_t prediction = predict(h1, h2);
      const auto code =
          static_cast<int32_t>(std::clamp(std::lround(static_cast<double>(at[i] - prediction) / step), -8L, 7L));
      const int32_t decoded = std::clamp(code * step + prediction, -32768, 32767);
      h2 = h1;
      h1 = decoded;
      const auto nibble = static_cast<uint8_t>(code & 0x0F);
      blocks[block + 2 + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? nibble << 4 : nibble);
    }
  }
  return blocks;
}

// A mono stream of the media library's native format: a header that loops
// from the first block to the end, whose data starts at a sector's start of
// the file (as the player's loop start needs), the blocks and the end marker.
std::vector<uint8_t> LoopedNativeFile(std::span<const int16_t> samples, uint32_t rate) {
  const std::vector<uint8_t> blocks = NativeBlocks(samples, rate);
  const auto coded = static_cast<uint32_t>(blocks.size() / kNativeBlockBytes * kNativeBlockSamples);
  // The header, the blocks and the end marker's block.
  std::vector<uint8_t> bytes(kNativeHeaderBytes + blocks.size() + kNativeBlockBytes, 0);
  PutBigEndian(bytes, 0, kNativeSignature, 2);
  PutBigEndian(bytes, 2, kNativeHeaderBytes - 4, 2);  // the data offset N: the header is N + 4 bytes
  bytes[4] = kNativeEncoding;
  bytes[5] = kNativeBlockBytes;
  bytes[6] = kNativeCodeBits;
  bytes[7] = 1;  // mono
  PutBigEndian(bytes, 8, rate, 4);
  PutBigEndian(bytes, 12, coded, 4);
  PutBigEndian(bytes, 16, kNativeCutoff, 2);
  bytes[18] = kNativeLoopVersion;
  // The loop record: its flag, on, and the loop from the first block to the last.
  PutBigEndian(bytes, 22, 1, 2);
  PutBigEndian(bytes, 24, 1, 4);
  PutBigEndian(bytes, 28, 0, 4);
  PutBigEndian(bytes, 32, kNativeHeaderBytes, 4);
  PutBigEndian(bytes, 36, coded, 4);
  PutBigEndian(bytes, 40, kNativeHeaderBytes + static_cast<uint32_t>(blocks.size()), 4);
  std::copy(blocks.begin(), blocks.end(), bytes.begin() + kNativeHeaderBytes);
  const size_t end = kNativeHeaderBytes + blocks.size();
  PutBigEndian(bytes, end, kNativeEndMarker, 2);
  PutBigEndian(bytes, end + 2, kNativeBlockBytes - 4, 2);
  return bytes;
}

}  // namespace

double StreamTuneKeyHz(int32_t entry) {
  const int32_t key = entry % kKeys;
  return kLowestKeyHz * std::exp2(2.0 * key / 12.0);
}

std::vector<uint8_t> StreamTuneWaveFile(int32_t entry, double seconds) {
  return MonoWaveFile(TuneSamples(entry, seconds), kStreamTuneRate);
}

std::vector<uint8_t> StreamTuneLoopFile(int32_t entry) {
  return LoopedNativeFile(TuneSamples(entry, kStreamTuneLoopSeconds), kStreamTuneRate);
}

std::vector<uint8_t> MonoWaveFile(std::span<const int16_t> samples, uint32_t rate) {
  constexpr uint32_t kFrameBytes = 2;
  const auto data_bytes = static_cast<uint32_t>(samples.size() * kFrameBytes);
  std::vector<uint8_t> bytes(44 + data_bytes, 0);
  std::copy_n("RIFF", 4, bytes.begin());
  PutLittleEndian(bytes, 4, 36 + data_bytes, 4);
  std::copy_n("WAVEfmt ", 8, bytes.begin() + 8);
  PutLittleEndian(bytes, 16, 16, 4);  // the format chunk's size
  PutLittleEndian(bytes, 20, 1, 2);   // PCM
  PutLittleEndian(bytes, 22, 1, 2);   // mono
  PutLittleEndian(bytes, 24, rate, 4);
  PutLittleEndian(bytes, 28, rate * kFrameBytes, 4);
  PutLittleEndian(bytes, 32, kFrameBytes, 2);
  PutLittleEndian(bytes, 34, 16, 2);
  std::copy_n("data", 4, bytes.begin() + 36);
  PutLittleEndian(bytes, 40, data_bytes, 4);
  for (size_t i = 0; i < samples.size(); ++i) {
    PutLittleEndian(bytes, 44 + kFrameBytes * i, static_cast<uint16_t>(samples[i]), 2);
  }
  return bytes;
}

}  // namespace qvr1::testing
