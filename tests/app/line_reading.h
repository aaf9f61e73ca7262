// Whether a line of text shows in a captured window as the test game data
// wrote it: the line's picture and the window's box are both cut into cells of
// the layout, a cell inked when some of its pixels are (the picture's text, or
// the window's pixels dark on the light ground the lines stand on), and the
// line reads as the text when their inked cells mostly coincide. Another text
// of the same place leaves half its cells or more apart; the scaling's
// rounding, a pixel here and there, hardly any. A line fades in, alone or
// across the one before it, and has once the darkest pixel of its place is
// about black: the line before it then hardly shows.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "rex/ui/frame_image.h"
#include "tests/app/key_walk.h"
#include "tests/app/window_layout.h"
#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

inline constexpr float kLineCell = 4.0f;
inline constexpr double kSameText = 0.7;
inline constexpr int kLineInk = 96;
inline constexpr int kFadedInInk = 24;

using InkedCells = std::vector<bool>;

inline int Brightest(const uint8_t* p) { return std::max({p[0], p[1], p[2]}); }

// The cells of a box `width` by `height` of `line`, its top left corner at (`left`, `top`) of the picture: inked
// where the text's coverage reaches half.
inline InkedCells LineCells(const Canvas& line, float left, float top, float width, float height,
                            float cell_side = kLineCell) {
  const int columns = static_cast<int>(width / cell_side), rows = static_cast<int>(height / cell_side);
  const int side = static_cast<int>(cell_side);
  InkedCells cells(static_cast<size_t>(columns * rows), false);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      for (int y = 0; y < side && !cells[row * columns + column]; ++y) {
        for (int x = 0; x < side; ++x) {
          const Rgba p = line.At(static_cast<int>(left) + column * side + x, static_cast<int>(top) + row * side + y);
          if (p.a >= 128) cells[row * columns + column] = true;
        }
      }
    }
  }
  return cells;
}

// The cells of the layout's box in the window: inked where some pixel is dark, its brightest channel below `ink`.
inline InkedCells WindowCells(const rex::ui::FrameImage& picture, const LayoutBox& box, int ink = kLineInk) {
  const int columns = static_cast<int>(box.width / kLineCell), rows = static_cast<int>(box.height / kLineCell);
  const float left = box.x - box.width / 2.0f, top = box.y - box.height / 2.0f;
  InkedCells cells(static_cast<size_t>(columns * rows), false);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const WindowRect rect =
          InWindow(picture, {left + (column + 0.5f) * kLineCell, top + (row + 0.5f) * kLineCell, kLineCell, kLineCell});
      for (int y = rect.top; y < rect.bottom && !cells[row * columns + column]; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
          if (Brightest(picture.Pixel(x, y)) < ink) cells[row * columns + column] = true;
        }
      }
    }
  }
  return cells;
}

// The share of the cells inked in either that are inked in both.
inline double Coincidence(const InkedCells& a, const InkedCells& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    both += a[i] && b[i] ? 1 : 0;
    either += a[i] || b[i] ? 1 : 0;
  }
  return either > 0 ? static_cast<double>(both) / either : 0.0;
}

// The box of the layout cut into cells of `cell_side`, row by row: the luminance of each cell's brightest pixel.
inline std::vector<int> BrightestInCells(const rex::ui::FrameImage& picture, const LayoutBox& box,
                                         float cell_side = kLineCell) {
  const int columns = static_cast<int>(box.width / cell_side), rows = static_cast<int>(box.height / cell_side);
  const float left = box.x - box.width / 2.0f, top = box.y - box.height / 2.0f;
  std::vector<int> brightest;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const WindowRect cell =
          InWindow(picture, {left + (column + 0.5f) * cell_side, top + (row + 0.5f) * cell_side, cell_side, cell_side});
      int peak = 0;
      for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x) peak = std::max(peak, Luminance(picture.Pixel(x, y)));
      }
      brightest.push_back(peak);
    }
  }
  return brightest;
}

// How far the letters that stand out bright over a box's ground read as `letters`: the box (the part of the
// letters' picture from (`letters_left`, `letters_top`) on) is cut into cells, and a cell whose brightest pixel
// stands well out of the cells' median lies where a letter does; a box where nothing stands out reads as no text.
inline double BrightLettersCoincidence(const rex::ui::FrameImage& picture, const LayoutBox& box, const Canvas& letters,
                                       float letters_left, float letters_top, float cell_side = kLineCell) {
  constexpr int kLettersStandOut = 40;
  const std::vector<int> brightest = BrightestInCells(picture, box, cell_side);
  std::vector<int> sorted = brightest;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const int ground = sorted[sorted.size() / 2];
  const int peak = *std::max_element(brightest.begin(), brightest.end());
  InkedCells seen(brightest.size(), false);
  if (peak - ground >= kLettersStandOut) {
    std::transform(brightest.begin(), brightest.end(), seen.begin(),
                   [&](int p) { return p >= ground + (peak - ground) / 2; });
  }
  return Coincidence(seen, LineCells(letters, letters_left, letters_top, box.width, box.height, cell_side));
}

// A picture's letters where the layout places them: the picture centred at (x, y), a border of `inset_x` and
// `inset_y` left out when they are read (a plate's frame).
struct PlacedLetters {
  Canvas letters;
  float x, y, inset_x, inset_y;

  LayoutBox Whole() const { return {x, y, static_cast<float>(letters.width()), static_cast<float>(letters.height())}; }
  // How far the letters that stand out bright inside it read as its own, in cells of half the usual side, which
  // fall between a plate's small, close letters.
  double ReadIn(const rex::ui::FrameImage& picture) const {
    const LayoutBox inside{x, y, static_cast<float>(letters.width()) - 2.0f * inset_x,
                           static_cast<float>(letters.height()) - 2.0f * inset_y};
    return BrightLettersCoincidence(picture, inside, letters, inset_x, inset_y, kLineCell / 2.0f);
  }
};

inline bool FadedIn(const rex::ui::FrameImage& picture, const LayoutBox& box) {
  const WindowRect rect = InWindow(picture, box);
  int darkest = 255;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) darkest = std::min(darkest, Brightest(picture.Pixel(x, y)));
  }
  return darkest <= kFadedInInk;
}

// The line that follows `previous` at the box, once it has faded in and no longer reads as `previous` (a picture
// from before the change passed over); `coincidence` then says how far it reads as `expected`.
inline PictureWatch LineAfter(std::string what, const LayoutBox& box, InkedCells expected, InkedCells previous,
                              double& coincidence, std::string gone) {
  return {std::move(what),
          [box, &coincidence, expected = std::move(expected),
           previous = std::move(previous)](const rex::ui::FrameImage& picture) {
            if (!FadedIn(picture, box)) return false;
            const InkedCells seen = WindowCells(picture, box);
            coincidence = Coincidence(seen, expected);
            return coincidence >= kSameText || Coincidence(seen, previous) < kSameText;
          },
          std::move(gone)};
}

}  // namespace qvr1::testing
