// Compares a picture of the window with its reference: both are reduced to
// cells of kCellSide by kCellSide pixels (each channel averaged), so that the
// rasteriser's rounding, which moves a channel by a few steps here and there,
// stays well inside the tolerance, while an element missing, added or moved
// changes its cells by far more. The pictures match when no more than a small
// share of their cells differ by more than kChannelTolerance in some channel.
// References are PNG files, read here.
#pragma once

#include <string>

#include "rex/ui/frame_image.h"

namespace qvr1::testing {

struct PictureComparison {
  bool matches = false;
  std::string summary;             // what differs, for a failure message
  rex::ui::FrameImage difference;  // the reference dimmed, its differing cells red
};

// The side of a cell in pixels, the most a cell's channel may differ, and the
// share of cells (in millionths) that may differ: 200 of a million is 11 cells
// of a 1280 by 720 picture, the area of a square of 13 pixels. A single pixel
// moves its cell's average by at most 16, so the pixels a slanted edge gains
// or loses to the rasteriser's rounding, one here and there, never count.
inline constexpr int kCellSide = 4;
inline constexpr int kChannelTolerance = 24;
inline constexpr int kDifferingCellsPerMillion = 200;

PictureComparison ComparePictures(const rex::ui::FrameImage& seen, const rex::ui::FrameImage& reference);

// Reads an RGBA picture from a PNG file; an empty picture (and the reason in
// `error`) when it cannot be read.
rex::ui::FrameImage ReadPng(const std::string& path, std::string* error);

}  // namespace qvr1::testing
