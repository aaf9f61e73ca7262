// Audio files made at test time by ffmpeg and sox from one test signal (a
// sweep, with noise on the second channel), together with the signed 16-bit
// samples the same tool decodes them to, so the player's decoding can be
// compared with an independent decoder sample by sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/rex/filesystem/temp_folder.h"

namespace qvr1::testing {

struct ToolAudio {
  std::string bytes;             // the file
  std::vector<int16_t> samples;  // the tool's decoding, channels interleaved
  uint32_t channels = 0;
  uint32_t rate = 0;
};

// A native-format file of ffmpeg's encoder and ffmpeg's own decoding of it.
ToolAudio NativeByFfmpeg(const TempFolder& folder, uint32_t channels, uint32_t rate, double seconds = 0.6);

// A file of `type` (wav, aiff, au) that sox writes with `encoding` (its output
// options, such as "-e mu-law"), and sox's decoding of it.
ToolAudio PcmBySox(const TempFolder& folder, const std::string& type, const std::string& encoding, uint32_t channels,
                   uint32_t rate, double seconds = 0.6);

}  // namespace qvr1::testing
