// The comparer of pictures with their references, on a synthetic window-sized
// picture (a gradient behind two panels, an icon and a one-pixel frame line):
// changes of the size the rasteriser's rounding makes (channels a few steps
// off, single pixels of an edge gained or lost) pass, an element missing or
// moved fails, and the difference picture marks where; a PNG file reads
// back as it was written.
#include "tests/app/picture_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/host/scoped_temp_dir.h"

namespace {

using qvr1::testing::ComparePictures;
using qvr1::testing::PictureComparison;
using rex::ui::FrameImage;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Box {
  int x, y, width, height;
};
constexpr Box kPanel{100, 80, 400, 240};
constexpr Box kIcon{700, 300, 16, 16};
constexpr Box kFrameLine{200, 500, 300, 1};

void SetPixel(FrameImage& image, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = 255;
}

// Does no clipping, so the box has to lie inside the picture. Later fills cover earlier ones.
void Fill(FrameImage& image, const Box& box, uint8_t r, uint8_t g, uint8_t b) {
  for (int y = box.y; y < box.y + box.height; ++y) {
    for (int x = box.x; x < box.x + box.width; ++x) SetPixel(image, x, y, r, g, b);
  }
}

// The picture with its icon at `icon` (none when its width is 0) and with or
// without the frame line.
FrameImage Picture(const Box& icon = kIcon, bool frame_line = true) {
  FrameImage image{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4)};
  for (int y = 0; y < kHeight; ++y) {
    // Green climbs from 0 at the top to 119 at the bottom, one step in six rows; red and blue stay
    // constant.
    for (int x = 0; x < kWidth; ++x) SetPixel(image, x, y, 20, static_cast<uint8_t>(y * 120 / kHeight), 60);
  }
  Fill(image, kPanel, 200, 180, 40);
  Fill(image, {900, 100, 200, 400}, 40, 40, 200);
  if (icon.width > 0) Fill(image, icon, 240, 240, 240);
  if (frame_line) Fill(image, kFrameLine, 255, 255, 255);
  return image;
}

// Works on its own copy of the picture and leaves alpha alone. `change` may return a value outside
// a byte's range: it is clamped, so 255 raised by 8 stays 255 and does not wrap to 7.
FrameImage Changed(FrameImage image, const std::function<int(int x, int y, int channel, int value)>& change) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(change(x, y, c, p[c]), 0, 255));
    }
  }
  return image;
}

// One row of the table below. `seen` is a function so that the picture, over 3.5 MB of pixels, is
// built when its test runs and not when the cases are registered; `matches` is the verdict
// expected.
struct ComparisonCase {
  const char* name;
  std::function<FrameImage()> seen;
  bool matches;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ComparisonCase; failures then show the case's name.
void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name; }

class PictureCompareTest : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(PictureCompareTest, MatchesOnlyWithinTheRasterisersRounding) {
  const FrameImage reference = Picture();
  const PictureComparison comparison = ComparePictures(GetParam().seen(), reference);
  EXPECT_EQ(comparison.matches, GetParam().matches) << comparison.summary;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureCompareTest,
    ::testing::Values(ComparisonCase{"the same picture", [] { return Picture(); }, true},
                      ComparisonCase{"every channel off by up to 3 in a scattered pattern",
                                     [] {
                                       // The remainder runs from 0 to 6, so a channel moves by -3
                                       // to 3 and a cell's average by at most 3.
                                       return Changed(Picture(), [](int x, int y, int c, int v) {
                                         return v + (x * 7 + y * 13 + c) % 7 - 3;
                                       });
                                     },
                                     true},
                      ComparisonCase{"the whole picture 8 steps brighter",
                                     [] { return Changed(Picture(), [](int, int, int, int v) { return v + 8; }); },
                                     true},
                      ComparisonCase{"the panel's edge a pixel wider",
                                     [] {
                                       FrameImage image = Picture();
                                       // Passes by the count of cells, not by the tolerance: the
                                       // strip fills a quarter of 5 cells and moves their red by
                                       // (200 - 20) / 4 = 45, above 24, but 11 cells may differ.
                                       Fill(image, {kPanel.x + kPanel.width, kPanel.y, 1, 20}, 200, 180, 40);
                                       return image;
                                     },
                                     true},
                      ComparisonCase{"a pixel of the blue panel's edge flipped in each cell along it",
                                     [] {
                                       FrameImage image = Picture();
                                       // Passes by the tolerance, not by the count: 100 cells
                                       // change, but one black pixel among sixteen lowers the blue
                                       // average by only 200 / 16 = 12.5.
                                       for (int y = 100; y < 500; y += qvr1::testing::kCellSide)
                                         SetPixel(image, 900, y, 0, 0, 0);
                                       return image;
                                     },
                                     true},
                      ComparisonCase{"the icon missing",
                                     [] {
                                       // The icon's 16 cells all change, more than the 11 allowed.
                                       // A smaller icon of 8 by 8 pixels would touch 4 cells and
                                       // pass.
                                       return Picture({0, 0, 0, 0});
                                     },
                                     false},
                      ComparisonCase{"the icon 8 pixels to the right",
                                     [] {
                                       // The move uncovers 8 cells on the left and covers 8 new
                                       // ones on the right, again 16; the 8 cells where both
                                       // positions overlap stay equal.
                                       return Picture({kIcon.x + 8, kIcon.y, kIcon.width, kIcon.height});
                                     },
                                     false},
                      ComparisonCase{"the panel 2 pixels lower",
                                     [] {
                                       FrameImage image = Picture();
                                       // Puts the background back over the panel's top two rows;
                                       // its green there is 80 * 120 / 720 = 13. With the two rows
                                       // added below, 200 cells are half changed, their red by 90.
                                       Fill(image, {kPanel.x, kPanel.y, kPanel.width, 2}, 20, 13, 60);
                                       Fill(image, {kPanel.x, kPanel.y + kPanel.height, kPanel.width, 2}, 200, 180, 40);
                                       return image;
                                     },
                                     false},
                      ComparisonCase{"the one-pixel frame line missing", [] { return Picture(kIcon, false); }, false},
                      ComparisonCase{"a picture of another size",
                                     [] {
                                       // Fails on its size alone, before any cell is averaged.
                                       return FrameImage{640, 360, std::vector<uint8_t>(640 * 360 * 4)};
                                     },
                                     false}));

TEST(PictureCompareDifferenceTest, MarksTheCellsOfAMissingElementRedOverTheDimmedReference) {
  const PictureComparison comparison = ComparePictures(Picture({0, 0, 0, 0}), Picture());
  ASSERT_FALSE(comparison.matches);
  const auto at = [&](int x, int y) {
    const uint8_t* p = comparison.difference.Pixel(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(kIcon.x + 8, kIcon.y + 8), (std::vector<int>{255, 0, 0})) << "inside the missing icon";
  // A quarter of the panel's 200, 180 and 40. The panel is the same in both pictures, so its cells
  // keep the dimmed colour.
  EXPECT_EQ(at(kPanel.x + 10, kPanel.y + 10), (std::vector<int>{50, 45, 10})) << "the panel, dimmed";
  // 57600 is 320 columns by 180 rows, and 16 the icon's cells. The text is tied to the wording of
  // the summary in ComparePictures.
  EXPECT_NE(comparison.summary.find("16 of 57600 cells"), std::string::npos) << comparison.summary;
}

TEST(PictureCompareReadPngTest, ReadsBackTheWrittenPictureAndNamesAFileItCannotRead) {
  qvr1::testing::ScopedTempDir temp;
  const FrameImage written = Picture();
  const std::string path = (temp.path() / "picture.png").string();
  ASSERT_TRUE(rex::ui::WritePng(written, path));
  std::string error;
  const FrameImage read = qvr1::testing::ReadPng(path, &error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(read.width, written.width);
  EXPECT_EQ(read.height, written.height);
  // Compares alpha as well, which SetPixel made 255 throughout.
  EXPECT_TRUE(read.rgba == written.rgba);

  const std::string missing = (temp.path() / "missing.png").string();
  // Reuses `error`, which the successful read left empty, so the path found in it comes from this
  // call.
  EXPECT_TRUE(qvr1::testing::ReadPng(missing, &error).rgba.empty());
  EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
