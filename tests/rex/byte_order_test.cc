/*
 * Checks that be<T> holds its value most significant byte first in memory and gives the same value
 * back when read. Some tests go from values to bytes, by copying out the raw storage; the record
 * overlay goes the other way, from hand-written bytes to values. Arithmetic is checked through the
 * value alone, with numbers that carry and borrow across bytes. The layout checks and the constant
 * expressions are settled at compile time, so a break there stops the build instead of failing a
 * test.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "rex/base/byte_order.h"

namespace {

using rex::be;

// Copies the stored bytes as they lie, without the conversion that reading the value would make. N
// can't be deduced from the argument, so callers give it, and it must equal the size of the value
// or the copy would run past it.
template <typename T, size_t N>
std::array<uint8_t, N> BytesOf(const be<T>& value) {
  std::array<uint8_t, N> bytes;
  std::memcpy(bytes.data(), &value, N);
  return bytes;
}

TEST(ByteOrder, IntegersOfEveryWidthAreStoredMostSignificantByteFirst) {
  EXPECT_EQ((BytesOf<uint8_t, 1>(be<uint8_t>(0xAB))), (std::array<uint8_t, 1>{0xAB}));
  EXPECT_EQ((BytesOf<uint16_t, 2>(be<uint16_t>(0x1234))), (std::array<uint8_t, 2>{0x12, 0x34}));
  EXPECT_EQ((BytesOf<uint32_t, 4>(be<uint32_t>(0x12345678))), (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ((BytesOf<uint64_t, 8>(be<uint64_t>(0x0102030405060708ull))),
            (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Negative numbers are stored in two's complement: -2 is 0xFFFE in 16 bits, hence FF FE.
  EXPECT_EQ((BytesOf<int16_t, 2>(be<int16_t>(-2))), (std::array<uint8_t, 2>{0xFF, 0xFE}));
  EXPECT_EQ((BytesOf<int32_t, 4>(be<int32_t>(-2))), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST(ByteOrder, SignedValuesRoundTripAtTheirLimits) {
  EXPECT_EQ(be<int8_t>(-128).Get(), -128);
  // The minimum has only its top bit set, so a missing or extra byte swap shows: 0x8000 would read
  // as 0x0080, which is 128.
  EXPECT_EQ(be<int16_t>(std::numeric_limits<int16_t>::min()).Get(), std::numeric_limits<int16_t>::min());
  EXPECT_EQ(be<int32_t>(std::numeric_limits<int32_t>::min()).Get(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(be<int64_t>(std::numeric_limits<int64_t>::min()).Get(), std::numeric_limits<int64_t>::min());
}

TEST(ByteOrder, FloatsKeepEveryBitIncludingNaNPayloadsAndSubnormals) {
  const uint32_t float_patterns[] = {
      0x3F800000,  // 1.0
      0x80000000,  // -0.0
      0x00000001,  // smallest subnormal
      0x807FFFFF,  // largest negative subnormal
      0x7FC00001,  // quiet NaN with a payload
      0x7F800001,  // signalling NaN with a payload
      0xFF800000,  // -infinity
  };
  for (uint32_t bits : float_patterns) {
    be<float> value(std::bit_cast<float>(bits));
    // Bits are compared, not values: a NaN is unequal to itself, and -0.0 equals 0.0, so a float
    // comparison would fail on the first and miss a lost sign on the second.
    EXPECT_EQ(std::bit_cast<uint32_t>(value.Get()), bits) << std::hex << bits;
    EXPECT_EQ((BytesOf<float, 4>(value)),
              (std::array<uint8_t, 4>{uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)}));
  }
  const uint64_t double_patterns[] = {0x3FF0000000000000ull, 0x0000000000000001ull, 0x7FF0000000000ABCull,
                                      0xFFF8000000000001ull};
  for (uint64_t bits : double_patterns) {
    be<double> value(std::bit_cast<double>(bits));
    EXPECT_EQ(std::bit_cast<uint64_t>(value.Get()), bits) << std::hex << bits;
    EXPECT_EQ((BytesOf<double, 8>(value))[0], uint8_t(bits >> 56));
  }
}

TEST(ByteOrder, CompoundAssignmentReadsAndWritesThroughTheByteOrder) {
  be<uint32_t> counter(0x000000FF);
  // The carry moves into the next byte, 0xFF to 0x100. Adding to the raw storage on a
  // little-endian host would change the wrong end and read back as 0x010000FF.
  counter += 1;
  EXPECT_EQ(counter, 0x100u);
  counter |= 0x80000000u;
  counter &= 0xFFFF0100u;
  EXPECT_EQ(counter, 0x80000100u);
  ++counter;
  --counter;
  // The second decrement borrows across a byte, from 0x80000100 to 0x800000FF.
  --counter;
  EXPECT_EQ(counter, 0x800000FFu);
  be<float> scale(1.5f);
  scale *= 2.0f;
  EXPECT_EQ(scale, 3.0f);
}

TEST(ByteOrder, ValuesAreUsableInConstantExpressions) {
  constexpr be<uint32_t> value(0xCAFEF00D);
  static_assert(value.Get() == 0xCAFEF00D);
  static_assert(be<float>(2.5f).Get() == 2.5f);
}

// A record overlay against hand-built bytes: fields at odd offsets need no alignment.
struct OverlayRecord {
  be<uint8_t> kind;      // +0
  be<uint16_t> count;    // +1
  be<uint32_t> address;  // +3
  be<float> scale;       // +7
  be<int64_t> stamp;     // +11
};
// The size is the plain sum 1 + 2 + 4 + 4 + 8. Native fields with their usual alignment would be
// padded to 24 bytes, and the overlay would read the wrong places.
REX_CHECK_SIZE(OverlayRecord, 19);
REX_CHECK_OFFSET(OverlayRecord, address, 3);
REX_CHECK_OFFSET(OverlayRecord, stamp, 11);

TEST(ByteOrder, RecordOverlayReadsHandBuiltBytes) {
  // By field: 07, then 01 02, then 82 00 07 A4, then 3F 80 00 00 for 1.0f, then seven FF and FD
  // for -3 in 64 bits.
  const uint8_t bytes[19] = {0x07, 0x01, 0x02, 0x82, 0x00, 0x07, 0xA4, 0x3F, 0x80, 0x00,
                             0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD};
  const auto* record = reinterpret_cast<const OverlayRecord*>(bytes);
  EXPECT_EQ(record->kind, 7);
  EXPECT_EQ(record->count, 0x0102);
  EXPECT_EQ(record->address, 0x820007A4u);
  EXPECT_EQ(record->scale, 1.0f);
  EXPECT_EQ(record->stamp, -3);
}

}  // namespace
