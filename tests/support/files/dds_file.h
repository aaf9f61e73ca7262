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
// (its bytes B, G, R, A a pixel), `levels` of them one after another when not 0.
inline std::vector<uint8_t> ColourDds(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                                      uint32_t levels = 0) {
  std::vector<uint8_t> file = Dds(width, height, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, levels);
  const size_t header = file.size();
  file.resize(header + 4 * pixels.size());
  for (size_t p = 0; p < pixels.size(); ++p) {
    for (size_t byte = 0; byte < 4; ++byte) file[header + 4 * p + byte] = static_cast<uint8_t>(pixels[p] >> (8 * byte));
  }
  return file;
}

// The same image with its levels below it, down to 1 x 1: each the box average
// of the one above (a side of 1 stays 1), as a texture made to be minified has them.
inline std::vector<uint8_t> LevelledColourDds(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> all = pixels;
  std::vector<uint32_t> level = pixels;
  uint32_t levels = 1;
  for (uint32_t w = width, h = height; w > 1 || h > 1; ++levels) {
    const uint32_t step_x = w > 1 ? 2 : 1, step_y = h > 1 ? 2 : 1;
    const uint32_t next_w = w / step_x, next_h = h / step_y;
    std::vector<uint32_t> next;
    for (uint32_t y = 0; y < next_h; ++y) {
      for (uint32_t x = 0; x < next_w; ++x) {
        uint32_t averaged = 0;
        for (uint32_t shift = 0; shift < 32; shift += 8) {
          uint32_t sum = 0;
          for (uint32_t dy = 0; dy < step_y; ++dy) {
            for (uint32_t dx = 0; dx < step_x; ++dx)
              sum += level[(y * step_y + dy) * w + x * step_x + dx] >> shift & 0xFF;
          }
          const uint32_t count = step_x * step_y;
          averaged |= (sum + count / 2) / count << shift;
        }
        next.push_back(averaged);
      }
    }
    all.insert(all.end(), next.begin(), next.end());
    level = std::move(next);
    w = next_w;
    h = next_h;
  }
  return ColourDds(width, height, all, levels);
}

}  // namespace qvr1::testing
