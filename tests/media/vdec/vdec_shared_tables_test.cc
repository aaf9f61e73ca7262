// The video decoder's shared tables: the scan order, the default intra matrix,
// the DC masks, the prediction kernel choice, the transform tables and the
// reconstruction record's reset.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "media/vdec/block_decode.h"
#include "media/vdec/block_transform.h"
#include "media/vdec/picture_header.h"
#include "media/vdec/pixel_kernels.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Compares the decoder's shared tables with values worked out here by other means: a walked
// zigzag, a double-precision inverse DCT, and listed masks and kernel addresses. Each fixture test
// first runs the installer it needs on a guest work area the fixture owns, then reads the result
// through the decoder's global pointers or at fixed offsets in that area. The kernel index test
// runs without the fixture. The last test fills a whole decoder context with a pattern, so it sees
// both what a reset writes and where it stops.
class VdecSharedTablesTest : public qvr1::testing::MediaTest {
 protected:
  // Sized as the clip table's offset plus its length, so the area ends exactly where that table
  // ends.
  GuestBuffer area_{kMediaVdecSharedClipTable + kMediaVdecClipTableBytes};
};

// The zigzag scan walked diagonal by diagonal, alternating direction.
std::array<uint8_t, 64> WalkedZigzag() {
  std::array<uint8_t, 64> scan{};
  int index = 0;
  // Diagonals are numbered by row + column, which runs from 0 to 14 in an 8 by 8 block.
  for (int diagonal = 0; diagonal < 15; ++diagonal) {
    for (int step = 0; step <= diagonal; ++step) {
      // Even diagonals climb from the left column, odd ones descend from the top row. Diagonal 1
      // visits (0,1) and (1,0), giving 1 and 8; diagonal 2 gives 16, 9, 2.
      const int row = diagonal % 2 == 0 ? diagonal - step : step;
      const int column = diagonal - row;
      // Diagonals past 7 stick out of the block, and index advances only for cells inside it.
      // Diagonal 8 starts at row 8, which is dropped, so its first entry is (7,1), or 57. All 64
      // entries get filled this way.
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
  // Places are 8 * row + column. The corners at 7 and 56 differ (2.125 and 1.6875), so a
  // transposed matrix would fail, as would one left in scan order.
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
  // The first input has only the DC term, so each sample should be 8 / sqrt(2) / 2, about 2.83.
  // The others mix even and odd coefficients with both signs.
  const std::array<std::array<double, 8>, 3> inputs = {
      {{8, 0, 0, 0, 0, 0, 0, 0}, {0, 5, -3, 0, 1, 0, 0, 2}, {100, -40, 12, 7, -9, 3, -2, 1}}};
  for (const auto& coefficients : inputs) {
    // Cosines of even-numbered coefficients are equal at samples k and 7 - k, and those of
    // odd-numbered ones differ only in sign. Two 4 by 4 tables therefore cover all eight samples:
    // the sum of both halves gives sample k, the difference sample 7 - k.
    for (int k = 0; k < 4; ++k) {
      double even_sum = 0;
      double odd_sum = 0;
      for (int j = 0; j < 4; ++j) {
        // Row k, column j of the even table weighs coefficient 2j, and the odd table's weighs 2j +
        // 1; entry 6 of the even table is thus coefficient 4 at sample 1.
        even_sum += float{even[4 * k + j]} * coefficients[2 * j];
        odd_sum += float{odd[4 * k + j]} * coefficients[2 * j + 1];
      }
      for (const int sample : {k, 7 - k}) {
        double expected = 0;
        for (int u = 0; u < 8; ++u) {
          const double c = u == 0 ? 1 / std::sqrt(2.0) : 1.0;
          expected += c * coefficients[u] * std::cos((2 * sample + 1) * u * pi / 16) / 2;
        }
        // The tables hold single-precision floats while the reference is computed in double, so
        // the two agree only within a tolerance.
        EXPECT_NEAR(sample == k ? even_sum + odd_sum : even_sum - odd_sum, expected, 1e-4) << sample;
      }
    }
  }
}

TEST_F(VdecSharedTablesTest, DcMasksKernelTablesAndTheBlockDecoderSet) {
  MediaVdecInitSharedTables(area_);
  MediaVdecBuildPredictTable();
  // Mask k keeps the low 16 - k bits, that is 0xFFFF >> k; k = 5 gives 0x07FF.
  const uint16_t masks[16] = {0xFFFF, 0x7FFF, 0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                              0x00FF, 0x007F, 0x003F, 0x001F, 0x000F, 0x0007, 0x0003, 0x0001};
  for (uint32_t k = 0; k < 16; ++k) {
    EXPECT_EQ(rex::Load<uint16_t>(area_.address() + kMediaVdecSharedDcMask + 2 * k), masks[k]) << k;
  }
  EXPECT_EQ(*gMediaVdecBlockDecoderSet, gMediaVdecBlockDecoders.address());
  const uint32_t decoders[3] = {rex::GuestAddressOfFunction<&MediaVdecDecodeIntraBlockDc8>(),
                                rex::GuestAddressOfFunction<&MediaVdecDecodeIntraBlockDc11>(),
                                rex::GuestAddressOfFunction<&MediaVdecDecodeNonIntraBlock>()};
  for (uint32_t index = 0; index < 3; ++index) EXPECT_EQ((*gMediaVdecBlockDecoders)[index], decoders[index]);
  // The two-way entry of the reduced set is the vertical kernel; every column takes its plain member, mask 0.
  const uint32_t chroma[4] = {
      rex::GuestAddressOfFunction<&MediaVdecInterp8Full>(), rex::GuestAddressOfFunction<&MediaVdecInterp8HalfX>(),
      rex::GuestAddressOfFunction<&MediaVdecInterp8HalfY>(), rex::GuestAddressOfFunction<&MediaVdecInterp8HalfXY>()};
  const uint32_t luma[4] = {
      rex::GuestAddressOfFunction<&MediaVdecInterp16Full>(), rex::GuestAddressOfFunction<&MediaVdecInterp16HalfX>(),
      rex::GuestAddressOfFunction<&MediaVdecInterp16HalfY>(), rex::GuestAddressOfFunction<&MediaVdecInterp16HalfXY>()};
  // Indices 0 to 3 are the ordinary set and 4 to 7 the reduced one. They differ only in the last
  // slot: index 3 is the two-way kernel, index 7 the vertical one.
  const uint32_t kinds[8] = {0, 1, 2, 3, 0, 1, 2, 2};
  for (uint32_t index = 0; index < 8; ++index) {
    EXPECT_EQ((*gMediaVdecPredictKernels)[index], chroma[kinds[index]]) << index;
    // The 16-wide kernels follow the 8-wide ones, so index 11 is 8 + 3, the two-way luminance
    // kernel.
    EXPECT_EQ((*gMediaVdecPredictKernels)[8 + index], luma[kinds[index]]) << index;
  }
  const std::pair<const MediaVdecColumnKernelTable*, uint32_t> families[] = {
      {gVdecStoreKernels.get(), rex::GuestAddressOfFunction<&MediaVdecStoreBlocks>()},
      {gVdecCombineKernels.get(), rex::GuestAddressOfFunction<&MediaVdecCombineBlocks>()},
      {gVdecCombineAverageKernels.get(), rex::GuestAddressOfFunction<&MediaVdecCombineAverage>()},
      {gVdecSkipCopyKernels.get(), rex::GuestAddressOfFunction<&MediaVdecSkipCopyPlain>()}};
  for (const auto& [table, kernel] : families) {
    for (const MediaVdecColumnKernel& entry : *table) {
      EXPECT_EQ(entry.kernel, kernel);
      EXPECT_EQ(entry.zero_mask, 0u);
    }
  }
}

// The index adds 8 for luminance, 4 for the reduced set, 2 for an odd vertical and 1 for an odd
// horizontal component. Both calls take the same vector; for chrominance the function halves it
// first, so (3, -3) becomes (1, -1) and gives 2 + 1 = 3.
TEST(VdecPredictKernelIndex, FollowsTheHalfSampleBitsOfEachPlane) {
  struct Case {
    int32_t x, y, reduced;
    uint32_t luminance, chrominance;
  };
  const Case cases[] = {
      {3, -3, 0, 11, 3},  // two-way half samples in both planes
      {3, -3, 1, 15, 7},  // the reduced set's vertical kernels
      {-1, 0, 0, 9, 0},   // -1 / 2 is 0 toward zero: a whole-sample chrominance vector
      {2, 4, 0, 8, 1},    // whole luminance samples, chrominance (1, 2)
      {-2, 6, 0, 8, 3},   // chrominance (-1, 3)
      {5, 1, 0, 11, 0},   // chrominance (2, 0)
  };
  for (const auto& test : cases) {
    EXPECT_EQ(MediaVdecPredictKernelIndex(true, test.reduced, test.x, test.y), test.luminance) << test.x << test.y;
    EXPECT_EQ(MediaVdecPredictKernelIndex(false, test.reduced, test.x, test.y), test.chrominance) << test.x << test.y;
  }
}

TEST_F(VdecSharedTablesTest, RecRecordResetAndStateWords) {
  // The tables go in first because the reset record is expected to hold their addresses.
  MediaVdecInstallRecTables(area_);
  GuestBuffer context(kMediaVdecContextBytes);
  // With a non-zero fill, a field set to zero can be told from one never written, which reads
  // 0x5A5A5A5A.
  std::memset(rex::GuestPtr<uint8_t>(context), 0x5A, kMediaVdecContextBytes);
  auto& decoder = *rex::GuestPtr<VideoDecoder>(context);
  MediaVdecResetRecRecord(context + uint32_t{offsetof(VideoDecoder, rec_record)});
  const MediaVdecRecRecord& record = decoder.rec_record;
  // The pairs copy the fields here, after the record's reset and before the state's reset below,
  // so they show the first call's work alone.
  const std::pair<uint32_t, uint32_t> words[] = {
      {record.dc_only_transform, rex::GuestAddressOfFunction<&MediaVdecIdctDcOnly>()},
      {record.full_transform, rex::GuestAddressOfFunction<&MediaVdecIdctBatch>()},
      {record.first_block_bit, 0x80000000},
      {record.first_block_clear, 0x7FFFFFFF},
      {record.control_info[0], 0},
      {record.control_info[1], 0},
      {record.block_stride, 256},
      {record.block_mask, 0},
      {record.coefficients, 0},
      {record.full_outputs, 0},
      {record.size_words[0], 512},
      {record.size_words[1], 128},
      {record.table_a, *gMediaVdecRecTableA},
      {record.table_b, area_.address() + kMediaVdecSharedRecTableB},
      {record.prediction, 0},
  };
  for (size_t index = 0; index < std::size(words); ++index) EXPECT_EQ(words[index].first, words[index].second) << index;
  EXPECT_EQ(float{record.transform_scale}, kMediaVdecTransformScale);
  for (const uint8_t flag : record.dc_only_flags) EXPECT_EQ(flag, 0);
  EXPECT_EQ(decoder.predict_record.destination, 0x5A5A5A5Au);  // the record's neighbour untouched

  MediaVdecResetRecState(context);
  // Pins the edge of the cleared range: step word 3 is zeroed, while word 4 keeps the fill.
  EXPECT_EQ(decoder.predict_record.step_words[3], 0u);
  EXPECT_EQ(decoder.predict_record.step_words[4], 0x5A5A5A5Au);
  // The state words are cleared in full but clip_centre_k is not, so this reset cannot be replaced
  // by clearing the whole context.
  for (const uint32_t word : decoder.state_words) EXPECT_EQ(word, 0u);
  EXPECT_EQ(decoder.clip_centre_k, 0x5A5A5A5Au);
}

}  // namespace
