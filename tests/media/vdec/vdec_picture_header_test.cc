// The picture header: display-order keys (against ffprobe's frame order),
// motion-vector fields, the handler choice and what the header consumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/macroblock.h"
#include "media/vdec/picture_header.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/slice_data.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_headers.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/vdec/vdec_input_fixture.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::GuestBuffer;

// A picture header's bytes: start code, temporal reference, type, vbv_delay,
// the f_codes its type carries, `extra` bytes of extra information.
std::string PictureHeaderBytes(uint32_t type, uint32_t f_code = 1, int extra = 0) {
  std::vector<bool> bits;
  // Appends the low `count` bits of `value`, highest first, the order in which the stream is read.
  const auto put = [&](uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) bits.push_back(((value >> bit) & 1) != 0);
  };
  put(0x100, 32);
  // The temporal reference is 7 in every header, so differing display-order keys cannot have come
  // from it.
  put(7, 10);
  put(type, 3);
  put(0xFFFF, 16);
  // Four bits hold the full-pel flag, 0 for an f_code up to 7, and the three-bit f_code. A B
  // picture repeats them for its backward vectors.
  if (type == 2 || type == 3) put(f_code, 4);
  if (type == 3) put(f_code, 4);
  // 0x1AB in nine bits is a 1, announcing another byte, followed by the byte 0xAB. The single 0
  // after the loop ends the list.
  for (int byte = 0; byte < extra; ++byte) put(0x1AB, 9);
  put(0, 1);
  // Rounds up to whole bytes; the unused low bits of the last one stay zero.
  std::string bytes((bits.size() + 7) / 8, '\0');
  for (size_t index = 0; index < bits.size(); ++index) {
    if (bits[index]) bytes[index / 8] = static_cast<char>(bytes[index / 8] | (0x80 >> (index % 8)));
  }
  // The explicit length is needed because the literal begins with zero bytes, at which a plain C
  // string would end.
  return bytes + std::string("\0\0\1\1", 4);  // a slice follows
}

// Parses headers on a bare context, without starting the library or taking a decoder from its
// pool. The context lasts through a test while the input is replaced, so picture counts carry over
// from one parsed header to the next.
class VdecPictureHeaderTest : public qvr1::testing::VdecInputTest {
 protected:
  void SetUp() override {
    VdecInputTest::SetUp();
    // The header picks its handlers from these tables, so they have to be built before the first
    // parse.
    MediaVdecInitHandlerTables();
    MediaVdecInitScanTables(area_);
    decoder_ = context_.address();
  }
  int32_t ParseAlone(const std::string& bytes) {
    Feed(bytes);
    return MediaVdecParsePictureHeader(decoder_, input_);
  }
  VideoDecoder& context() { return *rex::GuestPtr<VideoDecoder>(decoder_); }

  // Large enough for the shared tables up to the end of the clip table.
  GuestBuffer area_{kMediaVdecSharedClipTable + kMediaVdecClipTableBytes};
  GuestBuffer context_{kMediaVdecContextBytes};
  uint32_t decoder_ = 0;
};

TEST_F(VdecPictureHeaderTest, KeysSortPicturesIntoDisplayOrder) {
  struct Case {
    const char* what;
    std::vector<uint32_t> types;
    std::vector<uint32_t> keys;
  };
  // The upper half of a key counts anchors and the lower half the B pictures since the last one. A
  // B picture is shown before the newest anchor, so it uses the count less one: after two anchors
  // the first B gets 0x10001, between 0x10000 and 0x20000. With no anchor yet, 0 - 1 gives
  // 0xFFFF0001, which is negative when signed and sorts before the first anchor.
  const Case cases[] = {
      {"closed", {1, 2, 3, 3, 2, 3, 3}, {0x10000, 0x20000, 0x10001, 0x10002, 0x30000, 0x20001, 0x20002}},
      {"open", {3, 3, 1}, {0xFFFF0001, 0xFFFF0002, 0x10000}},
  };
  for (const auto& test : cases) {
    // Both counts survive from the previous case and would shift every key.
    context().anchor_count = 0;
    context().b_count = 0;
    for (size_t index = 0; index < test.types.size(); ++index) {
      ASSERT_EQ(ParseAlone(PictureHeaderBytes(test.types[index])), 0);
      EXPECT_EQ(context().picture_info.display_order_key, test.keys[index]) << test.what << " " << index;
    }
  }
}

TEST_F(VdecPictureHeaderTest, PictureTypesOfAnFfmpegClipInDisplayOrderMatchFfprobe) {
  qvr1::testing::TempFolder folder;
  const std::string file = qvr1::testing::WriteFfmpegClip(folder, "testsrc=size=352x240:rate=25", "-t 1.2 -g 12 -bf 2");
  std::string probed;
  std::istringstream frames(
      qvr1::testing::CommandOutput("ffprobe -v error -show_entries frame=pict_type -of csv=p=0 '" + file + "'"));
  // ffprobe lists frames in display order, one per line; the first character is the type letter.
  for (std::string line; std::getline(frames, line);) probed += line.substr(0, 1);

  Feed(folder.Read("clip.m1v"));
  std::vector<std::tuple<uint32_t, int32_t, char>> pictures;  // GOP, key, type
  // The search stops at a start code without consuming it, and returns 0 once none is left. Each
  // branch must therefore consume something or the loop would find the same code again.
  for (uint32_t code_class; (code_class = MediaVdecNextStartCode(input_)) != 0;) {
    if ((code_class & kMediaVideoClassSequence) != 0) {
      ASSERT_EQ(MediaVdecParseSequenceHeader(decoder_, input_), 0);
    } else if ((code_class & kMediaVideoClassGop) != 0) {
      ASSERT_EQ(MediaVdecParseGopHeader(decoder_, input_), 0);
    } else if ((code_class & kMediaVideoClassPicture) != 0) {
      ASSERT_EQ(MediaVdecParsePictureHeader(decoder_, input_), 0);
      const MediaVdecPictureInfo& info = context().picture_info;
      // The signed cast puts keys such as 0xFFFF0001 ahead of 0x10000.
      pictures.emplace_back(info.gop_count, static_cast<int32_t>(uint32_t{info.display_order_key}),
                            " IPB"[info.picture_coding_type]);
    } else {
      // Slices and other codes are not parsed here; dropping the four start code bytes lets the
      // search move on.
      MediaSbufTransfer(input_, kMediaLaneData, 4);
    }
  }
  std::sort(pictures.begin(), pictures.end());
  std::string ours;
  for (const auto& picture : pictures) ours += std::get<2>(picture);
  EXPECT_EQ(ours, probed);
  // Without B pictures the decoding order would already be the display order and the sort would
  // prove nothing.
  EXPECT_NE(ours.find('B'), std::string::npos);
}

TEST_F(VdecPictureHeaderTest, VectorFieldsHandlersAndConsumedBytes) {
  struct Case {
    uint32_t f_code, r_size, shift, f;
  };
  // r_size is f_code - 1, shift is 27 - r_size and f is 1 << r_size: f_code 7 gives 6, 21 and 64.
  for (const auto& test : {Case{1, 0, 27, 1}, Case{7, 6, 21, 64}}) {
    ASSERT_EQ(ParseAlone(PictureHeaderBytes(3, test.f_code)), 0);
    for (const MediaVdecMotion* motion : {&context().forward_motion, &context().backward_motion}) {
      EXPECT_EQ(motion->r_size, test.r_size);
      EXPECT_EQ(motion->shift, test.shift);
      EXPECT_EQ(motion->f, test.f);
    }
  }
  // A B picture in the decoding mode takes the B slice decoder and its handlers; any other mode the placeholder.
  const uint32_t missing = rex::GuestAddressOfFunction<&MediaVdecMissingHandler>();
  // The order must match the handlers array below, which is compared index by index. The forward
  // predictor appears twice because the current prediction also starts out as forward.
  const uint32_t decoding[] = {rex::GuestAddressOfFunction<&MediaVdecSliceDecodeB>(),
                               rex::GuestAddressOfFunction<&MediaVdecSkipB>(),
                               rex::GuestAddressOfFunction<&MediaVdecIntraOutput>(),
                               rex::GuestAddressOfFunction<&MediaVdecPredictForward>(),
                               rex::GuestAddressOfFunction<&MediaVdecPredictForward>(),
                               rex::GuestAddressOfFunction<&MediaVdecPredictBackward>(),
                               rex::GuestAddressOfFunction<&MediaVdecPredictBidirectional>()};
  for (const int32_t mode : {3, 2}) {
    context().params[6] = mode;
    ASSERT_EQ(ParseAlone(PictureHeaderBytes(3)), 0);
    const uint32_t handlers[] = {context().picture_handler,
                                 context().skip_handler,
                                 context().intra_output_handler,
                                 context().forward_handler,
                                 context().current_prediction_handler,
                                 context().backward_handler,
                                 context().bidir_handler};
    for (size_t index = 0; index < std::size(handlers); ++index) {
      // The picture handler comes from the type alone.
      const uint32_t expected = mode == 3 || index == 0 ? decoding[index] : missing;
      EXPECT_EQ(handlers[index], expected) << mode << " " << index;
    }
  }
  const uint32_t calls = *gMediaVdecMissingCalls;
  // The last header was parsed in mode 2, so the skip handler is the placeholder, and calling it
  // raises the count by one.
  rex::GuestCall(uint32_t{context().skip_handler});
  EXPECT_EQ(*gMediaVdecMissingCalls, calls + 1);

  struct Consumed {
    int extra;
    int32_t left;
  };
  for (const auto& test : {Consumed{0, 4}, Consumed{3, 4}}) {
    ASSERT_EQ(ParseAlone(PictureHeaderBytes(1, 1, test.extra)), 0);
    // The padding bits of the header's last byte are consumed too, so the input stands exactly at
    // the next start code.
    EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), test.left) << test.extra;  // the slice's start code
  }
  // Checks the builder itself: 62 bits plus three groups of nine make 89, which round up to 12
  // bytes, before the four of the slice.
  EXPECT_EQ(PictureHeaderBytes(1, 1, 3).size(), 12u + 4);
}

TEST_F(VdecPictureHeaderTest, CutAndForbiddenPictures) {
  // The whole is 15 bytes, 11 of header and 4 of slice. Cutting six leaves 72 bits, while the
  // first extra byte ends at bit 74, so the data runs out inside the extra information.
  const std::string whole = PictureHeaderBytes(2, 1, 2);
  context().anchor_count = 4;
  EXPECT_EQ(ParseAlone(whole.substr(0, whole.size() - 6)), kMediaVdecNeedData);
  // Nothing is consumed and no count moves, so the same header can be parsed again from its start
  // once more data is there.
  EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), static_cast<int32_t>(whole.size() - 6));
  EXPECT_EQ(context().anchor_count, 4u);
  EXPECT_EQ(context().last_header_kind, 0u);

  for (const uint32_t type : {0u, 5u, 7u}) {
    EXPECT_EQ(ParseAlone(PictureHeaderBytes(type)), static_cast<int32_t>(kMediaVdecBadPictureType)) << type;
    EXPECT_EQ(context().error_record.last_code, kMediaVdecBadPictureType);
    EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), 4);  // consumed, so the walk goes on
  }
  // The refused types did not count as anchors either, so later keys are not shifted.
  EXPECT_EQ(context().anchor_count, 4u);
}

}  // namespace
