// A DDS file in memory: the 128-byte header (size, pixel format flags, four-cc,
// bit count and channel masks, and with `levels` non-zero the level count and
// its flag) followed by the pixels of every level as given.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace qvr1::testing {

inline std::vector<uint8_t> Dds(uint32_t width, uint32_t height, uint32_t flags, uint32_t four_cc, uint32_t bits,
                                std::vector<uint32_t> masks, std::vector<uint8_t> pixels, uint32_t levels = 0) {
  std::vector<uint8_t> file(128);
  auto put = [&](uint32_t at, uint32_t v) { std::memcpy(file.data() + at, &v, 4); };
  put(0, 0x20534444);
  put(4, 124);
  put(12, height);
  put(16, width);
  if (levels != 0) {
    put(8, 0x20000);
    put(28, levels);
  }
  put(76, 32);
  put(80, flags);
  put(84, four_cc);
  put(88, bits);
  for (size_t k = 0; k < masks.size(); ++k) put(92 + 4 * static_cast<uint32_t>(k), masks[k]);
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

}  // namespace qvr1::testing
