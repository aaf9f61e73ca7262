// Static-picture detection: slices written bit by bit for the syntax's edges,
// and a still ffmpeg clip whose P- and B-pictures are static until motion starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "media/vdec/static_picture.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::CommandOutput;
using qvr1::testing::GuestBuffer;

// Bytes written from bit strings ("0010 11"), then padded with zero bits to a whole byte.
class StaticBits {
 public:
  // Appends bits from the most significant down and skips spaces; "0010 11" on an empty object
  // leaves the single byte 0x2C and used_ at 6.
  StaticBits& Bits(const std::string& text) {
    for (const char bit : text) {
      if (bit == ' ') continue;
      // A new zero byte is opened only when a bit needs it, so empty text adds nothing and the
      // unused tail of the last byte is already zero padding.
      if (used_ % 8 == 0) bytes_.push_back(0);
      if (bit == '1') bytes_.back() |= static_cast<uint8_t>(0x80 >> (used_ % 8));
      ++used_;
    }
    return *this;
  }
  StaticBits& Bytes(std::initializer_list<uint8_t> values) {
    // Start codes begin on a byte boundary, so a partly filled byte counts as full first: 6 used
    // bits become 8. That byte is already in bytes_, so the new values go straight after it.
    used_ = (used_ + 7) / 8 * 8;
    bytes_.insert(bytes_.end(), values);
    used_ += 8 * values.size();
    return *this;
  }
  const std::vector<uint8_t>& data() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  // Counts bits, not bytes; bytes_ always holds this number rounded up to whole bytes.
  size_t used_ = 0;
};

// A first slice: start code byte, then quantiser, extra bit, increment 1, the first pattern, `jump`, the last pattern.
StaticBits StaticSliceBits(uint8_t code, const std::string& first, const std::string& jump, const std::string& last) {
  StaticBits bits;
  bits.Bytes({0x00, 0x00, 0x01, code}).Bits("00001 0 1").Bits(first).Bits(jump).Bits(last);
  return bits;
}

class VdecStaticPictureTest : public qvr1::testing::MediaTest {
 protected:
  uint32_t Test(bool b_picture, const std::vector<uint8_t>& bytes, int32_t macroblocks, int32_t size = -1) {
    GuestBuffer data(static_cast<uint32_t>(bytes.size()) + 8);
    std::memcpy(rex::GuestPtr<uint8_t>(data), bytes.data(), bytes.size());
    // A negative size means all the bytes. A smaller one leaves the rest in memory, so that case
    // shows whether the size itself stops the reading.
    const int32_t given = size < 0 ? static_cast<int32_t>(bytes.size()) : size;
    return b_picture ? MediaStaticBPicture(data, given, macroblocks) : MediaStaticPPicture(data, given, macroblocks);
  }
};

TEST_F(VdecStaticPictureTest, SlicesAtTheSyntaxEdges) {
  const std::string eleven_escapes = [] {
    std::string text;
    for (int escape = 0; escape < 11; ++escape) text += "0000 0001 000 ";
    return text;
  }();
  // Each escape adds 33 and the last code 32, so the jump is 11 * 33 + 32 = 395, from macroblock 0
  // to 395, the last of 396. With 395 macroblocks the last is 394 and the same jump misses it.
  const std::string to_32 = eleven_escapes + "0000 0011 001";
  // The two GOP headers differ only in bit 0x40 of the last byte, the closed GOP flag.
  const auto closed_gop = std::initializer_list<uint8_t>{0x00, 0x00, 0x01, 0xB8, 0x00, 0x08, 0x00, 0x40};
  const auto open_gop = std::initializer_list<uint8_t>{0x00, 0x00, 0x01, 0xB8, 0x00, 0x08, 0x00, 0x00};
  // The picture type is bits 3 to 5 of the sixth byte: 0x18 gives 3, a B-picture, and 0x10 below
  // gives 2, a P-picture.
  const auto b_picture = std::initializer_list<uint8_t>{0x00, 0x00, 0x01, 0x00, 0x00, 0x18, 0xFF, 0xF8};
  const auto p_picture = std::initializer_list<uint8_t>{0x00, 0x00, 0x01, 0x00, 0x00, 0x10, 0xFF, 0xF8};
  struct Case {
    const char* name;
    bool b_picture;
    StaticBits bits;
    int32_t macroblocks;
    int32_t size;
    uint32_t expected;
  };
  // A P-picture's answer also depends on what follows its slice: a B-picture and then a closed
  // GOP, or a sequence end, gives 1; another P-picture, an open GOP or the end of the data gives
  // 0. Size 20 cuts the 23-byte B slice inside its last escape.
  const Case cases[] = {
      {"B, 396 macroblocks, forward then backward", true, StaticSliceBits(0x01, "0010 11", to_32, "010 11"), 396, -1,
       1},
      {"B, a coded first macroblock", true, StaticSliceBits(0x01, "0011 1 1", to_32, "010 11"), 396, -1, 0},
      {"B, the second slice", true, StaticSliceBits(0x02, "0010 11", to_32, "010 11"), 396, -1, 0},
      {"B, a single macroblock", true, StaticSliceBits(0x01, "0010 11", "", "010 11"), 1, -1, 0},
      {"B, cut by the size", true, StaticSliceBits(0x01, "0010 11", to_32, "010 11"), 396, 20, 0},
      {"B, a jump that misses the last", true, StaticSliceBits(0x01, "0010 11", to_32, "010 11"), 395, -1, 0},
      {"P, then B and a closed GOP", false,
       StaticSliceBits(0x01, "001 11", "1", "001 11").Bytes(b_picture).Bytes(closed_gop), 2, -1, 1},
      {"P, then a sequence end", false, StaticSliceBits(0x01, "001 11", "1", "001 11").Bytes({0, 0, 1, 0xB7}), 2, -1,
       1},
      {"P, then a P", false, StaticSliceBits(0x01, "001 11", "1", "001 11").Bytes(p_picture).Bytes(closed_gop), 2, -1,
       0},
      {"P, then an open GOP", false, StaticSliceBits(0x01, "001 11", "1", "001 11").Bytes(open_gop), 2, -1, 0},
      {"P, nothing after it", false, StaticSliceBits(0x01, "001 11", "1", "001 11"), 2, -1, 0},
      {"P, with B patterns", false, StaticSliceBits(0x01, "0010 11", "1", "0010 11").Bytes(closed_gop), 2, -1, 0},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Test(test.b_picture, test.bits.data(), test.macroblocks, test.size), test.expected) << test.name;
  }
}

TEST_F(VdecStaticPictureTest, AStillClipIsStaticUntilMotionStarts) {
  qvr1::testing::TempFolder folder;
  const std::string file = (folder.path() / "still.m1v").string();
  // Tied to the command below: 0.96 s of plain grey at 25 pictures a second is 24 pictures,
  // followed by 12 moving ones.
  constexpr int kStillPictures = 24;
  // The huge scene change threshold keeps the encoder from inserting an I-picture where motion
  // starts, so the groups of four stay regular. Closed groups keep each group's B-pictures within
  // it.
  CommandOutput(
      "ffmpeg -v error -y -f lavfi -i color=gray:s=128x16:r=25:d=0.96 -f lavfi -i testsrc=s=128x16:r=25:d=0.48 "
      "-filter_complex '[0][1]concat=n=2:v=1:a=0' -c:v mpeg1video -g 4 -bf 2 -flags +cgop -sc_threshold 1000000000 "
      "-mbd rd -f mpeg1video '" +
      file + "'");
  std::ifstream stream(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100u);
  GuestBuffer data(static_cast<uint32_t>(bytes.size()) + 8);
  std::memcpy(rex::GuestPtr<uint8_t>(data), bytes.data(), bytes.size());
  const auto at = [&](size_t index) { return static_cast<uint8_t>(bytes[index]); };

  // The pictures in display order: their type and, for P and B, the detection's answer.
  std::vector<char> types(64, '?');
  // -1 marks pictures the detection was not asked about, which are the I-pictures.
  std::vector<int> verdicts(64, -1);
  // Temporal references restart at 0 in each group, so a group needs its first picture's display
  // number. The count of pictures coded so far gives it, because closed groups are complete before
  // the next begins.
  int gop_start = -1;
  int pictures_before = 0;
  for (size_t index = 0; index + 6 < bytes.size(); ++index) {
    if (at(index) != 0 || at(index + 1) != 0 || at(index + 2) != 1) continue;
    if (at(index + 3) == 0xB8) {
      gop_start = pictures_before;
    } else if (at(index + 3) == 0x00) {
      // The temporal reference is ten bits, eight from one byte and two from the next. Bytes 0x00
      // 0xD0 give reference 3 and type 2, so in a group starting at 4 this is picture 7, a
      // P-picture.
      const int display = gop_start + ((at(index + 4) << 2) | (at(index + 5) >> 6));
      const int type = (at(index + 5) >> 3) & 7;
      ASSERT_LT(display, 64);
      types[display] = "?IPB"[type];
      ++pictures_before;
      // The explicit length is needed because the literal starts with zero bytes, which would
      // otherwise end the string at once.
      const size_t slice = bytes.find(std::string("\0\0\1\1", 4), index);
      ASSERT_NE(slice, std::string::npos);
      // The range runs to the end of the stream, not of the slice, since the P-picture test also
      // looks at what comes next.
      const auto size = static_cast<int32_t>(bytes.size() - slice);
      constexpr int32_t kMacroblocks = 8;  // 128 × 16
      if (type == 2) verdicts[display] = static_cast<int>(MediaStaticPPicture(data + slice, size, kMacroblocks));
      if (type == 3) verdicts[display] = static_cast<int>(MediaStaticBPicture(data + slice, size, kMacroblocks));
    }
  }
  types.resize(pictures_before);
  verdicts.resize(pictures_before);
  // The types agree with ffprobe's.
  std::istringstream probe(
      CommandOutput("ffprobe -v error -show_entries frame=pict_type -of default=nw=1:nk=1 '" + file + "'"));
  std::string type;
  int display = 0;
  while (std::getline(probe, type)) {
    if (type.empty()) continue;
    ASSERT_LT(display, pictures_before);
    // ffprobe lists frames in display order, so a match also confirms the display numbers worked
    // out above.
    EXPECT_EQ(types[display], type[0]) << display;
    ++display;
  }
  EXPECT_EQ(display, pictures_before);
  // Still P-pictures are static and no picture is once motion starts. ffmpeg codes the second macroblock of
  // its still B-pictures (backward, not skipped), so those are not static by the definition; the written
  // slices above cover the static B-picture.
  int still_p = 0;
  for (int picture = 0; picture < pictures_before; ++picture) {
    // I-pictures carry no verdict and are passed over.
    if (verdicts[picture] < 0) continue;
    if (picture >= kStillPictures) {
      EXPECT_EQ(verdicts[picture], 0) << "picture " << picture << " " << types[picture];
    } else if (types[picture] == 'P') {
      ++still_p;
      EXPECT_EQ(verdicts[picture], 1) << "picture " << picture;
    }
  }
  // Each still group shows as I B B P, so 24 pictures hold 6 P-pictures. Without this count the
  // loop would also pass if it met none.
  EXPECT_EQ(still_p, kStillPictures / 4);
}

}  // namespace
