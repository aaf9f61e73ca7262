/*
 * Draws pictures into an RGBA pixel array in memory and hands them on as block-compressed DDS
 * bytes. Shapes either overwrite pixels or blend over them, and both ways clip at the canvas's
 * edges. Text goes through a cached glyph atlas for its pixel height, and drawing, cutting and
 * measuring share the same glyph lookup, so their widths agree. The plate builders at the end
 * chain these steps from the ground upwards, since later steps cover earlier ones.
 */
#include "tests/support/art/screen_art.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string>

#include "tests/support/files/block_compressed_dds.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace qvr1::testing {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kFirstGlyph = 32;  // printable ASCII
constexpr int kGlyphCount = 95;
constexpr int kAtlasSide = 1024;
// The height of a capital above the baseline, as a share of the baked pixel height.
constexpr float kCapShare = 0.62f;
// A text pixel of this coverage or more is ink a reader sees; a fainter one only smooths a letter's edge.
constexpr float kInkCoverage = 0.25f;

std::vector<unsigned char> ReadFont() {
  std::ifstream file(kFontPath, std::ios::binary);
  if (!file) {
    throw std::runtime_error(std::string("the test game data draws its text with ") + kFontPath +
                             ", which is missing: install the Debian package fonts-dejavu-core (scripts/setup.sh)");
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The printable ASCII glyphs of one size, rasterised once into a coverage atlas.
struct GlyphAtlas {
  // The parentheses ask for a zero-filled buffer of 1024 x 1024 bytes, so each text size in use
  // keeps 1 MiB for the life of the program.
  std::vector<unsigned char> coverage = std::vector<unsigned char>(kAtlasSide * kAtlasSide);
  stbtt_bakedchar glyphs[kGlyphCount];
};

// The font is read once, on the first call, and each pixel height is baked on its first use.
// Returned references stay valid while other sizes are added, because a std::map does not move its
// elements.
const GlyphAtlas& AtlasOf(int pixel_height) {
  static const std::vector<unsigned char> font = ReadFont();
  static std::map<int, GlyphAtlas> atlases;
  auto [it, added] = atlases.try_emplace(pixel_height);
  // A positive result means that all the glyphs fitted. On failure the entry is erased before the
  // throw, or the next call for this size would find it and return an incomplete atlas.
  if (added && stbtt_BakeFontBitmap(font.data(), 0, static_cast<float>(pixel_height), it->second.coverage.data(),
                                    kAtlasSide, kAtlasSide, kFirstGlyph, kGlyphCount, it->second.glyphs) <= 0) {
    atlases.erase(it);
    throw std::runtime_error("the glyphs of " + std::string(kFontPath) + " at " + std::to_string(pixel_height) +
                             " pixels do not fit a glyph atlas");
  }
  return it->second;
}

// The cast keeps bytes above 127 from turning negative where char is signed. 'A' (65) gives 33,
// while byte 233 gives 201, which is out of range and falls back to the question mark's index, 31.
int GlyphIndex(char c) {
  const int index = static_cast<unsigned char>(c) - kFirstGlyph;
  return index >= 0 && index < kGlyphCount ? index : '?' - kFirstGlyph;
}

// Expects t from 0 to 1, so that the result stays within a byte. It rounds to nearest: from 0 to
// 255 at t = 0.5 is 127.5, stored as 128.
uint8_t Mix(uint8_t from, uint8_t to, float t) {
  return static_cast<uint8_t>(std::lround(static_cast<float>(from) + (static_cast<float>(to) - from) * t));
}

// Calls `put` with each pixel a line of text covers (its place and coverage), the line centred as Canvas::Text
// says; pixels outside a canvas are the caller's to skip.
void ForEachTextPixel(std::string_view text, float centre_x, float centre_y, int pixel_height,
                      const std::function<void(int x, int y, float coverage)>& put) {
  const GlyphAtlas& atlas = AtlasOf(pixel_height);
  float pen_x = std::round(centre_x - static_cast<float>(TextWidth(text, pixel_height)) / 2.0f);
  // The baseline lies half a capital's height below the centre: at 40 pixels with centre_y 24 it
  // is 24 + 12.4, rounded to 36.
  float pen_y = std::round(centre_y + kCapShare * static_cast<float>(pixel_height) / 2.0f);  // the baseline
  for (char c : text) {
    stbtt_aligned_quad quad;
    // This call also moves pen_x on by the glyph's advance, so it must run once for each
    // character, in order. The last argument, 1, turns off the half-pixel shift, which leaves the
    // quad's corners on whole pixels.
    stbtt_GetBakedQuad(atlas.glyphs, kAtlasSide, kAtlasSide, GlyphIndex(c), &pen_x, &pen_y, &quad, 1);
    const stbtt_bakedchar& glyph = atlas.glyphs[GlyphIndex(c)];
    const int left = static_cast<int>(std::lround(quad.x0));
    const int top = static_cast<int>(std::lround(quad.y0));
    for (int gy = glyph.y0; gy < glyph.y1; ++gy) {
      for (int gx = glyph.x0; gx < glyph.x1; ++gx) {
        const float coverage = atlas.coverage[static_cast<size_t>(gy) * kAtlasSide + gx] / 255.0f;
        put(left + gx - glyph.x0, top + gy - glyph.y0, coverage);
      }
    }
  }
}

// A label plate's letters, white, centred on a canvas of the plate's size.
Canvas& DrawLabel(Canvas& canvas, std::string_view label) {
  // Three fifths of the height, capped at 40: a plate 48 high gets text of 28, and one 100 high
  // gets 40 instead of 60.
  const int text_height = std::min(canvas.height() * 3 / 5, 40);
  return canvas.Text(label, static_cast<float>(canvas.width()) / 2.0f, static_cast<float>(canvas.height()) / 2.0f,
                     text_height, Rgba{255, 255, 255, 255});
}

}  // namespace

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

// There is no range check, so x and y must lie inside the canvas; Put clips its loops before it
// calls this.
Rgba Canvas::At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

Canvas& Canvas::Gradient(int x, int y, int width, int height, Rgba top, Rgba bottom) {
  for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
    // The share is measured from the unclipped y, so a rectangle that starts above the canvas
    // keeps the shades its visible rows would have had. A single row takes the top colour, which
    // avoids dividing by zero.
    const float t = height > 1 ? static_cast<float>(row - y) / static_cast<float>(height - 1) : 0.0f;
    const Rgba colour{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t),
                      Mix(top.a, bottom.a, t)};
    for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column) {
      pixels_[static_cast<size_t>(row) * width_ + column] = colour;
    }
  }
  return *this;
}

// Four flat gradients make the border. The corners are written twice, which changes nothing
// because Gradient replaces pixels instead of blending them.
Canvas& Canvas::Frame(int x, int y, int width, int height, int thickness, Rgba colour) {
  Gradient(x, y, width, thickness, colour, colour);
  Gradient(x, y + height - thickness, width, thickness, colour, colour);
  Gradient(x, y, thickness, height, colour, colour);
  return Gradient(x + width - thickness, y, thickness, height, colour, colour);
}

Canvas& Canvas::Disc(float centre_x, float centre_y, float radius, Rgba colour) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float distance =
          std::hypot(static_cast<float>(x) + 0.5f - centre_x, static_cast<float>(y) + 0.5f - centre_y);
      // Coverage falls from 1 to 0 across one pixel around the radius. With radius 5.5, a pixel
      // centre 5 away is fully covered, one 5.5 away is half covered and one 6 away is untouched.
      Blend(x, y, colour, std::clamp(radius + 0.5f - distance, 0.0f, 1.0f));
    }
  }
  return *this;
}

// Adds up the advances, not the inked widths, and rounds up; an empty text gives 0.
int TextWidth(std::string_view text, int pixel_height) {
  const GlyphAtlas& atlas = AtlasOf(pixel_height);
  float width = 0.0f;
  for (char c : text) width += atlas.glyphs[GlyphIndex(c)].xadvance;
  return static_cast<int>(std::ceil(width));
}

Canvas& Canvas::Text(std::string_view text, float centre_x, float centre_y, int pixel_height, Rgba colour) {
  bool cut_off = false;
  ForEachTextPixel(text, centre_x, centre_y, pixel_height, [&](int x, int y, float coverage) {
    // Only visible ink counts as cut off: a coverage byte of 64 (0.251) outside the canvas does,
    // 63 (0.247) does not. The throw waits until the whole line has been visited, so by then the
    // canvas already holds the part that fitted.
    cut_off = cut_off || (coverage >= kInkCoverage && (x < 0 || y < 0 || x >= width_ || y >= height_));
    Blend(x, y, colour, coverage);
  });
  if (cut_off) {
    throw std::invalid_argument("the text \"" + std::string(text) + "\" runs past the edge of its " +
                                std::to_string(width_) + " x " + std::to_string(height_) +
                                " picture, which would cut its letters off");
  }
  return *this;
}

Canvas& Canvas::CutText(std::string_view text, float centre_x, float centre_y, int pixel_height) {
  ForEachTextPixel(text, centre_x, centre_y, pixel_height, [&](int x, int y, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
    // Only alpha changes and the colour stays: an opaque pixel at half coverage drops from 255 to
    // 128. Unlike Text, a line that runs past the edges is clipped without an exception.
    p.a = Mix(p.a, 0, std::min(coverage, 1.0f));
  });
  return *this;
}

Canvas& Canvas::Put(const Canvas& picture, int x, int y) {
  for (int row = std::max(y, 0); row < std::min(y + picture.height(), height_); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + picture.width(), width_); ++column) {
      // Clear pixels are copied too, so they erase what was beneath instead of letting it show.
      pixels_[static_cast<size_t>(row) * width_ + column] = picture.At(column - x, row - y);
    }
  }
  return *this;
}

void Canvas::Blend(int x, int y, Rgba colour, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
  Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
  // The colour's own alpha scales the coverage, and the pixel's alpha then moves towards 255 by
  // that weight. Full coverage at alpha 200 gives a clear pixel alpha 200 and leaves an opaque one
  // at 255.
  const float a = coverage * static_cast<float>(colour.a) / 255.0f;
  p = {Mix(p.r, colour.r, a), Mix(p.g, colour.g, a), Mix(p.b, colour.b, a), Mix(p.a, 255, a)};
}

std::vector<uint8_t> Canvas::DdsFile() const {
  static_assert(sizeof(Rgba) == 4, "a canvas's pixels are the R, G, B, A bytes the compressor reads");
  return BlockCompressedDds(
      width_, height_, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pixels_.data()), 4 * pixels_.size()));
}

Canvas LabelPlate(int width, int height, std::string_view label, Rgba top, Rgba bottom) {
  Canvas plate(width, height);
  plate.Gradient(0, 0, width, height, top, bottom).Frame(0, 0, width, height, 2, Rgba{235, 235, 245, 255});
  DrawLabel(plate, label);
  return plate;
}

Canvas LabelPlateLetters(int width, int height, std::string_view label) {
  Canvas letters(width, height);
  DrawLabel(letters, label);
  return letters;
}

// The alpha applies to the ground only; the frame overwrites its border with opaque gold.
Canvas WindowPlate(int width, int height, uint8_t alpha) {
  Canvas plate(width, height);
  plate.Gradient(0, 0, width, height, Rgba{40, 56, 120, alpha}, Rgba{14, 20, 56, alpha})
      .Frame(0, 0, width, height, 3, kArtGold);
  return plate;
}

Canvas AnswerRows(int width, int row_height, std::string_view first, std::string_view second, int text_height) {
  Canvas rows(width, 2 * row_height);
  const float x = static_cast<float>(width) / 2.0f;
  int top = 0;
  for (const std::string_view answer : {first, second}) {
    const float y = static_cast<float>(top) + static_cast<float>(row_height) / 2.0f;
    // The dark copy, one pixel right and down, has to come before the white text to lie under it
    // as a shadow. With rows 40 high, the white lines are centred at 20 and 60.
    rows.Gradient(0, top, width, row_height, Rgba{90, 124, 220, 255}, Rgba{40, 58, 140, 255})
        .Frame(0, top, width, row_height, 1, Rgba{150, 170, 225, 255})
        .Text(answer, x + 1.0f, y + 1.0f, text_height, Rgba{0, 0, 0, 200})
        .Text(answer, x, y, text_height, kArtWhite);
    top += row_height;
  }
  return rows;
}

}  // namespace qvr1::testing
