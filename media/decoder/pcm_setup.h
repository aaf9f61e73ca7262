// What every reader of the uncompressed formats stores in the decoder record.
#pragma once

#include <cstdint>

namespace media {

struct PcmParameters {
  int16_t codec;
  int16_t layout;
  uint32_t bits_per_sample;
  uint32_t channels;
  uint32_t bytes_per_frame;
  uint32_t sample_rate;
  uint32_t sample_count;
  uint32_t samples_per_block = 1;
};

// Fills the record (encoding byte 0xFF, no loop) and its working copies.
void StorePcmParameters(uint32_t decoder, const PcmParameters& parameters);

}  // namespace media
