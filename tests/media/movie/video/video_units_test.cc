// The video unit finder over a real stream buffer: the seam searches, the
// finder's complete, incomplete and skip units, the discarding with its junk
// count, and an ffmpeg elementary stream fed through a small ring at a table
// of start offsets against an independent start-code scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_units.h"
#include "media/vdec/start_codes.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/movie/video/video_slot_writer.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::GuestBuffer;
using Bytes = std::vector<uint8_t>;

// The slot that MakeRing opens and the channel in the side record must be the same one, or the
// finder would look at a slot without a ring.
constexpr int32_t kChannel = 1;

// The start codes of a byte string, found by a plain scan: (offset, class).
struct FoundCode {
  int32_t offset;
  // A bit mask, tested with & against unit and boundary masks. Codes of class 0 are not recorded
  // at all.
  int32_t code_class;
};
std::vector<FoundCode> ScanCodes(const Bytes& data) {
  std::vector<FoundCode> codes;
  // Adding to i instead of subtracting from the size keeps data shorter than four bytes from
  // wrapping the unsigned bound.
  for (size_t i = 0; i + 4 <= data.size(); ++i) {
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && kMpegStartCodeClass[data[i + 3]] != 0) {
      codes.push_back({static_cast<int32_t>(i), kMpegStartCodeClass[data[i + 3]]});
    }
  }
  return codes;
}

class VideoUnitsTest : public qvr1::testing::MediaTest {
 protected:
  // The buffer tables must be set up before MakeRing creates a stream buffer. The error state is
  // global and one test fills it on purpose, so it is reset both here and in TearDown.
  void SetUp() override {
    MediaTest::SetUp();
    MediaSbufTableInit();
    MediaMemBufTableInit();
    MediaMovieBufferKindsInit();
    *gMovieErrors = MovieErrorState{};
    movie()->state = 4;
    // The finder is given the movie handle alone and reaches the side record, with its channel and
    // byte counters, through this word.
    movie()->handler_sets[kMovieVideoHandlerSet].owner_word = side_.address();
    side().video_channel = kChannel;
  }
  void TearDown() override {
    // The stream buffer goes first, while the tables it was created from are still up.
    if (sbuf_ != 0) media::BufferRelease(sbuf_);
    MediaMemBufTableFinish();
    MediaSbufTableFinish();
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }
  // A ring of `size` bytes whose read position starts `start` bytes in.
  void MakeRing(int32_t size, int32_t start) {
    // The old stream buffer was created over ring_'s memory, so it is released before that memory
    // is replaced.
    if (sbuf_ != 0) media::BufferRelease(sbuf_);
    // A new ring must not begin with marks set while the former one was in use.
    movie()->stream_slots[kChannel].mark_address = 0;
    movie()->stream_slots[kChannel].mark_word = 0;
    ring_ = std::make_unique<GuestBuffer>(static_cast<uint32_t>(size));
    sbuf_ = MediaSbufCreate(ring(), size, 0);
    ASSERT_NE(sbuf_, 0u);
    MovieStreamSlot& slot = movie()->stream_slots[kChannel];
    slot.open = 1;
    slot.reader = sbuf_;
    slot.area_size = static_cast<uint32_t>(size);
    // Moving both sides by the same count leaves the ring empty but standing at `start`, so data
    // written next runs over the ring's end after size - start bytes.
    MediaMovieSlotMove0(handle_, kChannel, start);
    MediaMovieSlotMove1(handle_, kChannel, start);
    // Read after the moves, so that Find can turn the finder's positions into offsets from the
    // first byte written.
    base_ = MediaSbufGetChunkWord(sbuf_, 1, 0);
  }
  // Returns the count actually written, which is 0 once the data is used up or the ring has no
  // room. `from` and `most` let a test feed the data in pieces.
  int32_t Write(const Bytes& data, size_t from = 0, size_t most = SIZE_MAX) {
    return qvr1::testing::WriteToSlot(handle_, kChannel, view_, data, from, most);
  }
  struct Unit {
    // A length above 4 is a complete unit. A length of 4 means that a later boundary was seen but
    // does not complete the unit, except for a sequence end, which is whole with its four bytes.
    // With skip set, the class is 0 and the length counts bytes to discard.
    int32_t length, code_class, skip, position;
  };
  Unit Find() {
    GuestBuffer out{16};
    EXPECT_EQ(MediaMovieVideoFindUnit(handle_, out, out + 4, out + 8, out + 12), 0u);
    // The base is taken off only when a unit was found. Without one the position comes back as 0
    // and must stay 0.
    return {rex::Load<int32_t>(out), rex::Load<int32_t>(out + 4), rex::Load<int32_t>(out + 8),
            rex::Load<int32_t>(out + 12) - (rex::Load<int32_t>(out + 4) != 0 ? base_ : 0)};
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  MovieVideoSide& side() { return *rex::GuestPtr<MovieVideoSide>(side_); }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer side_{sizeof(MovieVideoSide)};
  // Scratch view shared by Write and the chunk calls, so a view has to be fetched again after a
  // write.
  GuestBuffer view_{sizeof(MovieChunkView)};
  uint32_t ring() const { return ring_->address(); }
  std::unique_ptr<GuestBuffer> ring_;
  uint32_t sbuf_ = 0;
  int32_t base_ = 0;
};

// The lengths expected below are sums of these sizes, 12, 8, 8 and 9 bytes: sequence, group,
// picture and slice give 37. No sample ends in a zero byte, so joining them cannot make a start
// code begin early.
const Bytes kSequence = {0, 0, 1, 0xB3, 0x0A, 0x00, 0x78, 0x14, 0xFF, 0xFF, 0xE0, 0xA0};
const Bytes kGroup = {0, 0, 1, 0xB8, 0x00, 0x08, 0x00, 0x40};
const Bytes kPicture = {0, 0, 1, 0x00, 0x00, 0x0F, 0xFF, 0xF8};
const Bytes kSlice = {0, 0, 1, 0x01, 0x12, 0x34, 0x56, 0x78, 0x9A};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(VideoUnitsTest, SeamSearchesFindCodesSplitAtEveryByte) {
  // A sequence header code with `split` of its bytes before the ring's end, between slice bytes.
  constexpr int32_t kRing = 32;
  for (int32_t split = 0; split <= 4; ++split) {
    SCOPED_TRACE(split);
    // Six filler bytes come first, so the code begins `split` bytes before the ring's end. With
    // split 1 the data starts at 25 and the code at 31: one zero is the ring's last byte, and 0,
    // 1, 0xB3 lie at its front.
    MakeRing(kRing, kRing - 6 - split);
    const Bytes data = Join({{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {0, 0, 1, 0xB3}, {0x55, 0x66}});
    ASSERT_EQ(Write(data, 0), static_cast<int32_t>(data.size()));
    MediaMovieSlotChunks1(handle_, kChannel, view_);
    const MovieChunkView& view = *rex::GuestPtr<MovieChunkView>(view_);
    GuestBuffer code_class{4};
    // With split 0 the code begins exactly at the wrap, so its address is the ring's first byte
    // and not the one past its end.
    const uint32_t wanted = split > 0 ? ring() + static_cast<uint32_t>(kRing - split) : ring();
    EXPECT_EQ(MediaChunkFindFirstStartCode(view_, 0xFF, code_class), wanted);
    EXPECT_EQ(rex::Load<uint32_t>(code_class), kMediaVideoClassSequence);
    // The data holds one code, so the backward search has to meet the same address as the forward
    // one.
    EXPECT_EQ(MediaChunkFindLastStartCode(view_, 0xFF, code_class), wanted);
    EXPECT_EQ(MediaChunkOffsetOf(view_, wanted), 6);
    EXPECT_EQ(MediaChunkFindFirstStartCode(view_, kMediaVideoClassPicture, code_class), 0u);
    // The class still held the sequence value from the searches above, so this shows that a failed
    // search clears it.
    EXPECT_EQ(rex::Load<uint32_t>(code_class), 0u);
    // An address outside the view gives offset 0, not a negative one.
    EXPECT_EQ(MediaChunkOffsetOf(view_, view.first_address - 1), 0);
  }
}

TEST_F(VideoUnitsTest, UnitsAreCompleteOnlyUpToABoundaryThatHasArrived) {
  struct Case {
    const char* name;
    Bytes data;
    Unit wanted;
  };
  const Bytes picture = Join({kPicture, kSlice});
  // A lone picture code has no boundary behind it and gives length 0. A header followed by just
  // one picture gives 4, because that picture belongs to the header's own unit; the second picture
  // completes it at 12 + 8 + 8 + 9 = 37. Of ten bytes without a code, 7 may be skipped, since the
  // last three could be the start of one.
  const Case cases[] = {
      {"a picture and the next picture's code", Join({picture, kPicture}), {17, 4, 0, 0}},
      {"a lone picture code", kPicture, {0, 4, 0, 0}},
      {"headers with one picture code, the last boundary", Join({kSequence, kGroup, picture}), {4, 64, 0, 0}},
      {"headers and two pictures", Join({kSequence, kGroup, picture, kPicture}), {37, 64, 0, 0}},
      {"a sequence header with only its group after it", Join({kSequence, kGroup}), {4, 64, 0, 0}},
      {"a group needs no earlier group", Join({kGroup, picture, kGroup}), {25, 8, 0, 0}},
      {"a first slice up to the next picture", Join({kSlice, kPicture}), {9, 3, 0, 0}},
      {"a sequence end", Join({{0, 0, 1, 0xB7}, kPicture}), {4, 128, 0, 0}},
      {"bytes before a start code", Join({{0x47, 0x11}, kPicture}), {2, 0, 1, 0}},
      {"ten bytes without a start code", Bytes(10, 0x47), {7, 0, 1, 0}},
      {"an unknown code is no unit", Join({{0, 0, 1, 0xB2, 0x33}, kPicture}), {5, 0, 1, 0}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Only 14 bytes lie before the ring's end, so the longer cases wrap. In the first one the wrap
    // falls inside the slice.
    MakeRing(64, 50);
    ASSERT_EQ(Write(test.data, 0), static_cast<int32_t>(test.data.size()));
    const Unit unit = Find();
    EXPECT_EQ(unit.length, test.wanted.length);
    EXPECT_EQ(unit.code_class, test.wanted.code_class);
    EXPECT_EQ(unit.skip, test.wanted.skip);
    EXPECT_EQ(unit.position, 0);
  }
}

TEST_F(VideoUnitsTest, AWaitingHeaderCompletesWhenTheSecondPictureArrivesAndFullRingsAreReported) {
  MakeRing(64, 40);
  side().min_room = 16;
  const Bytes data = Join({kSequence, kGroup, kPicture, kSlice, kPicture});
  // Everything but the second picture, 37 of 45 bytes. This leaves 27 bytes free, above the least
  // room of 16, so waiting is no error yet.
  ASSERT_EQ(Write(data, 0, data.size() - 8), static_cast<int32_t>(data.size()) - 8);
  EXPECT_EQ(Find().length, 4);
  EXPECT_EQ(Find().length, 4);  // nothing arrived: the cached search answers
  ASSERT_EQ(Write(data, data.size() - 8), 8);
  EXPECT_EQ(Find().length, 37);
  EXPECT_EQ(movie()->error_hook.first_code, 0u);

  // The same header with filler behind it leaves less room than the least room.
  MakeRing(64, 40);
  // 58 of 64 bytes leave 6 free, below the 16 asked for, while the header still lacks the picture
  // that would complete it. The unit stays incomplete and the full buffer is reported.
  ASSERT_EQ(Write(Join({kSequence, kGroup, kPicture, Bytes(30, 0x47)})), 58);
  EXPECT_EQ(Find().length, 4);
  EXPECT_EQ(movie()->error_hook.first_code, kMovieVideoBufferFull);
}

TEST_F(VideoUnitsTest, DiscardingCountsJunkOnlyForBytesThatAreNoPadding) {
  struct Case {
    Bytes data;
    int32_t discarded;
    uint64_t junk;
  };
  // One byte that is not zero makes the whole discarded run count as junk: 0, 0, 0x47, 0, 0 counts
  // 5, while four zeros count none. The last three of ten bytes stay in the ring, as they may
  // begin a code.
  const Case cases[] = {
      {Join({{0, 0, 0, 0}, kPicture}), 4, 0},
      {Join({{0x47}, kPicture}), 1, 1},
      {Join({{0, 0, 0x47, 0, 0}, kPicture}), 5, 5},
      {Bytes(10, 0x47), 7, 7},
      {kPicture, 0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.discarded);
    // Three bytes before the ring's end, so the runs of 4, 5 and 7 bytes are discarded across the
    // wrap.
    MakeRing(32, 29);
    // The side record outlives the ring, so its counters are cleared for each case.
    side().bytes_used = 0;
    side().bytes_junk = 0;
    ASSERT_EQ(Write(test.data, 0), static_cast<int32_t>(test.data.size()));
    EXPECT_EQ(MediaMovieVideoSkipToBoundary(handle_, kMovieVideoBoundaryMask), test.discarded);
    EXPECT_EQ(side().bytes_used, static_cast<uint64_t>(test.discarded));
    EXPECT_EQ(side().bytes_junk, test.junk);
    EXPECT_EQ(MediaMovieSlotAvailable(handle_, kChannel), static_cast<int32_t>(test.data.size()) - test.discarded);
  }
}

// The offset of the first code at or after `from` whose class meets the mask; the data's size when none.
int32_t NextCode(const std::vector<FoundCode>& codes, int32_t from, int32_t mask, int32_t size) {
  // The scan lists codes by rising offset, so the first match is also the nearest.
  for (const FoundCode& code : codes) {
    if (code.offset >= from && (code.code_class & mask) != 0) return code.offset;
  }
  return size;
}

// Whether the bytes [read, end) hold a boundary that completes the unit at `read`, by the finder's rule.
bool HasCompletingBoundary(const std::vector<FoundCode>& codes, int32_t read, int32_t end, int32_t unit_class) {
  for (const FoundCode& b : codes) {
    // The boundary must lie behind the unit's own code, and all four of its bytes must have
    // arrived.
    if (b.offset <= read || b.offset + 4 > end || (b.code_class & kMovieVideoBoundaryMask) == 0) continue;
    // The mask 0x48 joins the sequence (64) and group (8) classes. Headers are one unit with the
    // picture that follows them, so a picture completes them only if another picture came before
    // it; a group after a sequence header likewise needs an earlier group.
    const bool needs_earlier = (b.code_class == kMediaVideoClassPicture && (unit_class & 0x48) != 0) ||
                               (b.code_class == kMediaVideoClassGop && (unit_class & kMediaVideoClassSequence) != 0);
    // With a sequence at 0 and pictures at 20 and 37, the search from 0 finds 20. That is not
    // below 20, so the first picture completes nothing, but it is below 37, so the second one
    // does.
    if (!needs_earlier || NextCode(codes, read, b.code_class, end) < b.offset) return true;
  }
  return false;
}

TEST_F(VideoUnitsTest, AnFfmpegStreamThroughASmallRingGivesTheUnitsOfAPlainScan) {
  qvr1::testing::TempFolder folder;
  const std::string file = (folder.path() / "clip.m1v").string();
  qvr1::testing::CommandOutput(
      "ffmpeg -v error -y -f lavfi -i testsrc=size=176x144:rate=30000/1001 -frames:v 40 -c:v mpeg1video "
      "-qscale:v 4 -g 12 -bf 2 -f mpeg1video '" +
      file + "'");
  std::ifstream in(file, std::ios::binary);
  Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Also stops the test when ffmpeg wrote no file, since the read then yields no data.
  ASSERT_GT(data.size(), 20000u);
  // ffmpeg ends the stream without a sequence end code: the end marker the service step appends completes the
  // last picture.
  data.insert(data.end(), {0, 0, 1, 0xB7});
  const int32_t size = static_cast<int32_t>(data.size());
  const std::vector<FoundCode> codes = ScanCodes(data);
  // Offsets of the codes that start a unit, in stream order. The loop below must find exactly
  // these.
  std::vector<int32_t> wanted;
  for (const FoundCode& code : codes) {
    if ((code.code_class & kMovieVideoUnitMask) != 0) wanted.push_back(code.offset);
  }

  struct Case {
    int32_t ring, start, step;
  };
  // Starts of 16381 and 16383 split the very first code after three bytes and after one. The steps
  // range from a whole ring to uneven pieces, so data also stops arriving in the middle of codes.
  const Case cases[] = {
      {16384, 0, 16384}, {16384, 1, 1000}, {16384, 16381, 4093}, {16384, 16383, 777}, {12288, 6001, 12288},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << test.ring << " start " << test.start << " step " << test.step);
    MakeRing(test.ring, test.start);
    side().bytes_used = 0;
    int32_t written = 0;
    int32_t read = 0;
    std::vector<int32_t> found;
    // Each pass skips, consumes or writes something, or ends the loop. The guard bounds a finder
    // that makes no progress.
    for (int guard = 0; guard < 100000; ++guard) {
      const Unit unit = Find();
      if (unit.skip != 0) {
        const int32_t count = MediaMovieVideoSkipToBoundary(handle_, kMovieVideoBoundaryMask);
        ASSERT_GT(count, 0);
        read += count;
        continue;
      }
      if (unit.code_class != 0) {
        ASSERT_EQ(unit.position, read);
        ASSERT_TRUE(std::find(wanted.begin(), wanted.end(), read) != wanted.end()) << read;
        ASSERT_EQ(unit.code_class, kMpegStartCodeClass[data[static_cast<size_t>(read) + 3]]);
      }
      if ((unit.code_class & kMediaVideoClassSequenceEnd) != 0 || unit.length > 4) {
        if (unit.length > 4) {
          ASSERT_TRUE(HasCompletingBoundary(codes, read, written, unit.code_class));
          const int32_t end = read + unit.length;
          // The unit must end where a boundary code begins, with that code's four bytes already
          // written.
          ASSERT_LE(end + 4, written);
          ASSERT_NE(kMpegStartCodeClass[data[static_cast<size_t>(end) + 3]] & kMovieVideoBoundaryMask, 0) << end;
        }
        // Consume as the decoder would: a picture's slices up to the next boundary, any other unit up to the
        // next unit code.
        const int32_t mask =
            (unit.code_class & kMediaVideoClassFirstSlice) != 0 ? kMovieVideoBoundaryMask : kMovieVideoUnitMask;
        // A picture's unit length reaches past its slices, but consuming stops at its first slice,
        // which is then found as a unit of its own. Searching from read + 4 steps over the current
        // code.
        const int32_t next = NextCode(codes, read + 4, mask, size);
        found.push_back(read);
        MediaMovieVideoConsume(handle_, next - read);
        read = next;
        continue;
      }
      if (unit.code_class != 0) {
        // A unit reported as unfinished must really lack its boundary, otherwise the finder would
        // be waiting for data it already has.
        ASSERT_FALSE(HasCompletingBoundary(codes, read, written, unit.code_class)) << read;
      }
      const int32_t more = Write(data, static_cast<size_t>(written), static_cast<size_t>(test.step));
      if (more == 0) {
        // Nothing could be written. Either the whole stream is in, or the ring is full of a unit
        // that cannot complete.
        ASSERT_EQ(written, size) << "a unit larger than the ring";
        break;
      }
      written += more;
    }
    EXPECT_EQ(read, size);
    EXPECT_EQ(found, wanted);
    // Whatever was skipped between units was zero padding.
    EXPECT_EQ(side().bytes_junk, 0u);
  }
}

}  // namespace
