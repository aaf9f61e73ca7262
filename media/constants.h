// Values of the media library that its data holds but nothing in the system
// fixes: one value per role, named once. The decoder's coefficient constants
// reproduce the rounded predictor of ffmpeg's encoder of the native format at
// the usual rates (docs/decisions.md says how they were chosen).
#pragma once

#include <array>
#include <cstdint>

namespace media::constants {

// Native decoding: the predictor's coefficients from the cutoff f and rate r:
// z = cos(f x W / r), r' = sqrt(Q), a = r' - z, b = r' - 1,
// c = (a - sqrt((a + b)(a - b))) / b, c1 = trunc(c x K1), c2 = trunc(c x c x K2).
inline constexpr float kCoefficientAngle = 6.28318548f;  // W, 2 pi
inline constexpr double kCoefficientRadicand = 2.0;      // Q
inline constexpr float kCoefficientScale1 = 8192.5f;     // K1
inline constexpr float kCoefficientScale2 = -4096.96f;   // K2
// The low nibble of a code byte as a signed 4-bit number.
inline constexpr std::array<int32_t, 16> kLowNibble = {0, 1, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2, -1};
// Key derivation: the accumulators' start values (state, multiplier,
// increment) and the text a sample count becomes (its first 8 characters are used).
inline constexpr std::array<uint16_t, 3> kKeyStart = {0x1F3D, 0x0A79, 0x62C5};
inline constexpr char kKeyTextFormat[] = "%08X";
// The key derivation's table of 1,024 values: 15-bit, so an accumulator and
// an entry are never negative and every index it forms lies in the table.
inline constexpr std::array<uint16_t, 1024> kKeyTable = [] {
  std::array<uint16_t, 1024> table{};
  uint32_t x = 0x2B7E;
  for (uint16_t& entry : table) {
    x = (x * 25173u + 13849u) & 0xFFFFu;
    entry = static_cast<uint16_t>((x ^ (x >> 7)) & 0x7FFF);
  }
  return table;
}();
// What a refused key choice leaves in the outputs.
inline constexpr std::array<uint16_t, 3> kRefusedKey = {0x7FFF, 0x7FFF, 0x7FFF};

// Output voices: decibels L above the silence threshold A give C^(L x B).
inline constexpr float kSilenceDecibels = -96.0f;   // A
inline constexpr float kDecibelScale = 0.05f;       // B
inline constexpr double kDecibelBase = 10.0;        // C
inline constexpr float kFoldWeight = 0.707106769f;  // K, the centre and back channels in a stereo fold
inline constexpr float kMonoScale = 0.5f;           // M
// The source voice plays at 48,000 Hz; a stream reaches its own rate through
// the frequency ratio rate x pitch x S.
inline constexpr float kRatioScale = 1.0f / 48000.0f;  // S
inline constexpr float kMaxFrequencyRatio = 4.0f;

// The player's output binding: decibels per volume unit (-999 is -99.9 dB,
// below the silence threshold), the pitch factor P^(value x K2 + coarse x K1)
// of value = coarse x 100 + fine (cents: a semitone is 100), and the pan table
// of 16 levels in decibels, T[0] at the speaker and T[15] silent:
// T[d] = 20 log10(cos(d x pi / 30)).
inline constexpr float kVolumeDecibels = 0.1f;           // V
inline constexpr float kPitchCoarseFactor = 0.0f;        // K1
inline constexpr float kPitchValueFactor = 1.0f / 1200;  // K2
inline constexpr double kPitchBase = 2.0;                // P
inline constexpr std::array<float, 16> kPanLevels = {
    0.0f,       -0.04771302f, -0.1919121f, -0.4358735f, -0.7853967f, -1.249387f, -1.840847f, -2.578531f,
    -3.489782f, -4.615626f,   -6.0206f,    -7.813734f,  -10.20035f,  -13.64242f, -19.61531f, kSilenceDecibels};

// The player: the read-request size is this fraction of the input capacity.
inline constexpr float kReadRequestFraction = 0.5f;

// The movie's audio speed a/b as the player's pitch: x = ln(a / b) x K1 cents
// (1200 / ln 2), whole = trunc(x x K2) semitones, hundredths = floor(x - 100
// whole + K3), rounded to the nearest cent.
inline constexpr float kMovieSpeedCents = 1731.23404907f;  // K1
inline constexpr float kMovieSpeedWhole = 0.01f;           // K2
inline constexpr float kMovieSpeedRounding = 0.5f;         // K3
}  // namespace media::constants
