/*
 * Synthesises a tune for a stream entry and wraps it as a 16-bit mono WAVE file. The entry number
 * picks the key note, a fixed eight-note melody is played over it until the requested time is
 * filled, and the samples then pass to the WAVE writer, which also takes samples from elsewhere.
 */
#include "tests/support/stream_tunes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace qvr1::testing {
namespace {

constexpr double kLowestKeyHz = 220.0;
constexpr int32_t kKeys = 12;
// The melody, in semitones from the key note: the key note comes back three
// times in eight notes; every other note is an odd number of semitones off.
constexpr int32_t kMelody[] = {0, 7, 3, 5, 0, 3, 7, 0};
// The peak sample is 0.3 * 32767, about 9830, so the rounded value fits in 16 bits.
constexpr double kAmplitude = 0.3;
// Each note rises and falls over this long, so that the notes do not click.
constexpr double kEdgeSeconds = 0.01;

// Writes the low `count` bytes of the value, lowest first; the vector must already reach at +
// count.
void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

double StreamTuneKeyHz(int32_t entry) {
  // Keys are whole tones apart and repeat after twelve entries: entry 6 gives 440 Hz, and entries
  // 1 and 13 both give about 247 Hz.
  const int32_t key = entry % kKeys;
  return kLowestKeyHz * std::exp2(2.0 * key / 12.0);
}

std::vector<uint8_t> StreamTuneWaveFile(int32_t entry, double seconds) {
  const auto note_frames = static_cast<uint32_t>(kStreamTuneNoteSeconds * kStreamTuneRate);
  const auto edge_frames = static_cast<uint32_t>(kEdgeSeconds * kStreamTuneRate);
  const auto frames = static_cast<uint32_t>(seconds * kStreamTuneRate);
  const double key = StreamTuneKeyHz(entry);
  std::vector<int16_t> samples(frames);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    const uint32_t note = frame / note_frames;
    const uint32_t at = frame % note_frames;
    const double hz = key * std::exp2(kMelody[note % std::size(kMelody)] / 12.0);
    // The smallest ratio wins: the rise from the note's start, the fall to its end, or the fall to
    // the file's end, which silences a last note that is cut short.
    const double edge =
        std::min({1.0, static_cast<double>(at) / edge_frames, static_cast<double>(note_frames - at) / edge_frames,
                  static_cast<double>(frames - frame) / edge_frames});
    // The phase counts from the note's own start, so each note begins at a zero of the sine.
    const double value = kAmplitude * edge * std::sin(2.0 * std::numbers::pi * hz * at / kStreamTuneRate);
    samples[frame] = static_cast<int16_t>(std::lround(32767.0 * value));
  }
  return MonoWaveFile(samples, kStreamTuneRate);
}

std::vector<uint8_t> MonoWaveFile(std::span<const int16_t> samples, uint32_t rate) {
  constexpr uint32_t kFrameBytes = 2;
  const auto data_bytes = static_cast<uint32_t>(samples.size() * kFrameBytes);
  std::vector<uint8_t> bytes(44 + data_bytes, 0);
  std::copy_n("RIFF", 4, bytes.begin());
  // The RIFF size leaves out its own 8-byte header: 480 samples make 960 data bytes, a size of 996
  // and a file of 1004 bytes.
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
