// Where the screens' 960 x 448 layout lands in a captured window, and how
// much of a box of it is lit: the walks' picture watches ask whether a
// screen's pictures show, or leave a place dark, where the test game data puts them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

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

// The layout the boxes are given in: the layout's height fills the window's, its middle on the window's middle.
inline constexpr float kWindowLayoutWidth = 960.0f, kWindowLayoutHeight = 448.0f;

// The box in the window.
inline WindowRect InWindow(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  const float scale = static_cast<float>(picture.height) / kWindowLayoutHeight;
  const float middle = static_cast<float>(picture.width) / 2.0f;
  const auto x = [&](float at) {
    return std::clamp(static_cast<int>(std::lround(middle + (at - kWindowLayoutWidth / 2.0f) * scale)), 0,
                      picture.width);
  };
  const auto y = [&](float at) { return std::clamp(static_cast<int>(std::lround(at * scale)), 0, picture.height); };
  return {x(box.x - box.width / 2.0f), y(box.y - box.height / 2.0f), x(box.x + box.width / 2.0f),
          y(box.y + box.height / 2.0f)};
}

// The layout's x of a place `window_x` pixels from the window's left edge (a pixel's left edge, or its middle at
// x + 0.5).
inline float LayoutX(const rex::ui::FrameImage& picture, float window_x) {
  const float scale = static_cast<float>(picture.height) / kWindowLayoutHeight;
  return kWindowLayoutWidth / 2.0f + (window_x - static_cast<float>(picture.width) / 2.0f) / scale;
}

// The share of the rectangle's pixels that `is` picks (a test of one pixel's RGBA bytes).
template <typename PixelTest>
double PixelShare(const rex::ui::FrameImage& picture, const WindowRect& rect, PixelTest is) {
  int picked = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) picked += is(picture.Pixel(x, y)) ? 1 : 0;
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  return pixels > 0 ? static_cast<double>(picked) / pixels : 0.0;
}
template <typename PixelTest>
double PixelShare(const rex::ui::FrameImage& picture, const LayoutBox& box, PixelTest is) {
  return PixelShare(picture, InWindow(picture, box), is);
}

// A pixel is lit when some channel reaches this: the screens' black grounds stay below it.
inline constexpr int kLit = 32;
inline bool LitPixel(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) >= kLit; }
inline bool Lit(const rex::ui::FrameImage& picture, int x, int y) { return LitPixel(picture.Pixel(x, y)); }

// The share of the rectangle's pixels that are lit.
inline double LitShare(const rex::ui::FrameImage& picture, const WindowRect& rect) {
  return PixelShare(picture, rect, LitPixel);
}
inline double LitShare(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  return LitShare(picture, InWindow(picture, box));
}

// The picture's boxes are lit: each but a little of its edges, which the scaling may leave out.
inline constexpr double kBoxLit = 0.9;
inline bool BoxesLit(const rex::ui::FrameImage& picture, std::span<const LayoutBox> boxes) {
  return std::all_of(boxes.begin(), boxes.end(),
                     [&](const LayoutBox& box) { return LitShare(picture, box) >= kBoxLit; });
}

// A pixel of the pictures' gold (their frames, headings and cursors) as the window shows it.
inline bool Gold(const uint8_t* p) { return p[0] >= 180 && p[1] >= 140 && p[2] <= 130 && p[0] - p[2] >= 100; }

// A pixel of a menu window's half see-through night blue over the fight, whose grass and floor are greener or
// redder than blue.
inline bool WindowBlue(const uint8_t* p) { return p[2] - p[0] >= 20 && p[2] - p[1] >= 15; }

// The share of the box's pixels that show gold.
inline double GoldShare(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  return PixelShare(picture, box, Gold);
}

// A pixel's luminance, 0 to 255 (the video weights of red, green and blue).
inline int Luminance(const uint8_t* p) { return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; }

// The rectangle's mean luminance, 0 to 255 (0 for an empty rectangle).
inline double MeanLuminance(const rex::ui::FrameImage& picture, const WindowRect& rect) {
  long sum = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) sum += Luminance(picture.Pixel(x, y));
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  return pixels > 0 ? static_cast<double>(sum) / pixels : 0.0;
}

// A pixel of the pictures' white text as the window shows it, and the share of the box's pixels that show it.
inline bool White(const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 200; }
inline double WhiteShare(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  return PixelShare(picture, box, White);
}

// The widest spread of one channel over the rectangle's pixels: 0 where it is one flat colour.
inline int ChannelSpread(const rex::ui::FrameImage& picture, const WindowRect& rect) {
  int spread = 0;
  for (int channel = 0; channel < 3; ++channel) {
    int low = 255, high = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        low = std::min<int>(low, picture.Pixel(x, y)[channel]);
        high = std::max<int>(high, picture.Pixel(x, y)[channel]);
      }
    }
    spread = std::max(spread, high - low);
  }
  return spread;
}
inline int ChannelSpread(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  return ChannelSpread(picture, InWindow(picture, box));
}

// The widest spread of one channel along a line of the box's pixels: 0 where each line is one flat colour, as on a
// ground that runs from light to dark downwards; what stands behind a see-through ground spreads further.
inline int RowSpread(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  const WindowRect rect = InWindow(picture, box);
  int spread = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    spread = std::max(spread, ChannelSpread(picture, WindowRect{rect.left, y, rect.right, y + 1}));
  return spread;
}

}  // namespace qvr1::testing
