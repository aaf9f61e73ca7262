// An RGBA image: a guest frame handed to the presenter, or a read-back of the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rex::ui {

struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel

  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes the image as a PNG file; false (and logged) when it cannot be written.
bool WritePng(const FrameImage& image, const std::string& path);

}  // namespace rex::ui
