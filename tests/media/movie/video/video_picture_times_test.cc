// The video side's picture times: the order table's field offsets of an open
// group with the reference re-stamped by each B picture, and time codes that
// start, follow presentation times and feed the current and newest records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_timecode.h"
#include "media/movie/video/video_picture_times.h"
#include "media/movie/video/video_records.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

class VideoPictureTimesTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    *gMovieErrors = MovieErrorState{};
    movie()->state = 4;
    movie()->handler_sets[kMovieVideoHandlerSet].owner_word = side_.address();
    MediaMovieVideoResetTimes(handle_);
  }
  void TearDown() override {
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  MovieVideoSide& side() { return *rex::GuestPtr<MovieVideoSide>(side_); }
  MovieVideoTiming& timing() { return side().timing; }
  VideoInfoBlock& block() { return *rex::GuestPtr<VideoInfoBlock>(block_); }
  MovieFrameRecord& record() { return *rex::GuestPtr<MovieFrameRecord>(record_); }
  void SetPicture(int32_t type, int32_t tr, int32_t fields, int32_t group_counter = 1) {
    block().frame_rate_code = 4;
    block().picture_type = type;
    block().temporal_reference = tr;
    block().field_count = static_cast<int8_t>(fields);
    block().group_counter = group_counter;
  }
  // The reference picture's record takes the block, as the picture path does.
  void KeepAsReference() {
    std::memcpy(record().info, &block(), sizeof(VideoInfoBlock));
    record().time = timing().current_record;
    side().backward_ref = record_.address();
  }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer side_{sizeof(MovieVideoSide)};
  GuestBuffer block_{sizeof(VideoInfoBlock)};
  GuestBuffer record_{sizeof(MovieFrameRecord)};
};

TEST_F(VideoPictureTimesTest, BPicturesOfAnOpenGroupPushTheirReferenceBack) {
  struct Step {
    int32_t type, tr, group_changed;
    int32_t offset;            // the picture's field offset
    int32_t reference_offset;  // the reference's after the step
  };
  const Step steps[] = {
      {1, 2, 1, 0, 0},  // the group's I picture, shown third
      {3, 0, 0, 0, 2},
      {3, 1, 0, 2, 4},
      {2, 5, 0, 6, 4},  // the next P picture follows the I picture's fields
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tr);
    SetPicture(step.type, step.tr, 2);
    MediaMovieVideoTrackOrder(handle_, block_, step.group_changed);
    MediaMovieVideoFirstTimecode(handle_, block_);
    MediaMovieVideoLastTimecode(handle_, block_);
    EXPECT_EQ(timing().current.field_offset, step.offset);
    if (step.type == 1) KeepAsReference();
    EXPECT_EQ(record().time.timecode.field_offset, step.reference_offset);
    EXPECT_EQ(timing().order[2].field_offset, step.reference_offset);
  }
  // Re-stamping moved the reference to its place after the two B pictures: four fields (of 50 counts) on.
  EXPECT_EQ(timing().origin.count, 200);
  EXPECT_EQ(record().time.count, 200);
  EXPECT_EQ(record().position, 200 - kMovieNoFirstTime);
  EXPECT_EQ(timing().order[3].field_count, -1);  // the B pictures between I(2) and P(5) are still to come
  EXPECT_EQ(timing().order[4].field_count, -1);
}

TEST_F(VideoPictureTimesTest, TimeCodesStartOnceAndFollowPresentationTimes) {
  // No presentation time, a group counter other than 0 and no start flag: time codes wait.
  SetPicture(1, 0, 0, 1);
  block().timecode_start = 0;
  MediaMovieVideoUpdateTimecode(handle_, block_, -1, 0);
  EXPECT_EQ(MediaMovieGetParam(handle_, kMovieParamTimecodesStarted), 0);

  struct Picture {
    int32_t type, tr;
    int64_t pts;
    int32_t count, newest;
  };
  const Picture pictures[] = {
      {1, 0, 90090, 0, 0},  // one second in: 00:00:01;00 is the origin
      {2, 3, 99099, 300, 300},
      {3, 1, 93093, 100, 300},
      {3, 2, 96096, 200, 300},
  };
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.tr);
    SetPicture(picture.type, picture.tr, 0, 1);
    MediaMovieVideoTrackOrder(handle_, block_, 0);
    MediaMovieVideoUpdateTimecode(handle_, block_, picture.pts, 0);
    MediaMovieVideoFirstTimecode(handle_, block_);
    MediaMovieVideoLastTimecode(handle_, block_);
    EXPECT_EQ(timing().current.seconds, 1);
    // The time code is the group's; the temporal reference counts on top of it.
    EXPECT_EQ(timing().current.pictures, 0);
    EXPECT_EQ(timing().current.temporal_reference, picture.tr);
    EXPECT_EQ(timing().current_record.count, picture.count);
    EXPECT_EQ(timing().current_record.scale, 2997);
    EXPECT_EQ(timing().newest.count, picture.newest);
  }
  EXPECT_EQ(MediaMovieGetParam(handle_, kMovieParamTimecodesStarted), 1);
  EXPECT_EQ(timing().origin.count, 3000);

  // The first picture time counts from the group's start while B pictures are shown.
  MediaMovieSetParam(handle_, 4, 1);
  side().skip_level = 5;
  MediaMovieVideoFirstTime(handle_);
  EXPECT_EQ(timing().first.count, 0);

  // A new group without a presentation time continues from the newest record.
  SetPicture(1, 0, 0, 2);
  MediaMovieVideoTrackOrder(handle_, block_, 1);
  MediaMovieVideoUpdateTimecode(handle_, block_, -1, 1);
  MediaMovieVideoLastTimecode(handle_, block_);
  EXPECT_EQ(timing().current_record.count, 400);
  MediaMovieVideoStampPicture(handle_, record_);
  EXPECT_EQ(record().position, 400);
  EXPECT_EQ(record().count_with_offset, 400);
  EXPECT_EQ(timing().latest_time, 400);
}

}  // namespace
