// The video decoder's header layer: sequence headers of ffmpeg clips against
// ffprobe, the matrices they carry, GOP headers, extensions, user data with its
// sinks and tags, the stream kind, and headers the input does not yet hold whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_headers.h"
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

// Bits written most significant first, as a header carries them.
class HeaderBitWriter {
 public:
  // Appends the low count bits of value, highest first, and returns the writer so that calls can
  // be chained. A zero byte is added whenever the bit count reaches a multiple of 8, so an
  // unfinished last byte is padded with zeros. Put(0, 1).Put(10, 5) writes 0 01010 and leaves the
  // byte 0x28.
  HeaderBitWriter& Put(uint32_t value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      if (used_ % 8 == 0) bytes_.push_back('\0');
      if ((value >> bit) & 1) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (used_ % 8)));
      ++used_;
    }
    return *this;
  }
  std::string bytes() const { return bytes_; }

 private:
  std::string bytes_;
  // Counts bits, not bytes; its remainder by 8 is the next free place in the last byte, from the
  // top.
  int used_ = 0;
};

class VdecHeaderTest : public qvr1::testing::VdecInputTest {
 protected:
  void SetUp() override {
    VdecInputTest::SetUp();
    // This fixture does not run MediaVdecInit, so it builds the scan tables itself. The decoder is
    // a plain buffer whose fields the tests fill in.
    MediaVdecInitScanTables(area_);
    decoder_ = context_.address();
  }

  // Makes the bytes the decoder's input.
  // Handles every header up to the first picture (or the end of the input).
  void WalkToPicture() {
    // The search leaves the start code in the input, so each branch has to consume what it found
    // or the loop would stay there. The class is tested as a bit mask. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    for (;;) {
      const uint32_t code_class = MediaVdecNextStartCode(input_);
      if (code_class == 0 || (code_class & kMediaVideoClassPicture) != 0) return;
      if ((code_class & kMediaVideoClassSequence) != 0) {
        ASSERT_EQ(MediaVdecParseSequenceHeader(decoder_, input_), 0);
      } else if ((code_class & kMediaVideoClassGop) != 0) {
        ASSERT_EQ(MediaVdecParseGopHeader(decoder_, input_), 0);
      } else if ((code_class & kMediaVideoClassExtension) != 0) {
        MediaVdecSkipExtension(decoder_, input_);
      } else if ((code_class & kMediaVideoClassUserData) != 0) {
        MediaVdecHandleUserData(decoder_, input_);
      } else {
        MediaSbufTransfer(input_, kMediaLaneData, 4);
      }
    }
  }
  VideoDecoder& context() { return *rex::GuestPtr<VideoDecoder>(decoder_); }
  // Only peeks at the input, so a test can ask for the kind first and still walk the whole stream
  // afterwards.
  uint32_t StreamKindOfInput() {
    rex::GuestLocal<MediaChunk> chunk;
    MediaVdecPeekStartCodeClass(input_, chunk.address());
    return MediaVdecDetectStreamKind(decoder_, chunk.address());
  }

  // The clip table's offset plus its size gives the length of the area.
  GuestBuffer area_{kMediaVdecSharedClipTable + kMediaVdecClipTableBytes};
  GuestBuffer context_{kMediaVdecContextBytes};
  uint32_t decoder_ = 0;
  qvr1::testing::TempFolder folder_;
};

TEST_F(VdecHeaderTest, SequenceHeadersOfFfmpegClipsMatchFfprobe) {
  // A matrix that tells every place apart: 8 at the DC, then 16 + place % 40.
  std::string matrix;
  // Builds the comma-separated list that ffmpeg's matrix options take; past the DC the values run
  // from 16 to 55.
  for (int place = 0; place < 64; ++place)
    matrix += (place == 0 ? "" : ",") + std::to_string(place == 0 ? 8 : 16 + place % 40);
  struct Case {
    const char* size;
    const char* rate;
    bool custom;
    uint32_t rate_code, columns, rows;
    int32_t last_macroblock;
  };
  // The expected counts follow from 16 × 16 macroblocks: 352 / 16 = 22 columns and 240 / 16 = 15
  // rows, so the last macroblock is 22 × 15 - 1 = 329. For 720 × 576 it is 45 × 36 - 1 = 1619.
  const Case cases[] = {{"352x240", "30000/1001", false, 4, 22, 15, 329}, {"720x576", "25", true, 3, 45, 36, 1619}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.size);
    // Clears what the previous clip left, as the sequence and GOP counts below are expected to be
    // 1 for each clip.
    std::memset(rex::GuestPtr<uint8_t>(decoder_), 0, kMediaVdecContextBytes);
    const std::string file = (folder_.path() / "clip.m1v").string();
    const std::string matrices = test.custom ? " -intra_matrix " + matrix + " -inter_matrix " + matrix : "";
    CommandOutput(std::string("ffmpeg -v error -y -f lavfi -i testsrc=size=") + test.size + ":rate=" + test.rate +
                  " -t 0.2 -c:v mpeg1video -b:v 2M" + matrices + " -f mpeg1video '" + file + "'");
    std::istringstream probed(
        CommandOutput("ffprobe -v error -show_entries stream=width,height,bit_rate -of csv=p=0 '" + file + "'"));
    uint32_t width = 0, height = 0;
    uint64_t bit_rate = 0;
    char comma = 0;
    probed >> width >> comma >> height >> comma >> bit_rate;

    Feed(folder_.Read("clip.m1v"));
    EXPECT_EQ(StreamKindOfInput(), kMediaVdecStreamMpeg1);
    WalkToPicture();
    const MediaVdecPictureInfo& info = context().picture_info;
    EXPECT_EQ(info.horizontal_size, width);
    EXPECT_EQ(info.vertical_size, height);
    // The header gives the rate in units of 400 bits a second, so a field of 5000 would mean
    // 2,000,000.
    EXPECT_EQ(uint64_t{info.bit_rate} * 400, bit_rate);
    EXPECT_EQ(info.frame_rate_code, test.rate_code);
    EXPECT_EQ(info.mb_columns, test.columns);
    EXPECT_EQ(info.mb_rows, test.rows);
    EXPECT_EQ(context().last_macroblock, test.last_macroblock);
    EXPECT_EQ(info.sequence_count, 1u);
    EXPECT_EQ(info.gop_count, 1u);
    EXPECT_EQ(context().last_header_kind, kMediaVdecHeaderGop);
    // The stream carries a matrix in zigzag order, while this compares by place, so the parser
    // must have put each value back. Values are held divided by 16: the DC's 8 becomes 0.5, and
    // the flat default of 16 for non-intra blocks becomes 1.0.
    for (uint32_t place = 0; place < 64; ++place) {
      const float intra =
          test.custom ? (place == 0 ? 8 : 16 + place % 40) / 16.0f : float{(*gMediaVdecDefaultIntra)[place]};
      const float non_intra = test.custom ? (place == 0 ? 8 : 16 + place % 40) / 16.0f : 1.0f;
      EXPECT_EQ(float{context().intra_matrix[place]}, intra) << place;
      EXPECT_EQ(float{context().non_intra_matrix[place]}, non_intra) << place;
    }
  }
}

TEST_F(VdecHeaderTest, AnMpeg2StreamIsTold) {
  const std::string file = (folder_.path() / "clip.m2v").string();
  CommandOutput("ffmpeg -v error -y -f lavfi -i testsrc=size=352x240:rate=25 -t 0.1 -c:v mpeg2video -f mpeg2video '" +
                file + "'");
  Feed(folder_.Read("clip.m2v"));
  EXPECT_EQ(StreamKindOfInput(), kMediaVdecStreamMpeg2);
  // MPEG-2 shows itself by the extension after the sequence header. This run stops before that
  // point, so neither kind can be told yet.
  Feed(std::string("\0\0\1\xB3\x16\0\xF0\x13", 8));  // a run that ends inside the sequence header
  context().stream_kind = 0;
  EXPECT_EQ(StreamKindOfInput(), kMediaVdecStreamUndecided);
}

TEST_F(VdecHeaderTest, GopHeaderAndAHeaderNotYetWhole) {
  HeaderBitWriter gop;
  // The fields are the drop flag, hours, minutes, a marker bit, seconds, pictures, closed GOP,
  // broken link and 5 bits of padding. They add up to 64 bits, so the picture start code appended
  // below begins on a byte boundary.
  gop.Put(0x1B8, 32).Put(0, 1).Put(10, 5).Put(20, 6).Put(1, 1).Put(30, 6).Put(5, 6).Put(1, 1).Put(0, 1).Put(0, 5);
  const std::string bytes = gop.bytes() + std::string("\0\0\1\0", 4);
  // The 9 shows that a whole GOP header sets the key back to 0.
  context().picture_info.display_order_key = 9;
  Feed(bytes.substr(0, 6));  // cut: nothing read, nothing consumed
  EXPECT_EQ(MediaVdecParseGopHeader(decoder_, input_), kMediaVdecNeedData);
  EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), 6);
  // The count must not move on a cut header, or the retry with the whole one would count the same
  // GOP twice.
  EXPECT_EQ(context().picture_info.gop_count, 0u);

  Feed(bytes);
  ASSERT_EQ(MediaVdecParseGopHeader(decoder_, input_), 0);
  const MediaVdecPictureInfo& info = context().picture_info;
  const uint32_t read[] = {info.time_code_hours,    info.time_code_minutes, info.time_code_seconds,
                           info.time_code_pictures, context().closed_gop,   context().broken_link,
                           info.display_order_key,  info.gop_count};
  const uint32_t expected[] = {10, 20, 30, 5, 1, 0, 0, 1};
  for (size_t index = 0; index < std::size(read); ++index) EXPECT_EQ(read[index], expected[index]) << index;
  EXPECT_EQ(MediaVdecNextStartCode(input_), kMediaVideoClassPicture);
  EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), 4);  // the header's 8 bytes taken, no more
}

TEST_F(VdecHeaderTest, ExtensionsVanishAndUserDataReachesItsBuffer) {
  std::string user_data("\0\0\1\xB2", 4);
  for (int index = 0; index < 36; ++index) user_data.push_back(static_cast<char>('a' + index % 26));
  const std::string next("\0\0\1\0", 4);
  struct Case {
    uint32_t capacity;
    uint32_t expected;
  };
  // The user data is 40 bytes, 4 of start code and 36 of text, and the start code is copied too. A
  // buffer of 16 takes the first 16 bytes only, yet the whole unit is consumed, since the next
  // code found is the picture's.
  for (const auto& test : {Case{16, 16}, Case{100, 40}}) {
    GuestBuffer buffer(test.capacity);
    context().last_header_kind = kMediaVdecHeaderPicture;
    context().user_data_buffer = buffer.address();
    context().user_data_capacity = test.capacity;
    Feed(std::string("\0\0\1\xB5\x14\x8A\0\1", 8) + user_data + next);
    EXPECT_EQ(MediaVdecNextStartCode(input_), kMediaVideoClassExtension);
    MediaVdecSkipExtension(decoder_, input_);
    EXPECT_EQ(MediaVdecNextStartCode(input_), kMediaVideoClassUserData);
    MediaVdecHandleUserData(decoder_, input_);
    EXPECT_EQ(context().user_data_length, test.expected);
    EXPECT_EQ(std::memcmp(rex::GuestPtr<uint8_t>(buffer), user_data.data(), test.expected), 0);
    EXPECT_EQ(MediaVdecNextStartCode(input_), kMediaVideoClassPicture);
  }
  // Extensions and user data do not count as headers here: the kind set before them is still in
  // place.
  EXPECT_EQ(context().last_header_kind, kMediaVdecHeaderPicture);
}

TEST_F(VdecHeaderTest, TaggedUserDataOfASequenceSetsDcSizesAndSettings) {
  struct Case {
    const char* what;
    std::string body;
    uint32_t dc_select;
    int32_t first_setting;
  };
  const std::string pad(9, '.');
  // Each body is a tag, nine filler bytes and then the numbers. In the settings the three numbers
  // start eight characters apart. The last body ends three bytes after its tag, before any number
  // could start, so nothing may be set.
  const Case cases[] = {
      {"full-range DC", std::string(kMediaVdecTagDc) + pad + "1", 3, 0},
      {"short DC", std::string(kMediaVdecTagDc) + pad + " 0", 0, 0},
      {"settings", std::string(kMediaVdecTagTriple) + pad + "-12     7       3", 0, -12},
      {"number cut by the end", std::string(kMediaVdecTagDc) + "123", 0, 0},
  };
  for (const auto& test : cases) {
    // The tags are tried as user data that follows a sequence header, so the kind is set again for
    // each case.
    context().last_header_kind = kMediaVdecHeaderSequence;
    context().dc_table_select = 0;
    // Only the first number is cleared between cases. The other two are left so that the checks
    // after the loop can show that the later, cut tag did not touch them.
    context().tag_numbers[0] = 0;
    const std::string bytes = std::string("\0\0\1\xB2", 4) + test.body + std::string("\0\0\1\xB8", 4);
    Feed(bytes);
    MediaVdecHandleUserData(decoder_, input_);
    EXPECT_EQ(context().dc_table_select, test.dc_select) << test.what;
    EXPECT_EQ(context().tag_numbers[0], test.first_setting) << test.what;
  }
  EXPECT_EQ(context().tag_numbers[1], 7);  // from the settings, which no later tag changed
  EXPECT_EQ(context().tag_numbers[2], 3);
}

}  // namespace
