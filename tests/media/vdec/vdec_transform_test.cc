// The inverse transform and the macroblock block handlers: the DC-only fill,
// the batch transform by the IEEE 1180-1990 accuracy procedure against a
// double-precision reference, and the dispatch of a macroblock's blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "media/vdec/bit_reader.h"
#include "media/vdec/block_decode.h"
#include "media/vdec/block_transform.h"
#include "media/vdec/idct_kernels.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/vdec/vdec_bit_string.h"
#include "tests/media/vdec/vdec_block_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// c(u) cos((2x + 1) u pi / 16) / 2 at [u][x]: the 8-point basis in double precision.
const std::array<std::array<double, 8>, 8>& TransformBasis() {
  static const auto basis = [] {
    const double pi = std::acos(-1.0);
    std::array<std::array<double, 8>, 8> table{};
    for (int u = 0; u < 8; ++u) {
      for (int x = 0; x < 8; ++x) {
        table[u][x] = (u == 0 ? 1 / std::sqrt(2.0) : 1.0) * std::cos((2 * x + 1) * u * pi / 16) / 2;
      }
    }
    return table;
  }();
  return basis;
}

// The 8 x 8 inverse DCT in double precision, sample (x, y) at 8y + x.
void TransformReference(const double* coefficients, double* samples) {
  const auto& basis = TransformBasis();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      double sum = 0;
      for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) sum += coefficients[8 * v + u] * basis[u][x] * basis[v][y];
      }
      samples[8 * y + x] = sum;
    }
  }
}

// The forward DCT in double precision.
void TransformForward(const double* samples, double* coefficients) {
  const auto& basis = TransformBasis();
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 8; ++u) {
      double sum = 0;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) sum += samples[8 * y + x] * basis[u][x] * basis[v][y];
      }
      coefficients[8 * v + u] = sum;
    }
  }
}

// Runs a build of the block transform on 64 host floats as it takes them from guest memory (big-endian), giving
// its big-endian samples back as host values.
using TransformBlockBuild = void (*)(const uint8_t*, const MediaVdecIdctTables&, uint8_t*);
void TransformRun(TransformBlockBuild build, const float* coefficients, const MediaVdecIdctTables& tables,
                  int16_t* samples) {
  uint8_t in[256];
  for (int index = 0; index < 64; ++index) rex::StoreBigEndian<float>(in + 4 * index, coefficients[index]);
  uint8_t out[128];
  build(in, tables, out);
  for (int index = 0; index < 64; ++index) samples[index] = rex::LoadBigEndian<int16_t>(out + 2 * index);
}

// The procedure's random numbers in [-low, high].
class TransformRandom {
 public:
  int32_t Next(int32_t low, int32_t high) {
    state_ = state_ * 1103515245u + 12345u;
    const double x = static_cast<double>(state_ & 0x7FFFFFFE) / static_cast<double>(0x7FFFFFFF);
    return static_cast<int32_t>(x * (low + high + 1)) - low;
  }

 private:
  // Wraps at 32 bits as the procedure's generator does; only its low 31 bits are read.
  uint32_t state_ = 1;
};

TEST(VdecTransform, MeetsTheIeee1180AccuracyProcedure) {
  const std::array<float, 16> even = MediaVdecTransformTable(false);
  const std::array<float, 16> odd = MediaVdecTransformTable(true);
  const MediaVdecIdctTables tables = MediaVdecIdctSpread(even.data(), odd.data());
  struct Range {
    int32_t low, high, sign;
  };
  const Range ranges[] = {{256, 255, 1}, {5, 5, 1}, {300, 300, 1}, {256, 255, -1}, {5, 5, -1}, {300, 300, -1}};
  constexpr int kBlocks = 10000;
  for (const Range& range : ranges) {
    TransformRandom random;
    double error_sum[64] = {};
    double square_sum[64] = {};
    int peak = 0;
    for (int block = 0; block < kBlocks; ++block) {
      double input[64];
      for (double& sample : input) sample = range.sign * random.Next(range.low, range.high);
      double coefficients[64];
      TransformForward(input, coefficients);
      float quantised[64];
      double rounded[64];
      for (int index = 0; index < 64; ++index) {
        rounded[index] = std::clamp(std::round(coefficients[index]), -2048.0, 2047.0);
        quantised[index] = static_cast<float>(rounded[index]);
      }
      double reference[64];
      TransformReference(rounded, reference);
      int16_t samples[64];
      TransformRun(MediaVdecIdctBlock, quantised, tables, samples);
      for (int index = 0; index < 64; ++index) {
        const double expected = std::clamp(std::round(reference[index]), -256.0, 255.0);
        const double error = std::clamp<double>(samples[index], -256, 255) - expected;
        peak = std::max(peak, static_cast<int>(std::abs(error)));
        error_sum[index] += error;
        square_sum[index] += error * error;
      }
    }
    double total_error = 0;
    double total_square = 0;
    for (int index = 0; index < 64; ++index) {
      EXPECT_LE(std::abs(error_sum[index]) / kBlocks, 0.015) << index;
      EXPECT_LE(square_sum[index] / kBlocks, 0.06) << index;
      total_error += error_sum[index];
      total_square += square_sum[index];
    }
    EXPECT_LE(peak, 1) << range.low << " " << range.sign;
    EXPECT_LE(std::abs(total_error) / (64.0 * kBlocks), 0.0015);
    EXPECT_LE(total_square / (64.0 * kBlocks), 0.02);
  }
  // All zeros in, all zeros out.
  const float zeros[64] = {};
  int16_t samples[64];
  TransformRun(MediaVdecIdctBlock, zeros, tables, samples);
  for (const int16_t sample : samples) EXPECT_EQ(sample, 0);
}

TEST(VdecTransform, ResultsOutOfRangeKeepTheirLow16Bits) {
  const std::array<float, 16> even = MediaVdecTransformTable(false);
  const std::array<float, 16> odd = MediaVdecTransformTable(true);
  const MediaVdecIdctTables tables = MediaVdecIdctSpread(even.data(), odd.data());
  float coefficients[64] = {};
  coefficients[0] = 8.0f * 40000.0f;  // every sample 40000
  int16_t samples[64];
  TransformRun(MediaVdecIdctBlock, coefficients, tables, samples);
  for (const int16_t sample : samples) EXPECT_EQ(sample, static_cast<int16_t>(40000 - 65536));
}

TEST(VdecTransform, TheAvx2BuildGivesTheBaselineSamples) {
  if (!kMediaVdecHostHasAvx2) GTEST_SKIP() << "the host has no AVX2";
  const std::array<float, 16> even = MediaVdecTransformTable(false);
  const std::array<float, 16> odd = MediaVdecTransformTable(true);
  const MediaVdecIdctTables tables = MediaVdecIdctSpread(even.data(), odd.data());
  TransformRandom random;
  const float specials[] = {
      -0.0f, 1e10f, -3e9f, 4194304.5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  // Blocks with rows and columns left empty at random, some with a value past the fast rounding or not a number.
  for (int block = 0; block < 20000; ++block) {
    const int32_t empty_rows = random.Next(0, 255);
    const int32_t empty_columns = random.Next(0, 255);
    float coefficients[64] = {};
    for (int place = 0; place < 64; ++place) {
      if ((empty_rows >> (place / 8) & 1) != 0 || (empty_columns >> (place % 8) & 1) != 0) continue;
      coefficients[place] = static_cast<float>(random.Next(2048, 2047));
    }
    if (block % 10 == 0) coefficients[random.Next(0, 63)] = specials[random.Next(0, 5)];
    int16_t baseline[64];
    int16_t wide[64];
    TransformRun(MediaVdecIdctBlockSse2, coefficients, tables, baseline);
    TransformRun(MediaVdecIdctBlockAvx2, coefficients, tables, wide);
    ASSERT_EQ(std::memcmp(baseline, wide, sizeof(wide)), 0) << "block " << block;
  }
}

class VdecTransformTest : public qvr1::testing::VdecBlockFixture {
 protected:
  void SetUp() override {
    VdecBlockFixture::SetUp();
    VideoDecoder& context = Context();
    context.quantiser_scale = 1;
    const auto& slots = gMediaVdecTableDir->slots;
    context.intra_block_decoder = (*gMediaVdecBlockDecoders)[0];
    context.non_intra_block_decoder = (*gMediaVdecBlockDecoders)[2];
    context.dc_size_table_luma = slots[kVlcSlotDcLuma7];
    context.dc_size_table_chroma = slots[kVlcSlotDcChroma7];
    context.intra_recon_handler = rex::GuestAddressOfFunction<&MediaVdecTransformIntra>();
    context.non_intra_recon_handler = rex::GuestAddressOfFunction<&MediaVdecTransformCoded>();
  }

  // Sample `index` of stream block `block` (Y0-Y3, Cb, Cr) in the coefficient area.
  int16_t Output(uint32_t block, uint32_t index) {
    return rex::Load<int16_t>(Context().work_block_list[block] + 2 * index);
  }
};

TEST_F(VdecTransformTest, DcOnlyFillRoundsHalvesAwayFromZeroThroughTheLow16Bits) {
  const std::pair<float, int16_t> cases[] = {
      {100.0f, 13},      {3.0f, 0},  {4.0f, 1},   {-4.0f, -1},
      {-100.0f, -13},    {-3.9f, 0}, {20.0f, 3},  {-20.0f, -3},
      {40000.0f, -3192}, {1e10f, 0}, {-1e10f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  GuestBuffer block(256);
  GuestBuffer output(136);
  for (const auto& [dc, fill] : cases) {
    std::memset(rex::GuestPtr<uint8_t>(output), 0x77, 136);
    rex::Store<float>(block, dc);
    MediaVdecIdctDcOnly(block, output);
    for (uint32_t index = 0; index < 64; ++index) ASSERT_EQ(rex::Load<int16_t>(output + 2 * index), fill) << dc;
    EXPECT_EQ(rex::Load<uint32_t>(output + 128), 0x77777777u);
  }
}

TEST_F(VdecTransformTest, IntraMacroblockSendsOnlyBlocksWithAcThroughTheBatch) {
  // Y0 with +1 at place 1 after its DC; Y1-Y3 DC only (size 0); Cb and Cr size 0.
  Feed("100 110 10  100 10  100 10  101 100 10  00 10  00 10");
  ASSERT_EQ(MediaVdecDecodeIntraBlocks(decoder_), 0);
  const uint8_t flags[6] = {0xFF, 0, 0, 0, 0, 0};
  for (uint32_t block = 0; block < 6; ++block) EXPECT_EQ(Context().rec_record.dc_only_flags[block], flags[block]);
  EXPECT_EQ(Context().rec_record.block_mask, 0x80000000u);
  double coefficients[64] = {1024.0, 1.0};
  double reference[64];
  TransformReference(coefficients, reference);
  for (uint32_t index = 0; index < 64; ++index) {
    ASSERT_EQ(Output(0, index), std::lround(reference[index])) << index;
  }
  // Y3's DC rose by 4 x 8; every block fills with its DC / 8.
  const int16_t fills[6] = {0, 128, 128, 132, 128, 128};
  for (uint32_t block = 1; block < 6; ++block) {
    for (uint32_t index = 0; index < 64; ++index) ASSERT_EQ(Output(block, index), fills[block]) << block;
  }
  EXPECT_EQ(Context().dc_predictors[0], 1056);
}

TEST_F(VdecTransformTest, CodedBlocksTouchOnlyThePatternsBlocks) {
  // Y1 coded with +1 at place 0 (3.0 -> fill 0), Cr with +5 at place 0 (11.0 -> fill 1).
  Feed("10 10  0010 0110 0 10");
  for (uint32_t block = 0; block < 6; ++block) {
    for (uint32_t index = 0; index < 64; ++index) {
      rex::Store<int16_t>(Context().work_block_list[block] + 2 * index, 0x5A5A);
    }
  }
  Context().mb_pattern = (1u << 30) | (1u << 28) | (1u << 24);  // Cr, Y1, Cr
  ASSERT_EQ(MediaVdecDecodeCodedBlocks(decoder_), 0);
  EXPECT_EQ(Context().rec_record.block_mask, 0u);  // both DC-only: no batch
  for (uint32_t block = 0; block < 6; ++block) {
    const int16_t expected = block == 1 ? 0 : block == 5 ? 1 : 0x5A5A;
    for (uint32_t index = 0; index < 64; ++index) ASSERT_EQ(Output(block, index), expected) << block;
  }
  // A coded block with a lone coefficient away from place 0 goes through the batch.
  Feed("0000 0010 00 0 10");        // run 16, level 1: place 19 alone
  Context().mb_pattern = 1u << 29;  // Y0
  ASSERT_EQ(MediaVdecDecodeCodedBlocks(decoder_), 0);
  EXPECT_EQ(Context().rec_record.block_mask, 0x80000000u);
  double coefficients[64] = {};
  coefficients[kMediaVdecZigzag[16]] = 3.0;
  double reference[64];
  TransformReference(coefficients, reference);
  for (uint32_t index = 0; index < 64; ++index) ASSERT_EQ(Output(0, index), std::lround(reference[index])) << index;
}

// The decoders skip comparing the matrix for a macroblock's blocks after its first: each macroblock, and each block
// decoded alone afterwards, must still take the matrix as it is when it starts. Level 1 at place 0 of a non-intra
// block dequantises to (3 x entry x scale) made odd: entries 2, 10 and 20 give 5, 29 and 59.
TEST_F(VdecTransformTest, EveryMacroblockAndLoneBlockTakesTheMatrixAsItIsThen) {
  const auto set_matrix = [&](float entry) {
    for (auto& weight : Context().non_intra_matrix) weight = entry;
  };
  const auto dc = [&](uint32_t block) { return static_cast<float>(Context().coef_blocks[block][0]); };
  for (const auto& [entry, expected] : {std::pair{2.0f, 5.0f}, std::pair{10.0f, 29.0f}}) {
    set_matrix(entry);
    Feed("10 10  10 10");
    Context().mb_pattern = (1u << 29) | (1u << 28);  // Y0 and Y1, each +1 at place 0
    ASSERT_EQ(MediaVdecDecodeCodedBlocks(decoder_), 0);
    EXPECT_EQ(dc(0), expected) << entry;
    EXPECT_EQ(dc(1), expected) << entry;
  }
  set_matrix(20.0f);
  Feed("10 10");
  MediaVdecBlockRecord& record = Context().block_record;
  record.coefficients = rex::GuestAddressOf(Context().coef_blocks[2]);
  MediaVdecDecodeNonIntraBlock(decoder_, Field(&record));
  EXPECT_EQ(dc(2), 59.0f);
}

// A batch keeps the tables it spread for the next one while the guest tables hold the same bytes: a change made in
// place between batches, and the change back, must reach the samples.
TEST_F(VdecTransformTest, EachBatchTakesTheTablesAsTheyAreThen) {
  MediaVdecRecRecord& record = Context().rec_record;
  const uint32_t block = record.coefficients;
  for (uint32_t place = 0; place < 64; ++place) rex::Store<float>(block + 4 * place, place % 3 == 0 ? 40.0f : 0.0f);
  record.block_mask = 0x80000000u;
  record.full_outputs = record.outputs;
  const uint32_t output = rex::Load<uint32_t>(record.outputs);
  const uint32_t odd_table = record.table_b;
  float original[16];
  for (uint32_t index = 0; index < 16; ++index) original[index] = rex::Load<float>(odd_table + 4 * index);
  for (const float factor : {1.0f, 0.5f, 1.0f, 2.0f}) {
    float even[16];
    float odd[16];
    for (uint32_t index = 0; index < 16; ++index) {
      rex::Store<float>(odd_table + 4 * index, original[index] * factor);
      even[index] = rex::Load<float>(record.table_a + 4 * index);
      odd[index] = original[index] * factor;
    }
    MediaVdecIdctBatch(Field(&record));
    uint8_t expected[128];
    MediaVdecIdctBlock(rex::GuestPtr<uint8_t>(block), MediaVdecIdctSpread(even, odd), expected);
    EXPECT_EQ(std::memcmp(rex::GuestPtr<uint8_t>(output), expected, sizeof(expected)), 0) << factor;
  }
  for (uint32_t index = 0; index < 16; ++index) rex::Store<float>(odd_table + 4 * index, original[index]);
}

}  // namespace
