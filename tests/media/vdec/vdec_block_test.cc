// The block decoders: the bit reader they share, the dequantisation against
// the standard's reconstruction, the bit strings of intra and non-intra blocks,
// and random blocks written with the code list and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "media/vdec/bit_reader.h"
#include "media/vdec/block_decode.h"
#include "media/vdec/macroblock.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_codes.h"
#include "media/vdec/vlc_tables.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/vdec/vdec_bit_string.h"
#include "tests/media/vdec/vdec_block_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Counts by the rule that VdecBitStringBytes writes by, so spaces between codes do not count and
// the result can be compared with BitsConsumed.
uint32_t BlockTestBitCount(const std::string& bits) {
  uint32_t count = 0;
  for (const char bit : bits) count += bit == '0' || bit == '1' ? 1 : 0;
  return count;
}

// The standard's reconstruction of a level: 2|level| (+1 non-intra) times
// Q x W / 16 truncated, made odd toward zero, signed and saturated.
int32_t BlockTestReference(int32_t level, bool intra, int32_t scale, int32_t weight) {
  // Worked example: intra level -3 with scale 2 and weight 16 gives 6 * 2 * 16 / 16 = 12, which
  // becomes 11 and then -11. A product truncated to 0, such as level 1 with scale 1 and weight 1
  // (2 / 16), stays 0 and is not made odd.
  if (level == 0) return 0;
  const int32_t magnitude = std::abs(level);
  int32_t value = ((2 * magnitude + (intra ? 0 : 1)) * scale * weight) / 16;
  if (value % 2 == 0 && value != 0) value -= 1;
  value = level < 0 ? -value : value;
  return std::clamp(value, -2048, 2047);
}

class VdecBlockTest : public qvr1::testing::VdecBlockFixture {
 protected:
  // Prepares the block record for block `block` (0-3 luminance, 4 Cb, 5 Cr).
  MediaVdecBlockRecord& Record(uint32_t block, bool intra, bool dc8 = true) {
    VideoDecoder& context = Context();
    MediaVdecBlockRecord& record = context.block_record;
    record.coefficients = Field(context.coef_blocks[0]);
    // The coefficients are cleared here so that the places an intra block does not code compare as
    // 0 afterwards.
    for (auto& value : context.coef_blocks[0]) value = 0.0f;
    record.multipliers = Field(intra ? context.intra_matrix : context.non_intra_matrix);
    record.quantiser_scale = 1;
    // The four luminance blocks share predictor 0; block 4 gives component 1 and block 5 gives
    // component 2.
    const uint32_t component = block < 4 ? 0 : block - 3;
    record.dc_predictor = Field(&context.dc_predictors[component]);
    const auto& slots = gMediaVdecTableDir->slots;
    record.dc_size_table = component == 0 ? slots[dc8 ? kVlcSlotDcLuma7 : kVlcSlotDcLuma10]
                                          : slots[dc8 ? kVlcSlotDcChroma7 : kVlcSlotDcChroma10];
    return record;
  }
  float Coefficient(uint32_t place) { return Context().coef_blocks[0][place]; }
  uint32_t RecordAddress() { return Field(&Context().block_record); }
  // Turns an index in scan order into a place in the block, through the same table the decoder is
  // bound to. For example, scan index 3 is place 16.
  uint32_t ScanPlace(uint32_t index) { return rex::Load<uint8_t>(*gMediaVdecScanOrder + index); }
};

TEST_F(VdecBlockTest, BitReaderStartsAnywhereAndReadsZerosPastItsChunk) {
  const std::string bits = "1011 0011 1000 1111 0101 0110 1100 0001 1110 0010 1001 0111 0000 1111 1010 0111";
  // Without the spaces, flat[n] is bit n of the stream, 64 bits in all.
  std::string flat;
  for (const char bit : bits) {
    if (bit == '0' || bit == '1') flat += bit;
  }
  // The chunk holds bytes `first` to `chunk` of the input's eight; the bytes around it are 0xFF. A reader may
  // start before the chunk.
  struct Case {
    uint32_t byte, bit, chunk, first;
  };
  const Case cases[] = {{0, 0, 8, 0}, {1, 3, 8, 0}, {2, 7, 8, 0}, {3, 0, 8, 0}, {5, 2, 8, 0},
                        {1, 0, 3, 0}, {2, 5, 5, 0}, {1, 3, 8, 1}, {2, 0, 8, 2}, {3, 6, 7, 3},
                        {5, 1, 8, 5}, {0, 5, 8, 2}, {1, 0, 6, 3}};
  for (const Case& test : cases) {
    Feed(bits, test.chunk, 0xFF);
    // Bytes before the chunk are set to ones, so a reader that took them in would differ from the
    // expected zeros. In the case {0, 5, 8, 2} the reader starts at bit 5 and the chunk at bit 16,
    // so the first 11 bits must be 0.
    std::memset(rex::GuestPtr<uint8_t>(input_.address()), 0xFF, test.first);
    Context().header_chunk.data = input_.address() + test.first;
    Context().header_chunk.length = static_cast<int32_t>(test.chunk - test.first);
    MediaVdecBitReader reader(Context(), input_.address() + test.byte, test.bit);
    uint32_t position = 8 * test.byte + test.bit;
    // Reads of every width in turn cross word boundaries at all positions.
    for (const uint32_t width : {1u, 7u, 13u, 32u, 3u, 28u, 17u}) {
      uint32_t expected = 0;
      for (uint32_t bit = 0; bit < width; ++bit) {
        const uint32_t at = position + bit;
        // The range test comes before flat[at] and keeps the index inside the 64 characters, since
        // `at` runs far beyond them in the later reads.
        expected = (expected << 1) | (at >= 8 * test.first && at < 8 * test.chunk && flat[at] == '1' ? 1u : 0u);
      }
      EXPECT_EQ(reader.Peek(width), expected) << test.byte << "." << test.bit << " width " << width;
      reader.Consume(width);
      position += width;
      // Handed over through the context's bit state, as between the stages, it reads on where it was.
      reader.Store(Context());
      reader = MediaVdecBitReader(Context());
    }
    // Starting from bit 0, the 101 bits end at byte 12, bit 5: the position goes on counting
    // beyond the chunk even though only zeros are read there.
    EXPECT_EQ(reader.ByteAddress(), input_.address() + position / 8);
    EXPECT_EQ(reader.BitOffset(), position % 8);
  }
}

TEST(VdecDequantise, FollowsTheStandardReconstructionWithSaturation) {
  struct Case {
    uint32_t word;
    float multiplier, scale, expected;
  };
  // A word holds 2|level|, plus 1 for a non-intra block, with FFFF in its upper half when the
  // level is negative. The multiplier is W / 16. So 0xFFFF0006 at scale 2 is 6 * 2 = 12, made odd
  // to 11 and negated; 0xFFFF01FE at 1/16 is 510 / 16 = 31 after truncation. The last two rows pin
  // a definite result for multipliers that are not finite.
  const Case cases[] = {
      {0x00000002, 1.0f, 1, 1.0f},              // intra +1: 2 made odd
      {0xFFFF0006, 1.0f, 2, -11.0f},            // intra -3
      {0x00000002, 0.5f, 1, 1.0f},              // intra +1, W = 8: already odd
      {0x00000003, 1.0f, 1, 3.0f},              // non-intra +1
      {0x00000003, 1.0f, 2, 5.0f},              // non-intra +1, Q = 2
      {0xFFFF01FE, 1.0f / 16, 1, -31.0f},       // -255, W = 1
      {0xFFFF01FE, 255.0f / 16, 31, -2048.0f},  // -255, W = 255, Q = 31 saturates
      {0x000001FE, 255.0f / 16, 31, 2047.0f},   // and +255
      {0x00000000, 3.0f, 7, 0.0f},              // an empty place
      {0x00000001, 1.0f, 1, 1.0f},              // non-intra escape level 0
      {0x00000002, std::numeric_limits<float>::quiet_NaN(), 1, 0.0f},
      {0xFFFF0002, std::numeric_limits<float>::infinity(), 1, -2048.0f},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(MediaVdecDequantiseWord(test.word, test.multiplier, test.scale), test.expected) << std::hex << test.word;
  }
  // Every level, weight and scale against the standard's integer arithmetic.
  for (const bool intra : {true, false}) {
    for (int32_t level = -256; level <= 256; ++level) {
      for (const int32_t weight : {1, 8, 16, 17, 33, 99, 255}) {
        for (const int32_t scale : {1, 2, 5, 16, 31}) {
          // Builds the packed word as the table above shows it: level -3 gives a lower half of 6
          // for an intra block and 7 for a non-intra one.
          const uint32_t word = (level < 0 ? kMediaVdecPackedNegative : 0u) +
                                (level == 0 && intra ? 0u : 2u * std::abs(level) + (intra ? 0u : 1u));
          const float value = MediaVdecDequantiseWord(word, weight * kMediaVdecMatrixScale, float(scale));
          const int32_t expected = BlockTestReference(level == 0 && !intra ? 0 : level, intra, scale, weight);
          // A non-intra level of 0 packs to word 1, which dequantises to a value other than 0,
          // while BlockTestReference returns 0 for it, so the two cannot be compared.
          if (level == 0 && !intra) continue;  // word 1 is checked above
          ASSERT_EQ(value, float(expected)) << level << " W " << weight << " Q " << scale << " intra " << intra;
        }
      }
    }
  }
}

TEST_F(VdecBlockTest, DequantiseBlockKeepsTheIntraDcOnly) {
  for (const bool intra : {true, false}) {
    MediaVdecBlockRecord& record = Record(0, intra);
    record.quantiser_scale = 2;
    auto* words = rex::GuestPtr<rex::be<uint32_t>>(record.coefficients);
    // The block holds packed words before the call and floats after it, in the same memory. An
    // intra DC is already a float by then and must pass through unscaled; in a non-intra block
    // place 0 is a packed word like the others, and 3 * 2 = 6 becomes 5.
    words[0] = intra ? 0x44800000u : 0x00000003u;  // 1024.0, or non-intra +1
    words[9] = 0xFFFF0006;
    // An odd word is used in both passes: its lowest bit counts as part of the number whatever the
    // kind of block, so 5 * 2 = 10 becomes 9 each time.
    words[63] = 0x00000005;
    MediaVdecDequantiseBlock(RecordAddress(), intra ? 1 : 0);
    EXPECT_EQ(Coefficient(0), intra ? 1024.0f : 5.0f);
    EXPECT_EQ(Coefficient(9), -11.0f);
    EXPECT_EQ(Coefficient(63), 9.0f);
    EXPECT_EQ(Coefficient(1), 0.0f);
  }
}

// One bit string and what decoding it must leave behind. `result` carries the place, not the scan
// index, of the last coefficient: negated for intra blocks and for non-intra blocks with several
// codes, positive for a non-intra block with a single code.
struct BlockCase {
  const char* name;
  const char* bits;
  uint32_t block;  // 0-3 luminance, 4 Cb, 5 Cr
  bool dc8;        // intra only
  int32_t predictor;
  int32_t result;
  uint32_t consumed;
  std::vector<std::pair<uint32_t, float>> values;  // scan index, dequantised value (the rest 0)
};

TEST_F(VdecBlockTest, IntraBlocksFromBitStrings) {
  // Each string is the DC size code, the DC difference bits, the run and level codes, and 10 as
  // the end. In "dc -4 times 8", 101 is size 3 and 011 is 3, below 4, so the difference is 3 - 7 =
  // -4 and the predictor becomes 1024 - 32 = 992. The dc11 rows add the difference without the
  // factor 8. In "escape 128", run 2 moves from scan index 0 to 3, which is place 16, and 256 made
  // odd is 255.
  const BlockCase cases[] = {
      {"dc size 0", "100 10", 0, true, 1024, 0, 5, {{0, 1024.0f}}},
      {"dc -4 times 8", "101 011 10", 0, true, 992, 0, 8, {{0, 992.0f}}},
      {"chroma size 8", "1111 1110 1000 0000 10", 4, true, 2048, 0, 18, {{0, 2048.0f}}},
      {"luma size 8 from 1111111", "1111 111 0000 0000 10", 0, true, 1024 - 8 * 255, 0, 17, {{0, -1016.0f}}},
      {"dc11 size 11", "1111 1111 1 0000 0000 000 10", 0, false, -1023, 0, 22, {{0, -1023.0f}}},
      {"dc11 size 1", "00 1 10", 0, false, 1025, 0, 5, {{0, 1025.0f}}},
      {"three codes in nine bits",
       "100 110 110 111 10",
       0,
       true,
       1024,
       -16,
       14,
       {{0, 1024.0f}, {1, 1.0f}, {2, 1.0f}, {3, -1.0f}}},
      {"one code and end", "100 110 10 0000", 0, true, 1024, -1, 8, {{0, 1024.0f}, {1, 1.0f}}},
      {"escape 128", "100 000001 000010 00000000 10000000 10", 0, true, 1024, -16, 33, {{0, 1024.0f}, {3, 255.0f}}},
      {"escape -255", "100 000001 000000 10000000 00000001 10", 0, true, 1024, -1, 33, {{0, 1024.0f}, {1, -509.0f}}},
      {"escape level 0 counts", "100 000001 000010 00000000 00000000 10", 0, true, 1024, -16, 33, {{0, 1024.0f}}},
      {"last at place 63", "100 000001 111110 00000001 10", 0, true, 1024, -63, 25, {{0, 1024.0f}, {63, 1.0f}}},
      {"long code 10", "100 0000 0010 00 1 10", 0, true, 1024, -19, 16, {{0, 1024.0f}, {17, -1.0f}}},
  };
  for (const BlockCase& test : cases) {
    SCOPED_TRACE(test.name);
    Feed(test.bits);
    Record(test.block, true, test.dc8);
    const int32_t result =
        (test.dc8 ? MediaVdecDecodeIntraBlockDc8 : MediaVdecDecodeIntraBlockDc11)(decoder_, RecordAddress());
    EXPECT_EQ(result, test.result);
    // The record keeps the same signed value as the result, so the field is read back as signed.
    EXPECT_EQ(static_cast<int32_t>(Context().block_record.last_place), test.result);
    EXPECT_EQ(BitsConsumed(), test.consumed);
    EXPECT_EQ(Context().dc_predictors[test.block < 4 ? 0 : test.block - 3], test.predictor);
    float expected[64] = {};
    // The cases name scan indexes, and the coefficients lie by place, so the values are moved over
    // before all 64 places are compared.
    for (const auto& [index, value] : test.values) expected[ScanPlace(index)] = value;
    for (uint32_t place = 0; place < 64; ++place) ASSERT_EQ(Coefficient(place), expected[place]) << place;
  }
}

// A non-intra block's first code counts as kept, whatever its kind; twelve or more leading zeros read as a 16-bit
// code whatever the 12th bit.
TEST_F(VdecBlockTest, RecordKeepsTheLastLongOrEscapeCode) {
  struct Case {
    const char* bits;
    bool intra;
    uint32_t run, level, sign, length;
  };
  // `length` includes the sign bit of a table code: 16 + 1 = 17, or 10 + 1 = 11. An escape is 6
  // bits of prefix, 6 of run and 8 or 16 of level, so 20 or 28. In the second row the short 110
  // after the escape must not replace it, and in the last row the later long code replaces the
  // escape.
  const Case cases[] = {
      {"100 000001 000010 00000000 00000000 10", true, 2, 0, 0, 28},
      {"100 000001 000000 10000000 00000001 110 10", true, 0, 255, 1, 28},
      {"100 000001 000011 11111111 10", true, 3, 1, 1, 20},
      {"100 0000 0000 0001 1011 0 10", true, 31, 1, 0, 17},
      {"100 0000 0000 0000 1011 1 10", true, 31, 1, 1, 17},
      {"100 0000 0010 10 1 0100 0 10", true, 0, 7, 1, 11},
      {"11 0100 0 110 10", false, 0, 1, 1, 2},
      {"0100 1 10", false, 0, 2, 1, 5},
      {"10 0000 0000 0001 1011 0 0100 0 10", false, 31, 1, 0, 17},
      {"0000 0001 1101 1 000001 000011 11111111 0000 0011 00 0 10", false, 1, 4, 0, 11},
  };
  for (const Case& test : cases) {
    Feed(test.bits);
    Record(0, test.intra);
    if (test.intra) {
      MediaVdecDecodeIntraBlockDc8(decoder_, RecordAddress());
    } else {
      MediaVdecDecodeNonIntraBlock(decoder_, RecordAddress());
    }
    const MediaVdecBlockRecord& record = Context().block_record;
    EXPECT_EQ(record.run, test.run) << test.bits;
    EXPECT_EQ(record.level, test.level) << test.bits;
    EXPECT_EQ(record.sign, test.sign) << test.bits;
    EXPECT_EQ(record.code_length, test.length) << test.bits;
  }
}

TEST_F(VdecBlockTest, NonIntraBlocksFromBitStrings) {
  // The first code is special: 10 at the start is run 0, level +1, and only the second 10 ends the
  // block. With multiplier and scale 1 a level gives 2|level| + 1, so 5 gives 11 and -256 gives
  // -513. For the same reason an escape with level 0 leaves 1.0 here, where an intra block gets 0.
  const BlockCase cases[] = {
      {"first 1s positive", "10 10", 0, false, 1024, 0, 4, {{0, 3.0f}}},
      {"first 1s negative", "11 10", 0, false, 1024, 0, 4, {{0, -3.0f}}},
      {"short run 0 level 5", "0010 0110 0 10", 0, false, 1024, 0, 11, {{0, 11.0f}}},
      {"16-bit code", "0000 0000 0001 0011 1 10", 0, false, 1024, 1, 19, {{1, -31.0f}}},
      {"escape run 63", "000001 111111 00000001 10", 0, false, 1024, 63, 22, {{63, 3.0f}}},
      {"escape -256", "000001 000000 10000000 00000000 10", 0, false, 1024, 0, 30, {{0, -513.0f}}},
      {"escape level 0", "000001 000000 00000000 00000000 10", 0, false, 1024, 0, 30, {{0, 1.0f}}},
      {"twelve zeros read as 16 bits",
       "0000 0000 0000 1101 0 10",
       0,
       false,
       1024,
       kMediaVdecZigzag[29],
       19,
       {{29, 3.0f}}},
      {"two codes", "10 110 10", 0, false, 1024, -1, 7, {{0, 3.0f}, {1, 3.0f}}},
  };
  for (const BlockCase& test : cases) {
    SCOPED_TRACE(test.name);
    Feed(test.bits);
    MediaVdecBlockRecord& record = Record(0, false);
    // Stale values: the non-intra decoder clears its own block.
    for (uint32_t place = 0; place < 64; ++place) rex::Store<uint32_t>(record.coefficients + 4 * place, 0x5A5A5A5A);
    const int32_t result = MediaVdecDecodeNonIntraBlock(decoder_, RecordAddress());
    EXPECT_EQ(result, test.result);
    EXPECT_EQ(BitsConsumed(), test.consumed);
    // A non-intra block has no DC prediction, so the predictor must still hold what Feed put
    // there.
    EXPECT_EQ(Context().dc_predictors[0], 1024);
    float expected[64] = {};
    for (const auto& [index, value] : test.values) expected[ScanPlace(index)] = value;
    for (uint32_t place = 0; place < 64; ++place) ASSERT_EQ(Coefficient(place), expected[place]) << place;
  }
}

TEST_F(VdecBlockTest, AScanPastTheBlockEndsIt) {
  std::string ones;
  // The 64 codes are one more than fits after the intra DC: 63 fill scan indexes 1 to 63 and the
  // last runs over the end.
  for (int index = 0; index < 64; ++index) ones += "110 ";
  struct Case {
    const char* name;
    std::string bits;
    bool intra;
    int32_t result;
    uint32_t consumed;
    std::vector<std::pair<uint32_t, float>> values;
  };
  // The code that runs over is still consumed but stores nothing, and the bits after it stay
  // unread. In the first row that is 3 bits of DC plus a 20-bit escape, 23 in all; in the second,
  // a 20-bit escape that lands on index 63 plus the 3 bits of 110. The result names the last
  // coefficient that fitted.
  const Case cases[] = {
      {"intra escape run 63", "100 000001 111111 00000001 110 10", true, 0, 23, {{0, 1024.0f}}},
      {"non-intra code after index 63", "000001 111111 00000001 110 10", false, 63, 23, {{63, 3.0f}}},
      {"intra 64 codes after the dc", "100 " + ones + "10", true, -63, 3 + 64 * 3, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Feed(test.bits);
    MediaVdecBlockRecord& record = Record(0, test.intra);
    const uint32_t block = record.coefficients;
    // Guards on both sides of the block must stay.
    rex::Store<uint32_t>(block + 256, 0xA5A5A5A5);
    const int32_t result = test.intra ? MediaVdecDecodeIntraBlockDc8(decoder_, RecordAddress())
                                      : MediaVdecDecodeNonIntraBlock(decoder_, RecordAddress());
    EXPECT_EQ(result, test.result);
    EXPECT_EQ(BitsConsumed(), test.consumed);
    EXPECT_EQ(rex::Load<uint32_t>(block + 256), 0xA5A5A5A5u);
    // No listed values stands for a full block: each place after the DC holds 1.0.
    if (test.values.empty()) {
      for (uint32_t place = 1; place < 64; ++place) ASSERT_EQ(Coefficient(place), 1.0f) << place;
      continue;
    }
    float expected[64] = {};
    for (const auto& [index, value] : test.values) expected[ScanPlace(index)] = value;
    for (uint32_t place = 0; place < 64; ++place) ASSERT_EQ(Coefficient(place), expected[place]) << place;
  }
}

TEST_F(VdecBlockTest, ABlockRunsIntoZerosAtTheEndOfItsInput) {
  // DC size 0, +1 at scan index 1, then 11 whose sign lies past the one byte.
  const std::string bits = "1001 1011";
  for (const bool intra : {true, false}) {
    std::vector<float> outcomes[2];
    int32_t results[2];
    for (const bool bounded : {false, true}) {
      // The same byte is decoded twice: once in a full buffer of zeros, and once as a chunk of 1
      // byte followed by ones. Equal outcomes show that the bits past the chunk read as zeros; a
      // one taken from there would turn the sign of the last code.
      Feed(bits, bounded ? 1 : kInputBytes, bounded ? 0xFF : 0x00);
      Record(0, intra);
      results[bounded] = intra ? MediaVdecDecodeIntraBlockDc8(decoder_, RecordAddress())
                               : MediaVdecDecodeNonIntraBlock(decoder_, RecordAddress());
      for (uint32_t place = 0; place < 64; ++place) outcomes[bounded].push_back(Coefficient(place));
    }
    EXPECT_EQ(results[0], results[1]) << intra;
    EXPECT_EQ(outcomes[0], outcomes[1]) << intra;
  }
}

// A block written with the code list: short codes with their sign, 11s for
// run 0 level 1 (1s as a non-intra block's first code), the escape otherwise.
std::string BlockTestWrite(const std::vector<std::pair<uint32_t, int32_t>>& codes, bool intra) {
  // The code 100 is DC size 0, which leaves the intra DC at the predictor's 1024.
  std::string bits = intra ? "100" : "";
  for (size_t index = 0; index < codes.size(); ++index) {
    const auto [run, level] = codes[index];
    const uint32_t magnitude = static_cast<uint32_t>(std::abs(level));
    const std::string sign = level < 0 ? "1" : "0";
    // Run 0 with level 1 is settled before the table search because its code depends on the
    // position: 1 and the sign as the first code of a non-intra block, 11 and the sign elsewhere,
    // where 10 means the end.
    if (run == 0 && magnitude == 1) {
      bits += (index == 0 && !intra ? "1" : "11") + sign;
      continue;
    }
    const VlcDctRow* found = nullptr;
    for (const VlcDctRow& row : kVlcDctCodes) {
      if (static_cast<uint32_t>(row.run) == run && static_cast<uint32_t>(row.level) == magnitude) found = &row;
    }
    if (found != nullptr) {
      bits += std::string(found->code) + sign;
      continue;
    }
    auto binary = [](uint32_t value, int width) {
      std::string text;
      for (int bit = width - 1; bit >= 0; --bit) text += ((value >> bit) & 1) != 0 ? '1' : '0';
      return text;
    };
    bits += "000001" + binary(run, 6);
    // Levels up to 127 in size take one byte in two's complement, so -3 is 11111101. Larger ones
    // take a marker byte and then the low byte: 200 is 00000000 11001000, and -200 is 10000000
    // 00111000, read back as 56 - 256.
    if (magnitude < 128) {
      bits += binary(static_cast<uint32_t>(level) & 255, 8);
    } else {
      bits += (level > 0 ? "00000000" : "10000000") + binary(static_cast<uint32_t>(level) & 255, 8);
    }
  }
  return bits + "10";
}

// A random block's codes (run, level): mostly short codes, some long ones and escapes, up to the block's end.
std::vector<std::pair<uint32_t, int32_t>> BlockTestRandomCodes(std::mt19937& random, bool intra) {
  std::vector<std::pair<uint32_t, int32_t>> codes;
  // The index is that of the last coefficient. A non-intra block has none yet, so it starts one
  // before 0, and adding run + 1 wraps to the run itself: a first run of 0 lands on index 0. An
  // intra block starts at 0, which the DC takes.
  uint32_t index = intra ? 0 : ~0u;
  for (;;) {
    const uint32_t run = random() % 4 == 0 ? random() % 32 : random() % 3;
    // Stops before a code that would pass scan index 63, or by a chance of one in ten once there
    // is a code.
    if (index + run + 1 > 63 || (random() % 10 == 0 && !codes.empty())) break;
    const uint32_t kind = random() % 8;
    int32_t magnitude = kind < 5 ? 1 + random() % 3 : kind < 7 ? 1 + random() % 40 : 1 + random() % 255;
    codes.emplace_back(run, random() % 2 == 0 ? magnitude : -magnitude);
    index += run + 1;
  }
  if (codes.empty()) codes.emplace_back(0, 1);
  return codes;
}

TEST_F(VdecBlockTest, RandomBlocksReadBackFromTheCodeList) {
  // A fixed seed gives the same 400 blocks in each run, so a failure comes back; the trace shows
  // the bit string.
  std::mt19937 random(2915);
  for (int round = 0; round < 400; ++round) {
    const bool intra = round % 2 == 0;
    const std::vector<std::pair<uint32_t, int32_t>> codes = BlockTestRandomCodes(random, intra);
    const std::string bits = BlockTestWrite(codes, intra);
    SCOPED_TRACE(bits);
    Feed(bits);
    Record(0, intra);
    const int32_t result = intra ? MediaVdecDecodeIntraBlockDc8(decoder_, RecordAddress())
                                 : MediaVdecDecodeNonIntraBlock(decoder_, RecordAddress());
    float expected[64] = {};
    if (intra) expected[0] = 1024.0f;
    uint32_t scan = intra ? 0 : ~0u;
    for (const auto& [run, level] : codes) {
      scan += run + 1;
      // Scale 1 and weight 16 match the fixture's multipliers of 1.0 and the scale that Record
      // sets. Level 3 then gives 5 in an intra block and 7 in a non-intra one.
      expected[ScanPlace(scan)] = static_cast<float>(BlockTestReference(level, intra, 1, 16));
    }
    const int32_t last = static_cast<int32_t>(ScanPlace(scan));
    // Only a non-intra block with a single coefficient gives a positive place. Place 0 reads the
    // same either way.
    EXPECT_EQ(result, !intra && codes.size() == 1 ? last : -last);
    EXPECT_EQ(BitsConsumed(), BlockTestBitCount(bits));
    for (uint32_t place = 0; place < 64; ++place) ASSERT_EQ(Coefficient(place), expected[place]) << place;
  }
}

// Matrices of whole sixteenths with scales up to 63 dequantise in integers, other entries and scales through
// the float rule; each value must be the float rule's, also when the matrix or only the scale changes between
// blocks of one kind.
TEST_F(VdecBlockTest, BlocksDequantiseAsTheFloatRuleWhateverTheMatrix) {
  // These entries lie outside the whole sixteenths from 0 to 255/16: 0.3 and 17.5/16 fall between
  // two of them, 256.0f / 16 is one step too large, and the rest are negative, huge or not finite.
  const float odd_entries[] = {0.3f,
                               -1.0f,
                               -0.0f,
                               256.0f / 16,
                               17.5f / 16,
                               1e30f,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
  const int32_t scales[] = {0, 1, 4, 31, 63, 64, 1000, -3};
  std::mt19937 random(6113);
  for (int round = 0; round < 600; ++round) {
    const bool intra = round % 2 == 0;
    Record(0, intra);
    auto& matrix = intra ? Context().intra_matrix : Context().non_intra_matrix;
    // Rounds 0 and 1 of every six keep their matrix, one intra and one non-intra. The first two
    // rounds of all therefore run with the fixture's 1.0 entries.
    if (round % 6 >= 2) {  // every third block of a kind keeps the last matrix, only its scale may change
      const bool odd_matrix = round % 5 == 0;
      for (auto& entry : matrix) {
        entry = odd_matrix && random() % 6 == 0 ? odd_entries[random() % std::size(odd_entries)]
                                                : static_cast<float>(random() % 256) / 16;
      }
    }
    const int32_t scale = scales[random() % std::size(scales)];
    // Set after Record, which puts the scale back to 1. A scale of -3 is stored as its unsigned
    // bit pattern and has to act as -3 again, since the expected value uses it as a signed number.
    Context().block_record.quantiser_scale = static_cast<uint32_t>(scale);
    const std::vector<std::pair<uint32_t, int32_t>> codes = BlockTestRandomCodes(random, intra);
    const std::string bits = BlockTestWrite(codes, intra);
    SCOPED_TRACE(bits);
    Feed(bits);
    if (intra) {
      MediaVdecDecodeIntraBlockDc8(decoder_, RecordAddress());
    } else {
      MediaVdecDecodeNonIntraBlock(decoder_, RecordAddress());
    }
    uint32_t scan = intra ? 0 : ~0u;
    for (const auto& [run, level] : codes) {
      scan += run + 1;
      const uint32_t place = ScanPlace(scan);
      const uint32_t word = (level < 0 ? kMediaVdecPackedNegative : 0u) + 2u * std::abs(level) + (intra ? 0u : 1u);
      // The matrix is indexed by place, like the coefficients, and not by scan index. The
      // comparison is exact, with no tolerance.
      const float expected = MediaVdecDequantiseWord(word, matrix[place], static_cast<float>(scale));
      ASSERT_EQ(Coefficient(place), expected) << "place " << place << " level " << level << " scale " << scale;
    }
  }
}

}  // namespace

namespace {

TEST_F(VdecBlockTest, MotionComponentsAgainstTheirPredictors) {
  struct Case {
    const char* name;
    uint32_t skip;  // bits consumed before the code
    const char* bits;
    uint32_t f_code, full_pel;
    int32_t predictor;
    int32_t result, new_predictor, output;
    uint32_t consumed;
  };
  // With f = 1 << (f_code - 1), a code n other than 0 changes the predictor by (|n| - 1) * f +
  // residual + 1, with the sign of n. "0010 0" at f_code 2 is (2 - 1) * 2 + 0 + 1 = 3. The sum
  // wraps into -16f to 16f - 1, so 15 + 1 gives -16 at f = 1. Full pel doubles the output but not
  // the predictor. The two failing rows consume nothing and change neither value.
  const Case cases[] = {
      {"wraps at 16", 0, "010", 1, 0, 15, 0, -16, -16, 3},
      {"code -1 residual 1", 0, "011 1", 2, 0, 0, 0, -2, -2, 4},
      {"code 2 residual 0", 0, "0010 0", 2, 0, 0, 0, 3, 3, 5},
      {"code 0 full pel", 0, "1", 2, 1, 5, 0, 5, 10, 1},
      {"full pel 3", 0, "0001 0", 1, 1, 0, 0, 3, 6, 5},
      {"invalid code", 0, "0000 0000 000", 1, 0, 4, -1, 4, 77, 0},
      {"forbidden f_code", 0, "010", 0, 0, 4, -1, 4, 77, 0},
      {"across a word", 30, "0010 10", 3, 0, -7, 0, 0, 0, 6},  // 8 - (4 - 1 - 2) = 7
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The zeros in front move the code to bit 30 in the last case, so that it straddles a 32-bit
    // boundary. They are consumed through a reader of their own, whose Store makes the decoder
    // start after them.
    Feed(std::string(test.skip, '0') + test.bits);
    MediaVdecBitReader skipped(Context());
    skipped.Consume(test.skip);
    skipped.Store(Context());
    MediaVdecMotion& motion = Context().forward_motion;
    const int32_t r_size = static_cast<int32_t>(test.f_code) - 1;
    motion.full_pel = test.full_pel;
    motion.r_size = static_cast<uint32_t>(r_size);
    motion.shift = 28 - test.f_code;
    motion.f = r_size >= 0 ? 1u << r_size : 0u;
    motion.predictors[0] = test.predictor;
    // A marker that shows whether the output was written: it must survive a call that returns -1.
    motion.predictors[2] = 77;
    const uint32_t record = Field(&motion);
    const int32_t result =
        MediaVdecReadMotionComponent(decoder_, record, Field(&motion.predictors[2]), Field(&motion.predictors[0]));
    EXPECT_EQ(result, test.result);
    EXPECT_EQ(int32_t{motion.predictors[0]}, test.new_predictor);
    EXPECT_EQ(int32_t{motion.predictors[2]}, test.output);
    EXPECT_EQ(BitsConsumed(), test.skip + test.consumed);
  }
}

}  // namespace
