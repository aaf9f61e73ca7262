// The pictures the test game data's screens show, drawn by code: a canvas of
// RGBA pixels with gradients, frames, discs and text. Text comes from a glyph
// atlas rasterised from DejaVu Sans (Debian's fonts-dejavu-core) the first
// time a size is asked for; a missing font throws, naming the file and the
// package. A canvas becomes a block-compressed DDS image that the texture loader reads
// (tests/support/files/block_compressed_dds.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qvr1::testing {

struct Rgba {
  uint8_t r, g, b, a;
};

// The colours most screens' pictures share: their text's white and their frames' gold.
inline constexpr Rgba kArtWhite{255, 255, 255, 255};
inline constexpr Rgba kArtGold{250, 200, 70, 255};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba At(int x, int y) const;

  // A rectangle from `top` at its first row to `bottom` at its last, replacing what was there.
  Canvas& Gradient(int x, int y, int width, int height, Rgba top, Rgba bottom);
  // A border `thickness` pixels wide inside the rectangle, replacing what was there.
  Canvas& Frame(int x, int y, int width, int height, int thickness, Rgba colour);
  // A filled disc, its edge smoothed over a pixel, drawn over what was there.
  Canvas& Disc(float centre_x, float centre_y, float radius, Rgba colour);
  // A line of text whose letters' baseline-to-top height is about `pixel_height`,
  // centred on (centre_x, centre_y), drawn over what was there; a line whose letters run past the canvas's edges
  // is refused (std::invalid_argument), as the picture would show it cut off.
  Canvas& Text(std::string_view text, float centre_x, float centre_y, int pixel_height, Rgba colour);
  // The same line cut out of the canvas: its letters become clear, so that what lies behind shows through them.
  Canvas& CutText(std::string_view text, float centre_x, float centre_y, int pixel_height);
  // `picture` with its top left corner at (x, y), replacing what was there.
  Canvas& Put(const Canvas& picture, int x, int y);

  // The canvas as a block-compressed DDS file: DXT1 when opaque, else DXT5.
  std::vector<uint8_t> DdsFile() const;

 private:
  void Blend(int x, int y, Rgba colour, float coverage);

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

// The width in pixels that Text takes for `text` at `pixel_height`.
int TextWidth(std::string_view text, int pixel_height);

// A button or plate: a vertical gradient between the two colours under a light
// border, with its label centred in white.
Canvas LabelPlate(int width, int height, std::string_view label, Rgba top, Rgba bottom);
// The letters alone (on a clear ground) that LabelPlate draws on its plate of that size.
Canvas LabelPlateLetters(int width, int height, std::string_view label);

// A message window: a night-blue ground from its top to its bottom, of the alpha given, inside a gold frame.
Canvas WindowPlate(int width, int height, uint8_t alpha);

// The two answers of a yes-or-no box, one a row, each on an opaque plate with
// its text in white: the first answer on the upper row, the second under it.
// The boxes shade the row that is not chosen, so the chosen one stands bright,
// and the plates cover the box's own flat ground.
Canvas AnswerRows(int width, int row_height, std::string_view first, std::string_view second, int text_height);

}  // namespace qvr1::testing
