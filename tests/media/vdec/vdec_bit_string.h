// Bit strings for the video decoder's suites: '0' and '1' (other characters
// ignored, for reading) written into bytes, most significant bit first, the
// last byte zero-padded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvr1::testing {

inline std::vector<uint8_t> VdecBitStringBytes(const std::string& bits) {
  std::vector<uint8_t> bytes;
  uint32_t count = 0;
  for (const char bit : bits) {
    if (bit != '0' && bit != '1') continue;
    if (count % 8 == 0) bytes.push_back(0);
    if (bit == '1') bytes.back() |= static_cast<uint8_t>(0x80 >> (count % 8));
    ++count;
  }
  return bytes;
}

}  // namespace qvr1::testing
