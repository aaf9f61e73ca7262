// Measurements of stereo recordings (interleaved 32-bit float frames at
// 48 kHz) by sox, on WAV files in a temporary folder of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/host/scoped_temp_dir.h"

namespace qvr1::testing {

// Per channel of a stereo recording: sox's RMS level in dB (-inf for silence).
struct ChannelLevels {
  double left = 0.0;
  double right = 0.0;
};

class SoxMeter {
 public:
  // sox `stats` of a stereo recording.
  ChannelLevels Levels(const std::vector<float>& stereo);
  // sox `stat`'s rough frequency of one channel (0 left, 1 right).
  double RoughFrequency(const std::vector<float>& stereo, uint32_t channel);

 private:
  std::filesystem::path WriteWav(const std::vector<float>& stereo);

  ScopedTempDir folder_;
  uint32_t files_ = 0;
};

}  // namespace qvr1::testing
