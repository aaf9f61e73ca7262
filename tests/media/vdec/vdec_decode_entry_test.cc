// The decode entry: the walk over an ffmpeg clip picture by picture, refused
// and ended streams, a memory block, the parameter slots and the queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_headers.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/vdec/vdec_input_fixture.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::CommandOutput;
using qvr1::testing::GuestBuffer;

// A library of two decoders; the first in use.
class VdecDecodeEntryTest : public qvr1::testing::VdecInputTest {
 protected:
  void SetUp() override {
    VdecInputTest::SetUp();
    // The library must be set up before a decoder can be created in it. Both the area's size and
    // this call use the same slot count. Only one decoder is created, so the other stays free for
    // the bad-handle checks.
    ASSERT_EQ(MediaVdecInit(2 * kMediaVdecSlotsPerDecoder, area_), 0u);
    decoder_ = MediaVdecCreate();
  }
  void TearDown() override {
    // The library is finished while area_ still exists, since gtest runs TearDown before the
    // fixture's members are destroyed.
    MediaVdecFinish();
    VdecInputTest::TearDown();
  }

  VideoDecoder& context() { return *rex::GuestPtr<VideoDecoder>(decoder_); }

  GuestBuffer area_{MediaVdecWorkAreaBytes(2 * kMediaVdecSlotsPerDecoder)};
  uint32_t decoder_ = 0;
};

// A sequence header of 352 × 240 without matrices, a GOP header and an I-picture header.
const std::string kDecodeHeaders = std::string("\0\0\1\xB3\x16\0\xF0\x13\xFF\xFF\xE0\x18", 12) +
                                   std::string("\0\0\1\xB8\0\x08\0\x40", 8) + std::string("\0\0\1\0\0\x0F\xFF\xF8", 8);

TEST_F(VdecDecodeEntryTest, WalksAnFfmpegClipPictureByPicture) {
  qvr1::testing::TempFolder folder;
  // 0.6 seconds at 25 pictures a second is 15 pictures. Groups of 6 make the headers recur in
  // mid-stream, and B-pictures are among them.
  const std::string file = qvr1::testing::WriteFfmpegClip(folder, "testsrc=size=720x576:rate=25", "-t 0.6 -g 6 -bf 2");
  const std::string frames =
      CommandOutput("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 '" + file + "'");
  Feed(folder.Read("clip.m1v"));
  int pictures = 0;
  int32_t result = 0;
  rex::GuestLocal<MediaChunk> run;
  // A result of 0 means the headers of one picture are done and the input stands at its first
  // slice, which the assertion checks.
  while ((result = MediaVdecDecode(decoder_, input_)) == 0) {
    ASSERT_NE(MediaVdecPeekStartCodeClass(input_, run.address()) & kMediaVideoClassSlice, 0u);
    ++pictures;
    // Pass over the picture's slices, as picture decoding will.
    while ((MediaVdecPeekStartCodeClass(input_, run.address()) & kMediaVideoClassSlice) != 0) {
      // The search stops at a start code without taking it. These four bytes must be taken first,
      // or the next search would find the same slice again and the loop would not end.
      MediaSbufTransfer(input_, kMediaLaneData, 4);
      MediaVdecNextStartCode(input_);
    }
  }
  EXPECT_EQ(std::to_string(pictures), frames.substr(0, frames.find_first_of("\n,")));
  // ffmpeg writes no end code: the input runs out, which is reported.
  EXPECT_EQ(result, kMediaVdecEndOfStream);
  EXPECT_EQ(context().error_record.last_code, static_cast<uint32_t>(kMediaVdecEndOfStream));
  GuestBuffer info(128);
  ASSERT_EQ(MediaVdecGetPictureInfo(decoder_, info), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(info), 720u);
  EXPECT_EQ(rex::Load<uint32_t>(info + 4), 576u);
}

TEST_F(VdecDecodeEntryTest, RefusedExhaustedAndResumedInput) {
  // The refusal leaves all 18 bytes in the input: 12 of the sequence header and 6 of the
  // extension.
  Feed(std::string("\0\0\1\xB3\x16\0\xF0\x13\xFF\xFF\xE0\x18\0\0\1\xB5\x14\x8A", 18));  // MPEG-2
  EXPECT_EQ(MediaVdecDecode(decoder_, input_), kMediaVdecRefused);
  EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), 18);
  // The kind is put back to 0 so that the MPEG-1 headers fed next are judged afresh.
  context().stream_kind = 0;

  struct Case {
    int32_t need_data;
    int32_t expected;
  };
  // The headers have no slice behind them, so the input runs out. The need-data parameter picks
  // which code is returned, and the same code is kept as the last error.
  for (const auto& test : {Case{0, kMediaVdecEndOfStream}, Case{1, kMediaVdecNeedData}}) {
    context().params[kMediaVdecParamNeedData] = test.need_data;
    Feed(kDecodeHeaders);
    EXPECT_EQ(MediaVdecDecode(decoder_, input_), test.expected);
    EXPECT_EQ(context().error_record.last_code, static_cast<uint32_t>(test.expected));
  }
  // A header cut by the end of the input waits for the rest.
  context().params[kMediaVdecParamNeedData] = 0;
  // The headers take 12 + 8 + 8 = 28 bytes. Cut at 25, the first two are whole and are consumed,
  // which leaves 5 bytes of the picture header.
  Feed(kDecodeHeaders.substr(0, 25));
  EXPECT_EQ(MediaVdecDecode(decoder_, input_), kMediaVdecEndOfStream);
  EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), 5);  // the picture header's first bytes
  EXPECT_EQ(context().picture_info.horizontal_size, 352u);

  // A memory block whose first slice starts at 300.
  std::string block = kDecodeHeaders + std::string(300 - kDecodeHeaders.size(), '\0') + std::string("\0\0\1\1", 4);
  // Zeros fill the block from byte 28 to the slice code at 300. The answer must be 300, the two
  // zeros directly before the 1, and not the start of the zero run.
  block.resize(1000, '\0');
  GuestBuffer bytes(1000);
  std::memcpy(rex::GuestPtr<uint8_t>(bytes), block.data(), block.size());
  GuestBuffer pair(12);
  // The first two words are the block's address and length; the third receives the offset of the
  // first slice.
  rex::Store<uint32_t>(pair, bytes.address());
  rex::Store<uint32_t>(pair + 4, 1000);
  EXPECT_EQ(MediaVdecDecodeBuffer(decoder_, pair, pair + 8), 0);
  EXPECT_EQ(rex::Load<uint32_t>(pair + 8), 300u);

  Feed(std::string("\0\0\1\xB7", 4));
  // The 5 is a mark: an end code in the stream gives the same result as exhausted input but leaves
  // the last error alone, and its 4 bytes stay in the input.
  context().error_record.last_code = 5;
  EXPECT_EQ(MediaVdecDecode(decoder_, input_), kMediaVdecEndOfStream);
  EXPECT_EQ(context().error_record.last_code, 5u);
  EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), 4);
}

TEST_F(VdecDecodeEntryTest, ParameterSlotsAndQueries) {
  const uint32_t second = MediaVdecDecoderAt(1);  // free
  // With handle 0 the value goes to the defaults and to the decoder in use, while the free one
  // keeps its 0.
  EXPECT_EQ(MediaVdecSetParam(0, kMediaVdecParamMode, 2), 0u);
  EXPECT_EQ(context().params[kMediaVdecParamMode], 2);
  EXPECT_EQ((*gVdecDefaults)[kMediaVdecParamMode], 2);
  EXPECT_EQ(rex::GuestPtr<VideoDecoder>(second)->params[kMediaVdecParamMode], 0);
  EXPECT_EQ(MediaVdecSetParam(second, 1, 1), kMediaVdecBadHandleSetParam);
  EXPECT_EQ(MediaVdecSetParam(decoder_, kMediaVdecParamHalfSample, 7), 0u);
  // This slot holds a flag, so 7 is stored as 1.
  EXPECT_EQ(context().params[kMediaVdecParamHalfSample], 1);
  EXPECT_EQ(MediaVdecSetParam(decoder_, 16, 1), kMediaVdecBadParamSlot);
  EXPECT_EQ(MediaVdecSetParam(decoder_, -1, 1), kMediaVdecBadParamSlot);
  EXPECT_EQ(MediaVdecSetUserDataSink(decoder_, 4, 1, 2, 3), kMediaVdecBadSinkKind);
  EXPECT_EQ(MediaVdecSetUserDataSink(decoder_, 3, 1, 2, 3), 0u);
  EXPECT_EQ(context().user_data_sinks[3].user, 3u);

  struct Case {
    uint32_t size, delay, rate;
    int32_t occupancy;
  };
  GuestBuffer out(12);
  // Occupancy in bytes is delay / 90000 seconds times rate × 400 bits, over 8, or delay × rate /
  // 1800: 9000 × 2900 / 1800 = 14500. A rate of 0x3FFFF marks a variable rate and gives -1. In the
  // last case the product, 17,179,475,970, does not fit in 32 bits, and the quotient is rounded
  // down.
  const Case cases[] = {{20, 9000, 2900, 14500}, {20, 9000, 0x3FFFF, -1}, {1, 65535, 0x3FFFE, 9544153}};
  for (const auto& test : cases) {
    context().vbv_buffer_size = test.size;
    context().vbv_delay = test.delay;
    context().bit_rate = test.rate;
    ASSERT_EQ(MediaVdecGetStreamParams(decoder_, out, out + 4, out + 8), 0u);
    EXPECT_EQ(rex::Load<uint32_t>(out), test.size * 2048);
    EXPECT_EQ(rex::Load<uint32_t>(out + 4), test.delay);
    EXPECT_EQ(rex::Load<int32_t>(out + 8), test.occupancy) << test.rate;
  }
  // The second decoder was never created, so each call must return its own bad-handle code.
  EXPECT_EQ(MediaVdecGetStreamParams(second, out, out + 4, out + 8), kMediaVdecBadHandleStreamParams);
  EXPECT_EQ(MediaVdecGetBitRate(second, out), kMediaVdecBadHandleBitRate);
  EXPECT_EQ(MediaVdecGetGopFlags(second, out, out + 4), kMediaVdecBadHandleGopFlags);
  EXPECT_EQ(MediaVdecDecode(second, 0), static_cast<int32_t>(kMediaVdecBadHandleDecode));
}

}  // namespace
