// Start codes of the video decoder: classes, the searches over byte ranges and
// the walk of a decoder's input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "media/base/movie_helpers.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/start_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Runs the start code classifier and searches on short byte strings in guest memory and compares
// the addresses found with listed offsets, or with a plain test of every offset that takes the
// classifier as its reference. The fixture holds one placed string at a time, so an address from
// Place is good only until the next call. The input walk wraps such a string in a memory buffer
// and alternates searching with consuming, since a found code stays at the front until it is
// taken. The rounding division at the end shares only the fixture.
class VdecStartCodeTest : public qvr1::testing::MediaTest {
 protected:
  // The bytes in guest memory (freed with the test).
  uint32_t Place(const std::string& bytes) {
    // The four spare bytes also give an empty string a buffer of non-zero size. The new buffer is
    // made before the assignment frees the old one.
    buffer_ = std::make_unique<GuestBuffer>(static_cast<uint32_t>(bytes.size()) + 4);
    std::memcpy(rex::GuestPtr<uint8_t>(*buffer_), bytes.data(), bytes.size());
    return *buffer_;
  }
  std::unique_ptr<GuestBuffer> buffer_;
};

// Built byte by byte from ints, so zero bytes do not end the string and values above 0x7F need no
// cast in the lists.
std::string StartCodeBytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

TEST_F(VdecStartCodeTest, ClassesOfCodeBytes) {
  // Classes are bits. Code 0x01 carries two, 0x01 for a slice and 0x02 for the first slice, hence
  // 0x03; codes 0x02 to 0xAF have the slice bit alone. Class 0 means the code is not recognised.
  const std::pair<int, uint32_t> cases[] = {
      {0x00, 0x04}, {0x01, 0x03}, {0x02, 0x01}, {0xAF, 0x01}, {0xB0, 0},    {0xB1, 0}, {0xB2, 0x20}, {0xB3, 0x40},
      {0xB4, 0},    {0xB5, 0x10}, {0xB6, 0},    {0xB7, 0x80}, {0xB8, 0x08}, {0xB9, 0}, {0xBA, 0},    {0xFF, 0},
  };
  for (const auto& [code, expected] : cases) {
    const uint32_t address = Place(StartCodeBytes({0, 0, 1, code}));
    EXPECT_EQ(MediaMpegStartCodeClass(address), expected) << code;
  }
  // A known code byte is not enough: with 00 01 01 in place of the prefix 00 00 01 the class is 0.
  EXPECT_EQ(MediaMpegStartCodeClass(Place(StartCodeBytes({0, 1, 1, 0xB3}))), 0u);
  EXPECT_EQ(MediaMpegCheckStartCodeClasses(), 0);
}

TEST_F(VdecStartCodeTest, SearchesFindWholeCodesOfTheMask) {
  struct Case {
    const char* what;
    std::string bytes;
    // -1 sets every bit and so accepts each code with a non-zero class, but still not 0xB9 or
    // 0xB4, whose class is 0.
    int32_t mask;
    int32_t forward;   // offset found, -1 none
    int32_t backward;  // offset found searching back from the end, -1 none
  };
  const Case cases[] = {
      {"sequence header", StartCodeBytes({0, 0, 1, 0xB3, 9}), 0x40, 0, 0},
      {"masked out", StartCodeBytes({0, 0, 1, 0xB3, 9}), 0x20, -1, -1},
      {"end code and 0xB4 never", StartCodeBytes({0, 0, 1, 0xB9, 0, 0, 1, 0xB4}), -1, -1, -1},
      {"code byte missing", StartCodeBytes({7, 0, 0, 1}), -1, -1, -1},
      {"prefix after a zero", StartCodeBytes({0, 0, 0, 1, 0xB3}), 0x40, 1, 1},
      {"first slice as slice", StartCodeBytes({0, 0, 1, 0x01}), 0x01, 0, 0},
      {"first slice as first", StartCodeBytes({0, 0, 1, 0x01}), 0x02, 0, 0},
      {"two codes", StartCodeBytes({0, 0, 1, 0xB8, 5, 0, 0, 1, 0x00, 5}), -1, 0, 5},
      {"later code masked out", StartCodeBytes({0, 0, 1, 0xB3, 0, 0, 1, 0x00, 5}), 0x40, 0, 0},
      {"0x01 bytes after one zero", StartCodeBytes({0, 0, 1, 0xB8, 7, 0, 1, 0xB3, 1, 1}), -1, 0, 0},
      {"empty", "", -1, -1, -1},
  };
  for (const auto& test : cases) {
    const uint32_t address = Place(test.bytes);
    const auto length = static_cast<int32_t>(test.bytes.size());
    // Turns a listed offset into the expected address; -1 becomes 0, which the searches return
    // when they find nothing.
    const auto at = [&](int32_t offset) { return offset < 0 ? 0u : address + static_cast<uint32_t>(offset); };
    EXPECT_EQ(MediaMpegFindStartCode(address, length, test.mask), at(test.forward)) << test.what;
    // The backward search takes the address one past the last byte. In the two-code case it finds
    // offset 5, where the forward search finds 0.
    EXPECT_EQ(MediaMpegFindStartCodeBackward(address + static_cast<uint32_t>(length), length, test.mask),
              at(test.backward))
        << test.what;
  }
  // A negative length finds nothing, even though a whole code lies at the address.
  EXPECT_EQ(MediaMpegFindStartCode(Place(StartCodeBytes({0, 0, 1, 0xB3})), -4, -1), 0u);
}

// Over byte strings thick with zeros, ones and code bytes, both searches find what a test of every offset finds.
TEST_F(VdecStartCodeTest, SearchesAgreeWithATestOfEveryOffset) {
  // Four of the ten entries are zero and two are one, so about 3 offsets in 100 start a 00 00 01
  // prefix, and near misses are common.
  const uint8_t alphabet[] = {0, 0, 0, 1, 1, 0xB3, 0xB8, 0x00, 0x05, 0xB7};
  // The fixed seed gives the same strings on every run, so the round number in a failure
  // identifies its string.
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of a generator modulo a power of two repeat with short periods, so the upper
    // half is used.
    return seed >> 16;
  };
  for (int round = 0; round < 400; ++round) {
    // Lengths run from 0 to 39, which admits strings too short for a code.
    std::string bytes(next() % 40, '\0');
    for (char& byte : bytes) byte = static_cast<char>(alphabet[next() % sizeof(alphabet)]);
    const uint32_t address = Place(bytes);
    const auto length = static_cast<int32_t>(bytes.size());
    for (const int32_t mask : {-1, 0x40, 0x08, 0x03, 0x80}) {
      uint32_t first = 0;
      uint32_t last = 0;
      // A code counts only if all four bytes lie in the range; below four bytes the loop does not
      // run and both results stay 0.
      for (int32_t offset = 0; offset + 4 <= length; ++offset) {
        const uint32_t at = address + static_cast<uint32_t>(offset);
        if ((MediaMpegStartCodeClass(at) & static_cast<uint32_t>(mask)) == 0) continue;
        if (first == 0) first = at;
        last = at;
      }
      EXPECT_EQ(MediaMpegFindStartCode(address, length, mask), first) << round << " " << mask;
      EXPECT_EQ(MediaMpegFindStartCodeBackward(address + static_cast<uint32_t>(length), length, mask), last)
          << round << " " << mask;
    }
  }
}

TEST_F(VdecStartCodeTest, InputWalkStopsAtEachCodeAndKeepsAPossibleStart) {
  // The sequence code is at offset 2, the GOP code at 8, and a bare prefix without its code byte
  // at 13.
  const std::string stream = StartCodeBytes({9, 9, 0, 0, 1, 0xB3, 1, 2, 0, 0, 1, 0xB8, 3, 0, 0, 1});
  const uint32_t data = Place(stream);
  MediaMemBufTableInit();
  const uint32_t input = MediaMemBufCreate(data, static_cast<int32_t>(stream.size()));
  ASSERT_NE(input, 0u);
  rex::GuestLocal<MediaChunk> chunk;
  rex::GuestLocal<rex::be<uint32_t>> value;

  // Peeking classifies only the front of the input, here 9 9, and moves nothing: all 16 bytes are
  // still there.
  EXPECT_EQ(MediaVdecPeekStartCodeClass(input, chunk.address()), 0u);
  EXPECT_EQ(chunk->length, static_cast<int32_t>(stream.size()));
  EXPECT_EQ(MediaVdecNextStartCodeValue(input, value.address()), kMediaVideoClassSequence);
  EXPECT_EQ(uint32_t{*value}, 0x1B3u);
  EXPECT_EQ(MediaVdecPeekStartCodeClass(input, chunk.address()), kMediaVideoClassSequence);
  // The search passed the two leading bytes, and the chunk points into the placed memory itself,
  // not at a copy.
  EXPECT_EQ(chunk->data, data + 2);
  EXPECT_EQ(MediaVdecNextStartCode(input), kMediaVideoClassSequence);  // a code stays until its handler takes it

  EXPECT_EQ(MediaSbufTransferBytes(input, kMediaLaneData, 4), 4);  // the handler consumes the code
  EXPECT_EQ(MediaVdecNextStartCode(input), kMediaVideoClassGop);
  EXPECT_EQ(MediaSbufTransfer(input, kMediaLaneData, 4), 4);
  // What remains is 03 00 00 01. No whole code is left, so class and value are 0 and only the 03
  // is passed over.
  EXPECT_EQ(MediaVdecNextStartCodeValue(input, value.address()), 0u);
  EXPECT_EQ(uint32_t{*value}, 0u);
  EXPECT_EQ(media::BufferBytes(input, kMediaLaneData), 3);  // 00 00 01 may begin a code
  media::BufferRelease(input);
  MediaMemBufTableFinish();
}

TEST_F(VdecStartCodeTest, MulDivRound64RoundsHalfAwayAndSaturates) {
  struct Case {
    int64_t a, b, c, expected;
  };
  // Exact halves move away from zero: 1/2 gives 1, and -3 * -1 / -2 = -1.5 gives -2. 7 * 3 / 4 =
  // 5.25 goes to the nearest, 5. A zero divisor gives the limit with the product's sign.
  const Case cases[] = {
      {1, 1, 2, 1}, {-1, 1, 2, -1},       {3, 1, 2, 2},          {-3, -1, -2, -2},
      {7, 3, 4, 5}, {5, 1, 0, INT64_MAX}, {-5, 1, 0, INT64_MIN}, {90000, 1001, 30000, 3003},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(MediaMulDivRound64(test.a, test.b, test.c), test.expected) << test.a << " " << test.b << " " << test.c;
  }
}

}  // namespace
