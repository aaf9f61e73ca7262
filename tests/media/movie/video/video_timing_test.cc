// Picture timing: time codes from ticks (drop-frame at 29.97 and 59.94),
// advancing a time code, and presentation times carried from stamps by
// temporal references.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/movie/movie_timecode.h"
#include "media/movie/stream_stamps.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_timing.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Equality covers the four displayed numbers. The rate code, drop flag and field offset of the
// record are checked on their own, so a mismatch there shows up as a separate failure.
struct TimeCodeValue {
  int32_t hours, minutes, seconds, pictures;
  bool operator==(const TimeCodeValue&) const = default;
};
// gtest prints a failed comparison through this operator, and the traces below stream it too, so a
// failure reads as 0:1:0;2 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TimeCodeValue& code) {
  return out << code.hours << ':' << code.minutes << ':' << code.seconds << ';' << code.pictures;
}

class VideoTimingTest : public qvr1::testing::MediaTest {
 protected:
  MovieTimecode& in() { return *rex::GuestPtr<MovieTimecode>(in_); }
  MovieTimecode& out() { return *rex::GuestPtr<MovieTimecode>(out_); }
  static TimeCodeValue Of(const MovieTimecode& code) { return {code.hours, code.minutes, code.seconds, code.pictures}; }
  // Leaves the converted record in out_, so a caller can still read out().field_offset afterwards,
  // until the next conversion or advance overwrites it. The rate code and drop flag must come back
  // as passed, even at a rate where the flag changes nothing.
  TimeCodeValue FromTicks(int64_t ticks, int32_t rate_code, int32_t drop, int32_t tr = 0) {
    MediaTicksToTimecode(ticks, rate_code, drop, tr, out_);
    EXPECT_EQ(out().rate_code, rate_code);
    EXPECT_EQ(out().drop_frame, drop);
    return Of(out());
  }

  GuestBuffer in_{sizeof(MovieTimecode)};
  GuestBuffer out_{sizeof(MovieTimecode)};
};

TEST_F(VideoTimingTest, TicksBecomeTimeCodesWithDropFrameNumbering) {
  struct Case {
    int64_t ticks;
    int32_t rate_code, drop, tr;
    TimeCodeValue wanted;
    int32_t field_offset;
  };
  // Ticks run at 90000 per second, so a picture lasts 3003 ticks at code 4 and 1501.5 at code 7.
  // Ten drop-frame minutes at code 4 hold 18000 - 9 * 2 = 17982 pictures. The 53998444 row is
  // picture 35963 with its half tick cut off (35963 * 1501.5 = 53998444.5) and must still give the
  // last number before minute 10.
  const Case cases[] = {
      {0, 4, 1, 0, {0, 0, 0, 0}, 0},
      {3003LL * 1799, 4, 1, 0, {0, 0, 59, 29}, 0},
      {3003LL * 1800, 4, 1, 0, {0, 1, 0, 2}, 0},  // numbers 0 and 1 are dropped at minute 1
      {3003LL * 17981, 4, 1, 0, {0, 9, 59, 29}, 0},
      {3003LL * 17982, 4, 1, 0, {0, 10, 0, 0}, 0},     // none are dropped at minute 10
      {3003LL * 1800, 4, 0, 0, {0, 1, 0, 0}, 0},       // plain counting at 29.97
      {3003LL * 10 + 1502, 4, 1, 3, {0, 0, 0, 7}, 1},  // the temporal reference is taken off; a half picture
      {3003LL * 2, 4, 1, 5, {0, 0, 0, 0}, 0},          // never below picture 0
      {90000LL * 3600, 3, 0, 0, {1, 0, 0, 0}, 0},      // 25 per second
      {5405400, 7, 1, 0, {0, 1, 0, 4}, 0},             // 3600 pictures at 59.94: four numbers dropped
      {53998444, 7, 1, 0, {0, 9, 59, 59}, 0},
      {90000LL * 61, 8, 1, 0, {0, 1, 1, 0}, 0},  // 60 per second has no drop-frame numbering
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.ticks << " ticks, code " << test.rate_code);
    EXPECT_EQ(FromTicks(test.ticks, test.rate_code, test.drop, test.tr), test.wanted);
    EXPECT_EQ(out().field_offset, test.field_offset);
  }
}

TEST_F(VideoTimingTest, AdvancingATimeCodeMatchesTheTimeCodeOfTheNextPicture) {
  struct Case {
    TimeCodeValue from;
    int32_t rate_code, drop, tr, field_count, field_offset;
    TimeCodeValue wanted;
    int32_t left_over;
  };
  // One advance moves on by one picture plus the temporal reference plus the whole pictures made
  // of fields. From picture 3, a reference of 2 gives 3 + 2 + 1 = 6; one counted field joined by
  // one already left over gives 3 + 1 + 1 = 5.
  const Case cases[] = {
      {{0, 0, 59, 29}, 4, 1, 0, 0, 0, {0, 1, 0, 2}, 0}, {{0, 9, 59, 29}, 4, 1, 0, 0, 0, {0, 10, 0, 0}, 0},
      {{0, 0, 59, 59}, 7, 1, 0, 0, 0, {0, 1, 0, 4}, 0}, {{0, 59, 59, 29}, 5, 0, 0, 0, 0, {1, 0, 0, 0}, 0},
      {{0, 0, 0, 3}, 4, 0, 0, 1, 0, {0, 0, 0, 4}, 1},  // an odd field is left over
      {{0, 0, 0, 3}, 4, 0, 0, 1, 1, {0, 0, 0, 5}, 0},  // two fields make a picture
      {{0, 0, 0, 3}, 4, 0, 2, 0, 0, {0, 0, 0, 6}, 0},  // the temporal reference counts
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.from);
    // Clears what the preceding case left in the record before the fields of this one are set.
    in() = MovieTimecode{};
    in().rate_code = test.rate_code;
    in().drop_frame = test.drop;
    in().hours = test.from.hours;
    in().minutes = test.from.minutes;
    in().seconds = test.from.seconds;
    in().pictures = test.from.pictures;
    in().temporal_reference = test.tr;
    in().field_count = static_cast<int16_t>(test.field_count);
    in().field_offset = static_cast<int16_t>(test.field_offset);
    MediaTimecodeAdvance(in_, out_);
    EXPECT_EQ(Of(out()), test.wanted);
    EXPECT_EQ(out().field_offset, test.left_over);
    EXPECT_EQ(out().rate_code, test.rate_code);
    // The reference is already counted in the new picture number. Left in place, it would be
    // counted again when the result is fed back in for the next step.
    EXPECT_EQ(out().temporal_reference, 0);
  }

  // Over twelve minutes of pictures, stepping the time code agrees with converting each picture's ticks, at both
  // drop-frame rates.
  for (const auto& [rate_code, ticks_per_two] : {std::pair{4, 6006}, std::pair{7, 3003}}) {
    SCOPED_TRACE(rate_code);
    in() = MovieTimecode{};
    MediaTicksToTimecode(0, rate_code, 1, 0, in_);
    const int32_t pictures = rate_code == 4 ? 12 * 1800 : 12 * 3600;
    for (int32_t n = 1; n < pictures; ++n) {
      MediaTimecodeAdvance(in_, out_);
      // Copied out before the comparison, since FromTicks writes its own result into out_.
      const TimeCodeValue stepped = Of(out());
      ASSERT_EQ(stepped, FromTicks(static_cast<int64_t>(n) * ticks_per_two / 2, rate_code, 1)) << n;
      // Numbers 0 and 1 (0 to 3 at 59.94) must not appear in second 0 of a minute, except in
      // minutes divisible by ten.
      ASSERT_FALSE(stepped.seconds == 0 && stepped.minutes % 10 != 0 && stepped.pictures < (rate_code == 4 ? 2 : 4));
      // By now out_ holds the record FromTicks wrote, so the next step starts from the converted
      // time code, whose four numbers have just been shown equal to the stepped ones.
      in() = out();
    }
  }
}

TEST_F(VideoTimingTest, PresentationTimesFollowStampsAndTemporalReferences) {
  // The rate is in thousandths of a picture per second: 90000 * 1000 / 29970 is 3003.003, cut to
  // 3003. A rate of 0 gives 0 ticks.
  EXPECT_EQ(MediaFramesToTicks(1, 29970), 3003);
  EXPECT_EQ(MediaFramesToTicks(10, 25000), 36000);
  EXPECT_EQ(MediaFramesToTicks(10, 0), 0);

  struct Picture {
    int32_t type, tr, group_changed;
    int64_t stamp;
    // Times count from the start of the first stamped group, not from the stamp: a first stamp of
    // 96006 on reference 2 gives 2 * 3003 = 6006 and puts the base at 90000. A pts of -1 means no
    // stamp has set a base yet.
    int64_t pts, stamp_time;  // -1: no new stamp
  };
  struct Case {
    const char* name;
    std::vector<Picture> pictures;
  };
  // In the first row the highest reference of the first group is 3, so that group is four pictures
  // long and the next one starts at 4 * 3003 = 12012. Its reference 3 then lands on 12012 + 9009 =
  // 21021.
  const Case cases[] = {
      {"one stamp, groups add the previous group's length",
       {{1, 0, 1, 90000, 0, 90000},
        {2, 3, 0, -1, 9009, -1},
        {3, 1, 0, -1, 3003, -1},
        {3, 2, 0, -1, 6006, -1},
        {1, 0, 1, -1, 12012, -1},
        {2, 3, 0, -1, 21021, -1}}},
      {"no stamp yet", {{1, 0, 1, -1, -1, -1}, {1, 0, 1, 1000, 0, 1000}}},
      {"an open group's first stamp on a later picture",
       {{1, 2, 1, 96006, 6006, 96006}, {3, 0, 0, -1, 0, -1}, {3, 1, 0, -1, 3003, -1}}},
      // Stamps below 2^32 differ only in their low half; each is still new.
      {"every stamp is new",
       {{1, 0, 1, 90000, 0, 90000}, {2, 1, 0, 93003, 3003, 93003}, {2, 2, 0, 96006, 6006, 96006}}},
      {"a repeated stamp is old", {{1, 0, 1, 90000, 0, 90000}, {2, 1, 0, 90000, 3003, -1}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Timing and stamp state are made once per case, outside the picture loop, because the base
    // and the last stamp have to carry over from picture to picture.
    GuestBuffer timing(sizeof(MovieVideoTiming));
    GuestBuffer state(sizeof(MovieVideoStampState));
    GuestBuffer block(sizeof(VideoInfoBlock));
    GuestBuffer stamp(sizeof(MediaStampEntry));
    GuestBuffer stamp_time(8);
    rex::GuestPtr<MovieVideoTiming>(timing)->time_base = -1;
    rex::GuestPtr<MovieVideoStampState>(state)->stamp_copy.stamp = -1;
    for (const Picture& picture : test.pictures) {
      SCOPED_TRACE(picture.tr);
      rex::GuestPtr<VideoInfoBlock>(block)->picture_type = picture.type;
      rex::GuestPtr<VideoInfoBlock>(block)->temporal_reference = picture.tr;
      rex::GuestPtr<MediaStampEntry>(stamp)->stamp = picture.stamp;
      // Reset before the call so that a stamp time from the preceding picture cannot pass for a
      // new one.
      rex::Store<int64_t>(stamp_time, -1);
      EXPECT_EQ(MediaMovieVideoComputePts(timing, state, block, stamp, picture.group_changed, stamp_time, 29970),
                picture.pts);
      EXPECT_EQ(rex::Load<int64_t>(stamp_time), picture.stamp_time);
    }
  }
}

}  // namespace
