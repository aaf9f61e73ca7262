// Boxes of the game's 960 x 448 layout and where they land in the window's
// picture: the layout's height fills the window's, its middle on the window's
// middle.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rex/ui/frame_image.h"

namespace qvr1::testing {

// A box of the layout: its centre and size.
struct LayoutBox {
  float x, y, width, height;
};

// A rectangle of the window's pixels, its right and bottom edges past it.
struct WindowRect {
  int left, top, right, bottom;
};

inline WindowRect InWindow(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  constexpr float kLayoutWidth = 960.0f, kLayoutHeight = 448.0f;
  const float scale = static_cast<float>(picture.height) / kLayoutHeight;
  const float middle = static_cast<float>(picture.width) / 2.0f;
  const auto x = [&](float at) {
    return std::clamp(static_cast<int>(std::lround(middle + (at - kLayoutWidth / 2.0f) * scale)), 0, picture.width);
  };
  const auto y = [&](float at) { return std::clamp(static_cast<int>(std::lround(at * scale)), 0, picture.height); };
  return {x(box.x - box.width / 2.0f), y(box.y - box.height / 2.0f), x(box.x + box.width / 2.0f),
          y(box.y + box.height / 2.0f)};
}

// The share of the rectangle's pixels (their red, green and blue bytes) that `holds` takes.
template <typename PixelTest>
double ShareOf(const rex::ui::FrameImage& picture, const WindowRect& rect, PixelTest holds) {
  int taken = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const uint8_t* p = picture.Pixel(x, y);
      taken += holds(p[0], p[1], p[2]) ? 1 : 0;
    }
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  return pixels > 0 ? static_cast<double>(taken) / pixels : 0.0;
}

}  // namespace qvr1::testing
