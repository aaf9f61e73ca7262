// The video decoder's shared tables: the scan order, the default intra matrix
// and the transform tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "media/vdec/shared_tables.h"
#include "media/vdec/video_decoder.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

class VdecSharedTablesTest : public qvr1::testing::MediaTest {
 protected:
  // Sized to reach the end of the clip table within the shared area, so the offsets the tests use
  // fall inside it.
  GuestBuffer area_{kMediaVdecSharedClipTable + kMediaVdecClipTableBytes};
};

// The zigzag scan walked diagonal by diagonal, alternating direction.
std::array<uint8_t, 64> WalkedZigzag() {
  std::array<uint8_t, 64> scan{};
  int index = 0;
  for (int diagonal = 0; diagonal < 15; ++diagonal) {
    // On even diagonals the row falls and on odd ones it rises. Diagonal 1 gives rows 0 and 1,
    // places 1 and 8; diagonal 2 gives rows 2, 1, 0, places 16, 9, 2.
    for (int step = 0; step <= diagonal; ++step) {
      const int row = diagonal % 2 == 0 ? diagonal - step : step;
      const int column = diagonal - row;
      // From diagonal 8 on, the walk starts outside the block: row 8, column 0 is skipped. The 15
      // diagonals meet each place in the block once, so index ends at 64.
      if (row < 8 && column < 8) scan[index++] = static_cast<uint8_t>(8 * row + column);
    }
  }
  return scan;
}

TEST_F(VdecSharedTablesTest, ScanOrderAndDefaultIntraMatrixInBlockOrder) {
  MediaVdecInitScanTables(area_);
  ASSERT_EQ(*gMediaVdecScanOrder, area_.address() + kMediaVdecSharedScanOrder);
  const std::array<uint8_t, 64> zigzag = WalkedZigzag();
  for (uint32_t index = 0; index < 64; ++index) {
    EXPECT_EQ(rex::Load<uint8_t>(*gMediaVdecScanOrder + index), zigzag[index]) << index;
  }
  const auto* matrix = rex::GuestPtr<rex::be<float>>(*gMediaVdecDefaultIntraAddress);
  // Entries are weights over 16, exact in a float, so they can be compared for equality: 0.5 is 8
  // / 16. Places 7 and 56 mirror each other across the diagonal but differ, 34 against 27, so a
  // transposed matrix would fail.
  const std::pair<int, float> entries[] = {{0, 0.5f},       {1, 1.0f},        {8, 1.0f},
                                           {7, 34 / 16.0f}, {56, 27 / 16.0f}, {63, 83 / 16.0f}};
  for (const auto& [place, value] : entries) EXPECT_EQ(float{matrix[place]}, value) << place;
}

TEST_F(VdecSharedTablesTest, TransformTablesGiveTheInverseDct) {
  MediaVdecInstallRecTables(area_);
  const auto* even = rex::GuestPtr<rex::be<float>>(*gMediaVdecRecTableA);
  const auto* odd = rex::GuestPtr<rex::be<float>>(*gMediaVdecRecTableB);
  EXPECT_EQ(*gMediaVdecRecTableB, area_.address() + kMediaVdecSharedRecTableB);
  const double pi = std::acos(-1.0);
  const std::array<std::array<double, 8>, 3> inputs = {
      {{8, 0, 0, 0, 0, 0, 0, 0}, {0, 5, -3, 0, 1, 0, 0, 2}, {100, -40, 12, 7, -9, 3, -2, 1}}};
  for (const auto& coefficients : inputs) {
    // Four rows serve eight samples because the basis is symmetric: at sample 7 - k the even
    // coefficients weigh the same as at k and the odd ones change sign. Row k of the even table
    // weighs coefficients 0, 2, 4, 6 and row k of the odd table 1, 3, 5, 7. The sum of the two
    // parts is sample k and their difference is sample 7 - k.
    for (int k = 0; k < 4; ++k) {
      double even_sum = 0;
      double odd_sum = 0;
      for (int j = 0; j < 4; ++j) {
        even_sum += float{even[4 * k + j]} * coefficients[2 * j];
        odd_sum += float{odd[4 * k + j]} * coefficients[2 * j + 1];
      }
      for (const int sample : {k, 7 - k}) {
        double expected = 0;
        for (int u = 0; u < 8; ++u) {
          const double c = u == 0 ? 1 / std::sqrt(2.0) : 1.0;
          expected += c * coefficients[u] * std::cos((2 * sample + 1) * u * pi / 16) / 2;
        }
        // The tolerance is there because the tables are single precision and the expected sum is
        // double. For the first input each sample is 8 / (2 sqrt 2), about 2.828, all from the
        // even part.
        EXPECT_NEAR(sample == k ? even_sum + odd_sum : even_sum - odd_sum, expected, 1e-4) << sample;
      }
    }
  }
}

}  // namespace
