/*
 * Judges two pictures of equal size by the average colours of their cells and reports a verdict, a
 * sentence of figures and a marked picture. ComparePictures makes a single pass over the cells:
 * CellAverage reduces both pictures at the same place, and PaintCell marks the cell when the two
 * averages lie too far apart. ReadPng brings in a picture from disk; the decoder is built into
 * this translation unit without stdio, so the file's bytes are loaded first and decoded from
 * memory.
 */
#include "tests/app/picture_compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace qvr1::testing {
namespace {

using Cell = std::array<int, 3>;

// The channels of the cell at (cx, cy) averaged over its pixels (a cell at the
// right or bottom edge may hold fewer).
Cell CellAverage(const rex::ui::FrameImage& image, int cx, int cy) {
  Cell sum{};
  int pixels = 0;
  for (int y = cy * kCellSide; y < std::min((cy + 1) * kCellSide, image.height); ++y) {
    for (int x = cx * kCellSide; x < std::min((cx + 1) * kCellSide, image.width); ++x) {
      const uint8_t* p = image.Pixel(x, y);
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++pixels;
    }
  }
  // Rounds to the nearest integer: sixteen pixels summing to 40 give (40 + 8) / 16 = 3, not 2. The
  // caller rounds its cell counts up, never past the edge, so a cell has at least one pixel to
  // divide by.
  for (int& channel : sum) channel = (channel + pixels / 2) / pixels;
  return sum;
}

void PaintCell(rex::ui::FrameImage& image, int cx, int cy) {
  for (int y = cy * kCellSide; y < std::min((cy + 1) * kCellSide, image.height); ++y) {
    for (int x = cx * kCellSide; x < std::min((cx + 1) * kCellSide, image.width); ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      p[0] = 255;
      p[1] = 0;
      p[2] = 0;
    }
  }
}

}  // namespace

PictureComparison ComparePictures(const rex::ui::FrameImage& seen, const rex::ui::FrameImage& reference) {
  PictureComparison result;
  // Must come first: the loops below take their bounds from `seen` and read `reference` at the
  // same cells. `matches` stays false here.
  if (seen.width != reference.width || seen.height != reference.height) {
    result.summary = fmt::format("the picture is {}x{}, its reference {}x{}", seen.width, seen.height, reference.width,
                                 reference.height);
    return result;
  }
  result.difference = reference;
  for (size_t i = 0; i < result.difference.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) result.difference.rgba[i + c] /= 4;
    result.difference.rgba[i + 3] = 255;
  }
  // Rounded up so that a partial cell at the edge is compared too: 1280 pixels give 320 columns,
  // 1281 would give 321.
  const int columns = (seen.width + kCellSide - 1) / kCellSide;
  const int rows = (seen.height + kCellSide - 1) / kCellSide;
  const int64_t cells = int64_t{columns} * rows;
  // Rounds down: 57600 cells allow 11, and a picture of fewer than 5000 cells allows none.
  const int64_t allowed = cells * kDifferingCellsPerMillion / 1'000'000;
  int64_t differing = 0;
  int worst = 0;
  for (int cy = 0; cy < rows; ++cy) {
    for (int cx = 0; cx < columns; ++cx) {
      const Cell a = CellAverage(seen, cx, cy);
      const Cell b = CellAverage(reference, cx, cy);
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - b[c]));
      // Taken before the tolerance check, so the summary also tells how near a matching picture
      // came.
      worst = std::max(worst, most);
      if (most <= kChannelTolerance) continue;
      ++differing;
      PaintCell(result.difference, cx, cy);
    }
  }
  result.matches = differing <= allowed;
  result.summary = fmt::format(
      "{} of {} cells of {}x{} pixels differ by more than {} (at most {} may); the largest "
      "difference of a cell's channel is {}",
      differing, cells, kCellSide, kCellSide, kChannelTolerance, allowed, worst);
  return result;
}

rex::ui::FrameImage ReadPng(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot open " + path;
    return {};
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which the size of the copy below relies on;
  // `channels` receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    *error = fmt::format("{} is not a PNG file that can be read: {}", path, stbi_failure_reason());
    return {};
  }
  rex::ui::FrameImage image{width, height,
                            std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4)};
  stbi_image_free(pixels);
  return image;
}

}  // namespace qvr1::testing
