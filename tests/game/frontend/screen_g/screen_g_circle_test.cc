// The reveal's two circles against an independent model: the centre and the
// 65 rim vertices of each circle on every frame of the growing phase.
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/frontend/screen_g/screen_g_fixture.h"

namespace qvr1::testing {
namespace {

using Vertices = std::vector<std::array<float, 3>>;

// The reference keeps each float as the hex of its bits, so 3f800000 is 1.0 and no rounding gets
// in. That is what allows the vertices to be compared with EXPECT_EQ.
float FloatOfBits(const std::string& hex) {
  return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

// The reference's vertices by (circle, k) for the share k/4 of the radius.
std::map<std::pair<int32_t, int32_t>, Vertices> ReferenceCircles() {
  std::map<std::pair<int32_t, int32_t>, Vertices> circles;
  std::ifstream file(QVR1_CIRCLE_REFERENCE);
  Vertices* current = nullptr;
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "CIRCLE") {
      int32_t c = 0, k = 0;
      words >> c >> k;
      // The pointer stays good as more circles are added, because a std::map does not move its
      // elements. The V lines that follow go to this circle.
      current = &circles[{c, k}];
    } else if (kind == "V" && current != nullptr) {
      std::string index, x, y, z;
      // The index is read only to get past it: the vertices must stand in the file in drawing
      // order.
      words >> index >> x >> y >> z;
      current->push_back({FloatOfBits(x), FloatOfBits(y), FloatOfBits(z)});
    }
  }
  return circles;
}

TEST_F(ScreenGTest, TheCirclesGrowRoundTheirImagesOnEveryFrameOfTheFirstPhase) {
  const auto reference = ReferenceCircles();
  // Two circles at four sizes. A reference file that cannot be opened gives an empty map and stops
  // the test here.
  ASSERT_EQ(reference.size(), 8u);
  SetScreen(1.0f, 1.0f, 0.0f, 0.0f);
  for (int32_t image = 0; image < kImages; ++image) Lengths(image, 2, 2);
  gGameState->fighters[0] = 0;  // extra image 10
  LoadAndStart();
  (*gScreenGPhaseFrames)[0] = 4;
  // The scene request comes just before the growing phase, so the next frame is its first. With
  // the phase set to four frames, frame k shows k/4 of the radius.
  ASSERT_GT(FramesUntilRequest(), 0);
  for (int32_t k = 1; k <= 4; ++k) {
    SCOPED_TRACE(::testing::Message() << "frame " << k << " of the first phase");
    std::vector<DrawnBatch> circles;
    for (DrawnBatch& batch : Frame()) {
      // Circles are told from the other batches by their vertex count alone, one centre plus the
      // rim, and are matched to the reference in the order drawn.
      if (batch.vertices.size() == 1 + screen_g::kRimVertices) circles.push_back(std::move(batch));
    }
    ASSERT_EQ(circles.size(), 2u);
    for (int32_t c = 0; c < 2; ++c) {
      const Vertices& expected = reference.at({c, k});
      ASSERT_EQ(expected.size(), circles[static_cast<size_t>(c)].vertices.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        const DrawnVertex& v = circles[static_cast<size_t>(c)].vertices[i];
        SCOPED_TRACE(::testing::Message() << "circle " << c << ", vertex " << i);
        EXPECT_EQ(v.x, expected[i][0]);
        EXPECT_EQ(v.y, expected[i][1]);
        EXPECT_EQ(v.z, expected[i][2]);
      }
    }
  }
}

}  // namespace
}  // namespace qvr1::testing
