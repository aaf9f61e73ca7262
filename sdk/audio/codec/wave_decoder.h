// Compressed waves of the console's codecs (WMA and WMA Pro packets, XMA2
// blocks) decoded through the distribution's libavcodec into interleaved
// float frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sdk::audio::codec {

struct CompressedFormat {
  uint16_t tag = 0;  // kWaveFormatWma, kWaveFormatWmaPro or kWaveFormatXma2
  uint32_t channels = 0;
  uint32_t rate = 0;
  uint32_t bytes_per_second = 0;
  uint32_t block_align = 0;
  // The codec's option bytes as the codec reads them (little-endian fields).
  std::vector<uint8_t> options;
};

struct DecodedWave {
  std::vector<float> samples;  // frames x channels, interleaved
  uint32_t frames = 0;
};

// The bytes of one packet: 2048 for XMA2, the block alignment for WMA.
uint32_t PacketBytes(const CompressedFormat& format);

// Decodes at most `packet_limit` packets of `data`. A stream that fails to
// decode is logged and keeps the frames decoded before the failure (none when
// the codec cannot even start).
DecodedWave DecodeWave(const CompressedFormat& format, std::span<const uint8_t> data, uint32_t packet_limit);

}  // namespace sdk::audio::codec
