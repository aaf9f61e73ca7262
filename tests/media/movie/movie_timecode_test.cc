// Time codes: the conversions' own examples, and the drop-frame GOP time codes
// that ffmpeg writes, read by an independent reader of the header bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_timecode.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::CommandOutput;
using qvr1::testing::GuestBuffer;

// Members stand in the order a time code is read, so the tables can brace-initialise it: {0, 0,
// 59, 28} is 00:00:59;28.
struct TimecodeFields {
  int32_t hours, minutes, seconds, pictures;
};

class MovieTimecodeTest : public qvr1::testing::MediaTest {
 protected:
  // The error state is global and outlives the fixture, so it is reset here before the next test
  // looks at it.
  void TearDown() override {
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }
  // (ticks, rate) of a time code.
  std::pair<int32_t, int32_t> Convert(int32_t rate_code, int32_t drop, const TimecodeFields& fields,
                                      int16_t half_pictures = 0) {
    // One record serves every conversion of a test, so it is cleared before the fields are set and
    // no earlier case shows through.
    MediaMovieTimecodeClear(record_);
    auto* code = rex::GuestPtr<MovieTimecode>(record_);
    code->rate_code = rate_code;
    code->drop_frame = drop;
    code->hours = fields.hours;
    code->minutes = fields.minutes;
    code->seconds = fields.seconds;
    code->pictures = fields.pictures;
    code->field_offset = half_pictures;
    // The conversion stores the ticks in the first word of out_ and the rate in the second.
    MediaMovieTimecodeToTime(record_, out_, out_ + 4);
    return {rex::Load<int32_t>(out_), rex::Load<int32_t>(out_ + 4)};
  }

  GuestBuffer record_{sizeof(MovieTimecode)};
  GuestBuffer out_{8};
};

// Ticks divided by rate are seconds. Code 4 counts 100 ticks per picture at 2997: ten drop-frame
// minutes are 10 * 60 * 30 - 2 * 9 = 17982 pictures, so 1798200 ticks. Code 1 counts 250 ticks per
// picture at 5994, and a half picture adds 125: 3 * 250 + 125 = 875.
TEST_F(MovieTimecodeTest, ConversionsOfEachCountingAndRate) {
  struct Case {
    const char* name;
    int32_t rate_code, drop;
    TimecodeFields fields;
    int16_t half_pictures;
    int32_t ticks, rate;
  };
  const Case cases[] = {
      {"a time-code second of 29.97 lasts 1.001 s", 4, 0, {0, 0, 1, 0}, 0, 3000, 2997},
      {"drop-frame ten minutes", 4, 1, {0, 10, 0, 0}, 0, 1798200, 2997},
      {"drop-frame one minute drops two", 4, 1, {0, 1, 0, 2}, 0, 180000, 2997},
      {"drop-frame one hour", 4, 1, {1, 0, 0, 0}, 0, 10789200, 2997},
      {"a field at divisor 10", 4, 0, {0, 0, 0, 3}, 1, 350, 2997},
      {"a field at divisor 4", 1, 0, {0, 0, 0, 3}, 1, 875, 5994},
      {"23.976 plain second", 1, 0, {0, 0, 1, 0}, 0, 6000, 5994},
      {"24 drop-frame minute", 1, 1, {0, 1, 0, 0}, 0, 2 * 719 * 250, 5994},
      {"60 plain minute", 8, 0, {0, 1, 0, 0}, 0, 360000, 6000},
      {"59.94 drop-frame minute", 7, 1, {0, 1, 0, 0}, 0, 2 * 1799 * 100, 5994},
      {"25 has no converter", 3, 0, {0, 0, 1, 0}, 0, 0, 1},
      {"30 has no drop-frame counting", 5, 1, {0, 0, 1, 0}, 0, 0, 1},
      {"a code outside the table", 12, 0, {0, 0, 1, 0}, 0, 0, 1},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Convert(test.rate_code, test.drop, test.fields, test.half_pictures),
              std::make_pair(test.ticks, test.rate))
        << test.name;
  }
  // Rows without a converter yield 0 ticks at rate 1, a pair that can still be divided. The
  // failure itself shows only in the error state, read once after the whole table.
  EXPECT_EQ(gMovieErrors->hook.first_code, kMovieTimecodeUnsupported);

  GuestBuffer handle(sizeof(MovieHandle));
  // The scale is stored first and the rate second: 59940 / 1000 is 59.94 pictures per second. Code
  // 0 gives scale 0, so a caller must not divide by the scale unchecked.
  for (const auto& [rate_code, scale, rate] : {std::tuple{0, 0, 29970}, std::tuple{7, 1000, 59940}}) {
    rex::GuestPtr<MovieHandle>(handle)->rate_code = rate_code;
    MediaMovieGetFrameRate(handle, out_, out_ + 4);
    EXPECT_EQ(rex::Load<int32_t>(out_), scale);
    EXPECT_EQ(rex::Load<int32_t>(out_ + 4), rate);
  }
  GuestBuffer entry(sizeof(MovieTimecodeEntry));
  // A non-zero word is planted in the entry first, so the checks below do not rest on memory that
  // was clean already.
  rex::Store<uint32_t>(entry + 8, 0xFFFF);
  MediaMovieTimecodeEntryInit(entry, 42);
  EXPECT_EQ(rex::GuestPtr<MovieTimecodeEntry>(entry)->timecode.hours, 0);
  EXPECT_EQ(rex::GuestPtr<MovieTimecodeEntry>(entry)->valid, 0);
  EXPECT_EQ(rex::GuestPtr<MovieTimecodeEntry>(entry)->count, 42);
  EXPECT_EQ(rex::GuestPtr<MovieTimecodeEntry>(entry)->scale, 1);
}

TEST_F(MovieTimecodeTest, DropFrameGopTimeCodesOfFfmpegClips) {
  qvr1::testing::TempFolder folder;
  struct Clip {
    const char* start;
    TimecodeFields first;
    std::vector<TimecodeFields> wanted;  // time codes the clip must hold, in order
  };
  // Both clips start two pictures before a minute begins. Minute 1 skips the numbers 0 and 1, so
  // 00:00:59;29 is followed by 00:01:00;02; minute 10 skips nothing and begins at picture 0.
  const Clip clips[] = {
      {"00:00:59;28", {0, 0, 59, 28}, {{0, 0, 59, 29}, {0, 1, 0, 2}}},
      {"00:09:59;28", {0, 9, 59, 28}, {{0, 9, 59, 29}, {0, 10, 0, 0}}},
  };
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.start);
    const std::string file = (folder.path() / "clip.m1v").string();
    // With -g 1 each picture opens its own group, so six pictures give six GOP headers and six
    // time codes. The -y option lets the second clip overwrite the first under the same name.
    CommandOutput(
        "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=30000/1001 -frames:v 6 -c:v mpeg1video "
        "-g 1 -timecode '" +
        std::string(clip.start) + "' -f mpeg1video '" + file + "'");
    std::istringstream lines(CommandOutput(std::string(QVR1_PYTHON) + " '" + QVR1_GOP_TIMECODES + "' '" + file + "'"));
    std::vector<TimecodeFields> codes;
    int drop = 0;
    TimecodeFields fields{};
    // Five integers are read per header; the loop ends at the first failed read, so malformed
    // output shows up as a wrong count below.
    while (lines >> drop >> fields.hours >> fields.minutes >> fields.seconds >> fields.pictures) {
      EXPECT_EQ(drop, 1);
      codes.push_back(fields);
    }
    // This check must stop the test, because the lines after it index codes without a bounds
    // check.
    ASSERT_EQ(codes.size(), 6u);
    EXPECT_EQ(codes[0].minutes, clip.first.minutes);
    EXPECT_EQ(codes[0].pictures, clip.first.pictures);
    // The wanted codes begin with the second picture, hence index + 1.
    for (size_t index = 0; index < clip.wanted.size(); ++index) {
      EXPECT_EQ(codes[index + 1].minutes, clip.wanted[index].minutes);
      EXPECT_EQ(codes[index + 1].seconds, clip.wanted[index].seconds);
      EXPECT_EQ(codes[index + 1].pictures, clip.wanted[index].pictures);
    }
    // Each picture's time code converts to its picture number × 100 ticks at 2997 per second: the
    // pictures are 3003 ticks of 90 kHz apart, and the first is where plain drop-frame arithmetic puts it.
    const int32_t minutes = clip.first.hours * 60 + clip.first.minutes;
    // Two numbers are dropped per minute except each tenth. For 00:09:59;28 that is 599 * 30 + 28
    // - 2 * 9 = 17980, so the picture two later is 17982, exactly ten minutes.
    const int64_t first_picture = (static_cast<int64_t>(minutes) * 60 + clip.first.seconds) * 30 + clip.first.pictures -
                                  2 * (minutes - minutes / 10);
    for (size_t index = 0; index < codes.size(); ++index) {
      const auto [ticks, rate] = Convert(4, 1, codes[index]);
      EXPECT_EQ(rate, 2997);
      EXPECT_EQ(ticks, (first_picture + static_cast<int64_t>(index)) * 100) << index;
      if (index == 0) continue;
      const int32_t previous = Convert(4, 1, codes[index - 1]).first;
      // Adding half the rate rounds to the nearest tick: 100 * 90000 / 2997 is 3003.003, which
      // gives 3003.
      EXPECT_EQ((static_cast<int64_t>(ticks - previous) * 90000 + rate / 2) / rate, 3003);
    }
  }
}

}  // namespace
