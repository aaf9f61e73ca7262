// The slice data decoders on hand-made slices, with recording handlers: the
// address increments with stuffing and escapes, the skipped macroblocks of B
// slices stepped through one by one, I slices that skip no macroblock, a
// slice ended by a motion code that is no code, and the slice header.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/vdec/macroblock.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/slice_data.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/vdec/vdec_bit_string.h"
#include "tests/media/vdec/vdec_input_fixture.h"

namespace {

// Where the recording handlers found the decoder: a macroblock's address, column, row and pattern.
struct SliceTestCall {
  int32_t address, column, row;
  uint32_t pattern;
  bool operator==(const SliceTestCall&) const = default;
};
std::vector<SliceTestCall> g_slice_predictions;
std::vector<SliceTestCall> g_slice_intra_blocks;
std::vector<uint32_t> g_slice_skips;

SliceTestCall SliceTestWhere(uint32_t context_address) {
  const auto& context = *rex::GuestPtr<VideoDecoder>(context_address);
  return {context.mb_address, context.mb_column, context.mb_row, context.mb_pattern};
}

void SliceTestPredict(uint32_t context) { g_slice_predictions.push_back(SliceTestWhere(context)); }
void SliceTestOutput(uint32_t) {}
int32_t SliceTestIntraBlocks(uint32_t context) {
  g_slice_intra_blocks.push_back(SliceTestWhere(context));
  return 0;
}
void SliceTestSkip(uint32_t, uint32_t increment) { g_slice_skips.push_back(increment); }

// What the slice header left for the slice data: the row, address and scale, the bit offset and the
// bytes left in the input.
struct SliceTestStart {
  int32_t row, address;
  uint32_t scale, bit_offset;
  int32_t readable;
  bool operator==(const SliceTestStart&) const = default;
};
std::vector<SliceTestStart> g_slice_starts;
void SliceTestRecordStart(uint32_t context_address, uint32_t input) {
  const auto& context = *rex::GuestPtr<VideoDecoder>(context_address);
  g_slice_starts.push_back({context.mb_row, context.mb_address, context.quantiser_scale, context.slice_bit_offset,
                            media::BufferBytes(input, kMediaLaneData)});
}

}  // namespace

REX_FUNC(SliceTestPredict);
REX_FUNC(SliceTestOutput);
REX_FUNC(SliceTestIntraBlocks);
REX_FUNC(SliceTestSkip);
REX_FUNC(SliceTestRecordStart);

namespace {

constexpr uint32_t kSliceTestColumns = 4;
constexpr int32_t kSliceTestLast = 39;  // ten rows

class VdecSliceTest : public qvr1::testing::VdecInputTest {
 protected:
  void SetUp() override {
    VdecInputTest::SetUp();
    ASSERT_EQ(MediaVdecInit(kMediaVdecSlotsPerDecoder, area_), 0u);
    decoder_ = MediaVdecCreate();
    ASSERT_NE(decoder_, 0u);
    g_slice_predictions.clear();
    g_slice_intra_blocks.clear();
    g_slice_skips.clear();
    VideoDecoder& context = Context();
    context.picture_info.mb_columns = kSliceTestColumns;
    context.last_macroblock = kSliceTestLast;
    context.mb_address = -1;
    context.mb_column = -1;
    context.mb_row = 0;
    context.slice_bit_offset = 0;
    context.mb_callback_countdown = 1000;
    const uint32_t predict = rex::GuestAddressOfFunction<&SliceTestPredict>();
    context.forward_handler = predict;
    context.backward_handler = predict;
    context.bidir_handler = predict;
    context.intra_blocks_handler = rex::GuestAddressOfFunction<&SliceTestIntraBlocks>();
    context.intra_output_handler = rex::GuestAddressOfFunction<&SliceTestOutput>();
    context.skip_handler = rex::GuestAddressOfFunction<&SliceTestSkip>();
  }
  void TearDown() override {
    MediaVdecFinish();
    VdecInputTest::TearDown();
  }

  VideoDecoder& Context() { return *rex::GuestPtr<VideoDecoder>(decoder_); }
  // The slice data `bits`, then zeros and a sequence end code, as the decoder's input.
  void FeedSlice(const std::string& bits) {
    const std::vector<uint8_t> bytes = qvr1::testing::VdecBitStringBytes(bits + " 0000 0000 0000 0000 0000 0000");
    Feed(std::string(bytes.begin(), bytes.end()) + std::string("\0\0\1\xB7", 4));
  }

  qvr1::testing::GuestBuffer area_{MediaVdecWorkAreaBytes(kMediaVdecSlotsPerDecoder)};
  uint32_t decoder_ = 0;
};

TEST_F(VdecSliceTest, BSlicesStepThroughSkippedMacroblocksPastStuffingAndEscapes) {
  // Forward-only macroblocks, not coded, with zero vector differences: at address 0; after a stuffing code,
  // increment 5 (1 to 4 skipped); after an escape, increment 33 + 1 (6 to 38 skipped).
  FeedSlice("1 0010 1 1  0000 0001 111 0010 0010 1 1  0000 0001 000 1 0010 1 1");
  Context().skip_handler = rex::GuestAddressOfFunction<&MediaVdecSkipB>();
  MediaVdecSliceDecodeB(decoder_, input_);
  std::vector<SliceTestCall> expected;
  for (int32_t address = 0; address <= kSliceTestLast; ++address) {
    expected.push_back({address, address % 4, address / 4, 0});
  }
  EXPECT_EQ(g_slice_predictions, expected);
  // The slice is consumed up to the next start code.
  EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), 4);
}

TEST_F(VdecSliceTest, PSlicesHandTheSkipHandlerTheIncrement) {
  FeedSlice("1 001 1 1  0000 0001 111 0010 001 1 1  0000 0001 000 1 001 1 1");
  MediaVdecSliceDecodeP(decoder_, input_);
  const std::vector<SliceTestCall> expected = {{0, 0, 0, 0}, {5, 1, 1, 0}, {39, 3, 9, 0}};
  EXPECT_EQ(g_slice_predictions, expected);
  EXPECT_EQ(g_slice_skips, (std::vector<uint32_t>{5, 34}));
}

// A motion code that is no code ends the slice before the macroblock is predicted; the context's bits are left
// where the vector's last valid component ended. The data: increment 1, forward only and not coded, horizontal
// difference 0, then ten zeros where the vertical one's code would be.
TEST_F(VdecSliceTest, AnInvalidMotionCodeEndsTheSliceAfterTheLastValidComponent) {
  FeedSlice("1 001 1 0000 0000 00 1");
  MediaVdecSliceDecodeP(decoder_, input_);
  EXPECT_TRUE(g_slice_predictions.empty());
  const MediaVdecBitState& bits = Context().bits;
  EXPECT_EQ(bits.bit_pos, 5u);
  EXPECT_EQ(bits.bit_window >> 27, 0u);  // the zeros come next
  EXPECT_EQ(Context().mb_address, 0);
}

TEST_F(VdecSliceTest, ISlicesPassSkippedAddressesByWithoutAHandler) {
  // Intra macroblocks at 0 and, increment 2, at 2.
  FeedSlice("1 1  011 1");
  MediaVdecSliceDecodeI(decoder_, input_);
  const std::vector<SliceTestCall> expected = {{0, 0, 0, 0}, {2, 2, 0, 0}};
  EXPECT_EQ(g_slice_intra_blocks, expected);
  EXPECT_TRUE(g_slice_skips.empty());
  EXPECT_TRUE(g_slice_predictions.empty());
}

// The slice header: the start code's last byte is the vertical position, then 5 bits of quantiser scale and
// extra information bytes each after a 1 bit, up to a 0 bit; the slice data starts in the next byte.
TEST_F(VdecSliceTest, TheSliceHeaderLeavesTheSliceDataItsRowAddressAndFirstBit) {
  constexpr int32_t kWidth = 22;
  struct Case {
    const char* name;
    const char* bits;
    std::vector<SliceTestStart> starts;
    int32_t readable_after;  // when the slice data was not reached
  };
  const Case cases[] = {
      {"38 bits: offset 6, four bytes consumed",
       "0000 0000 0000 0000 0000 0001 0000 0001  01000 0  10 1010 1010",
       {{0, -1, 8, 6, 2}},
       0},
      {"65 bits with three extra bytes: offset 1, eight bytes consumed",
       "0000 0000 0000 0000 0000 0001 0000 0011  01000  1 1111 1111  1 0000 0000  1 1010 1010  0  111 1111",
       {{2, 2 * kWidth - 1, 8, 1, 1}},
       0},
      {"extra information up to the end of the readable data: given up, its start code consumed",
       "0000 0000 0000 0000 0000 0001 0000 0001  01000  1 1010 1010  00",
       {},
       2},
      {"fewer than five bytes", "0000 0000 0000 0000 0000 0001 0000 0001", {}, 0},
  };
  Context().picture_info.mb_columns = kWidth;
  Context().last_macroblock = 15 * kWidth - 1;
  Context().picture_handler = rex::GuestAddressOfFunction<&SliceTestRecordStart>();
  qvr1::testing::GuestBuffer result(sizeof(MediaVdecSliceResult));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<uint8_t> bytes = qvr1::testing::VdecBitStringBytes(test.bits);
    Feed(std::string(bytes.begin(), bytes.end()));
    g_slice_starts.clear();
    MediaVdecDecodeSlice(decoder_, input_, result);
    EXPECT_EQ(g_slice_starts, test.starts);
    if (test.starts.empty()) {
      EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), test.readable_after);
    }
    const auto& words = *rex::GuestPtr<MediaVdecSliceResult>(result);
    EXPECT_EQ(words.complete, 0u);
    EXPECT_EQ(words.reserved[0], -1);
  }
}

}  // namespace
