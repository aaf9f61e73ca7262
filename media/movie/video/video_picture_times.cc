#include "media/movie/video/video_picture_times.h"

#include <algorithm>

#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_timecode.h"
#include "media/movie/stream_stamps.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_timing.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

struct TimeCount {
  int32_t count, scale;
};

// A time code as a count at its scale.
TimeCount CountOf(const MovieTimecode& code) {
  rex::GuestLocal<rex::be<int32_t>> ticks;
  rex::GuestLocal<rex::be<int32_t>> rate;
  MediaMovieTimecodeToTime(rex::GuestAddressOf(&code), ticks.address(), rate.address());
  return {*ticks, *rate};
}

int32_t WrapSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapDifference(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

const VideoInfoBlock& BlockOf(uint32_t block) { return *rex::GuestPtr<VideoInfoBlock>(block); }
const VideoInfoBlock& RecordBlock(const MovieFrameRecord& record) {
  return *reinterpret_cast<const VideoInfoBlock*>(record.info);
}

void ResetRecord(MovieTimecodeEntry& record, int32_t count) {
  MediaMovieTimecodeEntryInit(rex::GuestAddressOf(&record), count);
}

}  // namespace

void MediaMovieVideoResetTimes(uint32_t movie) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  MovieVideoTiming& timing = side.timing;
  MediaMovieTimecodeClear(rex::GuestAddressOf(&timing.current));
  ResetRecord(timing.origin, kMovieNoFirstTime);
  for (MovieTimecodeEntry* record : {&timing.newest, &timing.last, &timing.current_record, &timing.skip_record}) {
    ResetRecord(*record, -1);
  }
  ResetRecord(timing.first, kMovieNoFirstTime);
  timing.time_base = -1;
  timing.time_base_offset = 0;
  timing.sample_total = 0;
  timing.latest_time = -1;
  timing.latest_scale = 1;
  for (MovieOrderEntry& entry : timing.order) entry = {-1, 0};
  side.stamp = MovieVideoStampState{};
  side.stamp.stamp_copy.stamp = -1;
  side.stamp.stamp_copy.length = 0xFFFFFFFFu;
}

void MediaMovieVideoPictureTime(uint32_t movie, uint32_t block, uint32_t picture_start, uint32_t out_pts,
                                uint32_t out_stamp_time, int32_t group_changed) {
  rex::Store<int64_t>(out_pts, -1);
  rex::Store<int64_t>(out_stamp_time, -1);
  if (picture_start == 0) return;
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  rex::GuestLocal<MediaStampEntry> stamp;
  MediaStampRingGet(movie, side.video_channel, picture_start, stamp.address());
  // The movie header's frame rate, when it gives one, replaces the rate code's.
  const MediaMovieInfo& header = rex::GuestPtr<MovieHandle>(movie)->info;
  const int32_t rate = header.valid == 1 && header.frame_rate != -1
                           ? static_cast<int32_t>(header.frame_rate)
                           : MediaMovieRateOfCode(BlockOf(block).frame_rate_code);
  rex::Store<int64_t>(
      out_pts, MediaMovieVideoComputePts(rex::GuestAddressOf(&side.timing), rex::GuestAddressOf(&side.stamp), block,
                                         stamp.address(), group_changed, out_stamp_time, rate));
}

void MediaMovieVideoTrackOrder(uint32_t movie, uint32_t block, int32_t group_changed) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  MovieVideoTiming& timing = side.timing;
  const VideoInfoBlock& info = BlockOf(block);
  MediaMakeTimecode(block, rex::GuestAddressOf(&timing.current));
  const int32_t tr = info.temporal_reference;
  auto* reference = side.backward_ref != 0 ? rex::GuestPtr<MovieFrameRecord>(side.backward_ref) : nullptr;
  const int32_t type = info.picture_type;
  if (group_changed != 0) {
    for (MovieOrderEntry& entry : timing.order) entry.field_count = -1;
    timing.order[0].field_offset = -1;
  } else if ((type == kVideoPictureI || type == kVideoPictureP) && reference != nullptr) {
    // The B pictures between the two references are still to come.
    const int32_t from = RecordBlock(*reference).temporal_reference;
    const int32_t to = tr < from ? tr + 1024 : tr;
    for (int32_t k = from + 1; k < to; ++k) timing.order[k & (kMovieOrderEntries - 1)].field_count = -1;
  }
  MovieOrderEntry& entry = timing.order[tr & (kMovieOrderEntries - 1)];
  entry.field_count = info.field_count;
  if (group_changed != 0 || (tr == 0 && timing.order[0].field_offset == -1)) {
    entry.field_offset = 0;
  } else {
    for (int32_t k = 1; k <= kMovieOrderEntries; ++k) {
      const MovieOrderEntry& before = timing.order[(tr - k) & (kMovieOrderEntries - 1)];
      if (before.field_count == -1) continue;
      entry.field_offset = static_cast<int16_t>(before.field_count + before.field_offset);
      break;
    }
  }
  timing.current.field_offset = entry.field_offset;
  if (type == kVideoPictureB && info.field_count != 0 && reference != nullptr) {
    // The reference is shown after this B picture.
    const auto offset = static_cast<int16_t>(entry.field_offset + info.field_count);
    timing.order[RecordBlock(*reference).temporal_reference & (kMovieOrderEntries - 1)].field_offset = offset;
    reference->time.timecode.field_offset = offset;
    MediaMovieVideoStampReference(movie, side.backward_ref);
    MediaMovieVideoRecordTimes(movie, side.backward_ref);
  }
}

int32_t MediaMovieVideoTimecodeDue(uint32_t movie, uint32_t /*block*/) {
  const MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  if (timing.newest.valid == 0) return 0;
  const TimeCount current = CountOf(timing.current);
  const TimeCount newest = CountOf(timing.newest.timecode);
  const int64_t interval = static_cast<int64_t>(MediaMovieGetParam(movie, kMovieParamTimecodeInterval)) * current.scale;
  return newest.count >= current.count || current.count >= newest.count + interval ? 1 : 0;
}

void MediaMovieVideoUpdateTimecode(uint32_t movie, uint32_t block, int64_t presentation_time, int32_t group_changed) {
  const VideoInfoBlock& info = BlockOf(block);
  if (MediaMovieGetParam(movie, kMovieParamTimecodesStarted) == 0 &&
      (presentation_time >= 0 || info.group_counter == 0 || info.timecode_start != 0 ||
       (group_changed != 0 && MediaMovieVideoTimecodeDue(movie, block) != 0))) {
    MediaMovieSetParam(movie, kMovieParamTimecodesStarted, 1);
  }
  if (MediaMovieGetParam(movie, kMovieParamTimecodesStarted) == 1) {
    MediaMovieVideoComputeTimecode(movie, block, presentation_time, group_changed);
  }
}

void MediaMovieVideoComputeTimecode(uint32_t movie, uint32_t block, int64_t presentation_time, int32_t group_changed) {
  MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  const VideoInfoBlock& info = BlockOf(block);
  MovieTimecode& current = timing.current;
  if (presentation_time >= 0) {
    MediaTicksToTimecode(presentation_time, info.frame_rate_code, info.drop_frame, info.temporal_reference,
                         rex::GuestAddressOf(&current));
    return;
  }
  if (timing.newest.valid != 0) {
    const MovieTimecode& newest = timing.newest.timecode;
    if (group_changed != 0) {
      MediaTimecodeAdvance(rex::GuestAddressOf(&newest), rex::GuestAddressOf(&current));
      timing.order[0].field_offset = current.field_offset;
      timing.order[info.temporal_reference & (kMovieOrderEntries - 1)].field_offset = current.field_offset;
      return;
    }
    current.rate_code = newest.rate_code;
    current.drop_frame = newest.drop_frame;
    current.hours = newest.hours;
    current.minutes = newest.minutes;
    current.seconds = newest.seconds;
    current.pictures = newest.pictures;
    return;
  }
  current.rate_code = info.frame_rate_code;
  current.hours = 0;
  current.minutes = 0;
  current.seconds = 0;
  current.pictures = 0;
}

void MediaMovieVideoFirstTimecode(uint32_t movie, uint32_t /*block*/) {
  MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  if (timing.origin.valid != 0) return;
  const TimeCount count = CountOf(timing.current);
  timing.origin.valid = 1;
  timing.origin.timecode = timing.current;
  timing.origin.count = count.count;
  timing.origin.scale = count.scale;
}

void MediaMovieVideoLastTimecode(uint32_t movie, uint32_t /*block*/) {
  MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  const TimeCount count = CountOf(timing.current);
  MovieTimecodeEntry& record = timing.current_record;
  record.valid = 1;
  record.timecode = timing.current;
  record.count = WrapDifference(count.count, timing.origin.count);
  record.scale = count.scale;
  if (record.count >= timing.newest.count) timing.newest = record;
}

void MediaMovieVideoFirstTime(uint32_t movie) {
  MovieVideoSide& side = MediaMovieVideoSideOf(movie);
  MovieVideoTiming& timing = side.timing;
  if (timing.first.valid != 0) return;
  timing.first = timing.current_record;
  // The first picture shown is the first decoded one's group start unless B pictures are dropped.
  const bool skipping_b = side.skip_level == 2 || side.skip_level == 3 || MediaMovieGetParam(movie, 4) == 0;
  if (!skipping_b) timing.first.timecode.temporal_reference = 0;
  timing.first.valid = 1;
  timing.first.count = WrapDifference(CountOf(timing.first.timecode).count, timing.origin.count);
}

void MediaMovieVideoStampReference(uint32_t movie, uint32_t record) {
  MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  MovieTimecodeEntry& time = rex::GuestPtr<MovieFrameRecord>(record)->time;
  time.count = WrapDifference(CountOf(time.timecode).count, timing.origin.count);
  if (time.count >= timing.newest.count) timing.newest = time;
}

void MediaMovieVideoRecordTimes(uint32_t movie, uint32_t record) {
  MovieVideoTiming& timing = MediaMovieVideoSideOf(movie).timing;
  MovieFrameRecord& frame = *rex::GuestPtr<MovieFrameRecord>(record);
  const int32_t count = frame.time.count;
  frame.position = WrapSum(WrapDifference(count, timing.first.count), timing.time_base_offset);
  frame.scale = frame.time.scale;
  frame.count = count;
  frame.count_with_offset = WrapSum(count, timing.time_base_offset);
  if (timing.latest_time < frame.position) {
    timing.latest_time = frame.position;
    timing.latest_scale = frame.scale;
  }
}

void MediaMovieVideoStampPicture(uint32_t movie, uint32_t record) {
  rex::GuestPtr<MovieFrameRecord>(record)->time = MediaMovieVideoSideOf(movie).timing.current_record;
  MediaMovieVideoRecordTimes(movie, record);
}

REX_FUNC(MediaMovieVideoResetTimes);
REX_FUNC(MediaMovieVideoPictureTime);
REX_FUNC(MediaMovieVideoTrackOrder);
REX_FUNC(MediaMovieVideoUpdateTimecode);
REX_FUNC(MediaMovieVideoComputeTimecode);
REX_FUNC(MediaMovieVideoTimecodeDue);
REX_FUNC(MediaMovieVideoFirstTimecode);
REX_FUNC(MediaMovieVideoLastTimecode);
REX_FUNC(MediaMovieVideoFirstTime);
REX_FUNC(MediaMovieVideoStampReference);
REX_FUNC(MediaMovieVideoRecordTimes);
REX_FUNC(MediaMovieVideoStampPicture);
