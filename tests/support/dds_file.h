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

// A DDS image of 32-bit colour from 0xAARRGGBB words, row by row from the top
// (its bytes B, G, R, A a pixel).
inline std::vector<uint8_t> ColourDds(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> file = Dds(width, height, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {});
  const size_t header = file.size();
  file.resize(header + 4 * pixels.size());
  for (size_t p = 0; p < pixels.size(); ++p) {
    for (size_t byte = 0; byte < 4; ++byte) file[header + 4 * p + byte] = static_cast<uint8_t>(pixels[p] >> (8 * byte));
  }
  return file;
}

}  // namespace qvr1::testing
