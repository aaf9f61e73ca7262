/*
 * Converts tick times to time codes, steps time codes forward and dates decoded pictures, working
 * on records in guest memory that are reached by address. MediaMovieVideoComputePts keeps state
 * between calls: the first stamp fixes a time base, a new stamp restarts a picture count, and
 * pictures without one are dated from the last stamp by that count. Its calls must therefore
 * follow the stream picture by picture.
 */
#include "media/movie/video/video_timing.h"

#include <algorithm>

#include "media/base/movie_helpers.h"
#include "media/movie/movie_timecode.h"
#include "media/movie/video/video_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int64_t kTicksPerThousandSeconds = 90'000'000;

// SMPTE 12M drop-frame counting: pictures per ten minutes, of the first minute of ten, of every other minute,
// per second, and the picture numbers dropped at the start of every other minute.
struct DropFrameCounts {
  int32_t ten_minutes, first_minute, other_minute, per_second, dropped;
};
// Ten minutes are one first minute and nine others: 1800 + 9 * 1798 = 17982. MediaTicksToTimecode
// relies on that sum to keep its minute below ten.
constexpr DropFrameCounts kDrop2997 = {17982, 1800, 1798, 30, 2};
constexpr DropFrameCounts kDrop5994 = {35964, 3600, 3596, 60, 4};

void StoreTimecode(MovieTimecode& code, int32_t rate_code, int32_t drop_flag, int64_t minutes, int64_t seconds,
                   int64_t pictures) {
  code.rate_code = rate_code;
  code.drop_frame = drop_flag;
  code.hours = static_cast<int32_t>(minutes / 60);
  code.minutes = static_cast<int32_t>(minutes % 60);
  code.seconds = static_cast<int32_t>(seconds);
  code.pictures = static_cast<int32_t>(pictures);
}

}  // namespace

// The product is widened to 64 bits first, since 30 pictures already give 2,700,000,000. The
// quotient is cut toward zero: one picture at 29970 gives 3003.
int64_t MediaFramesToTicks(int32_t pictures, int32_t rate) {
  return rate == 0 ? 0 : static_cast<int64_t>(pictures) * kTicksPerThousandSeconds / rate;
}

int32_t MediaTimecodeWholeRate(int32_t rate_code) {
  constexpr int32_t kWhole[kMovieRateCodeCount] = {0, 24, 24, 25, 30, 30, 50, 60, 60, 0};
  return rate_code >= 0 && rate_code < kMovieRateCodeCount ? kWhole[rate_code] : 0;
}

void MediaTicksToTimecode(int64_t ticks, int32_t rate_code, int32_t drop_flag, int32_t temporal_reference,
                          uint32_t out) {
  MovieTimecode& code = *rex::GuestPtr<MovieTimecode>(out);
  const int32_t rate = MediaMovieRateOfCode(rate_code);
  // Counting in half pictures leaves the field in the lowest bit. Rounding makes up for cut tick
  // times: 3003 ticks at 29970 are 1.999998 half pictures, taken as 2, which is one picture with
  // field offset 0.
  const int64_t half_pictures = MediaMulDivRound64(ticks, 2 * static_cast<int64_t>(rate), kTicksPerThousandSeconds);
  code.field_offset = static_cast<int16_t>(half_pictures & 1);
  const int64_t pictures = std::max<int64_t>(half_pictures / 2 - temporal_reference, 0);
  if (drop_flag != 0 && (rate == 29970 || rate == 59940)) {
    const DropFrameCounts& drop = rate == 29970 ? kDrop2997 : kDrop5994;
    const int64_t tens = pictures / drop.ten_minutes;
    int64_t rest = pictures % drop.ten_minutes;
    int64_t minute = 0;
    if (rest >= drop.first_minute) {
      // Minutes after the first of ten begin with their dropped numbers.
      minute = (rest - drop.first_minute) / drop.other_minute + 1;
      // Picture 1800 at 29970 gives minute 1 and rest 0 + 2, so the code reads 00:01:00 picture 2.
      rest = (rest - drop.first_minute) % drop.other_minute + drop.dropped;
    }
    StoreTimecode(code, rate_code, drop_flag, tens * 10 + minute, rest / drop.per_second, rest % drop.per_second);
    return;
  }
  const int32_t whole = MediaTimecodeWholeRate(rate_code);
  const int64_t seconds = whole != 0 ? pictures / whole : 0;
  StoreTimecode(code, rate_code, drop_flag, seconds / 60, seconds % 60, whole != 0 ? pictures % whole : pictures);
}

void MediaTimecodeAdvance(uint32_t in, uint32_t out) {
  // A copy, so that `in` and `out` may be the same record although `out` is cleared below.
  const MovieTimecode from = *rex::GuestPtr<MovieTimecode>(in);
  const int32_t fields = static_cast<int16_t>(from.field_count) + static_cast<int16_t>(from.field_offset);
  const int32_t whole = MediaTimecodeWholeRate(from.rate_code);
  const int32_t total = from.pictures + fields / 2 + from.temporal_reference;
  // From 00:00:59 picture 29 at 30 a second, with no fields and temporal reference 0, total + 1 is
  // 30: carry 1 and picture 0 of minute 1, which drop-frame numbering then lifts to 2.
  const int32_t carry = whole != 0 ? (total + 1) / whole : 0;
  int32_t pictures = total + 1 - carry * whole;
  int32_t seconds = from.seconds + carry;
  int32_t minutes = from.minutes + seconds / 60;
  seconds %= 60;
  const int32_t hours = from.hours + minutes / 60;
  minutes %= 60;
  // Drop-frame numbering skips the first numbers of every minute but each tenth: two at 30 whole pictures per
  // second, four at 60.
  const int32_t dropped = whole == 30 ? 2 : whole == 60 ? 4 : 0;
  if (from.drop_frame != 0 && seconds == 0 && minutes % 10 != 0 && pictures < dropped) pictures = dropped;
  MovieTimecode& code = *rex::GuestPtr<MovieTimecode>(out);
  code = MovieTimecode{};
  code.rate_code = from.rate_code;
  code.drop_frame = from.drop_frame;
  code.hours = hours;
  code.minutes = minutes;
  code.seconds = seconds;
  code.pictures = pictures;
  code.field_offset = static_cast<int16_t>(fields - 2 * (fields / 2));
}

void MediaMakeTimecode(uint32_t block, uint32_t out) {
  const VideoInfoBlock& info = *rex::GuestPtr<VideoInfoBlock>(block);
  MovieTimecode& code = *rex::GuestPtr<MovieTimecode>(out);
  code = MovieTimecode{};
  code.rate_code = info.frame_rate_code;
  code.drop_frame = info.drop_frame;
  code.hours = info.hours;
  code.minutes = info.minutes;
  code.seconds = info.seconds;
  code.pictures = info.pictures;
  code.temporal_reference = info.temporal_reference;
  code.field_count = info.field_count;
}

int64_t MediaMovieVideoComputePts(uint32_t timing, uint32_t stamp_state, uint32_t block, uint32_t stamp,
                                  int32_t group_changed, uint32_t out_stamp_time, int32_t rate) {
  MovieVideoTiming& times = *rex::GuestPtr<MovieVideoTiming>(timing);
  MovieVideoStampState& state = *rex::GuestPtr<MovieVideoStampState>(stamp_state);
  const VideoInfoBlock& info = *rex::GuestPtr<VideoInfoBlock>(block);
  const MediaStampEntry& entry = *rex::GuestPtr<MediaStampEntry>(stamp);
  const int32_t tr = info.temporal_reference;
  const int64_t time = entry.stamp;
  // A negative base means none is set yet. A first stamp of 9009 on temporal reference 2 at 29970
  // puts the base at 9009 - 6006 = 3003, the time of reference 0, and dates this picture 6006.
  if (times.time_base < 0) {
    if (time < 0) return -1;
    times.time_base = std::max<int64_t>(time - MediaFramesToTicks(tr, rate), 0);
  }
  // A stamp is new when any of its 64 bits differ from the last one's.
  if (time >= 0 && time != static_cast<int64_t>(state.stamp_copy.stamp)) {
    state.stamp_copy = entry;
    state.stamp_tr = tr;
    state.counted = 0;
    // A B picture is shown before a reference picture decoded earlier, so at least one picture
    // follows it in display order.
    state.highest = info.picture_type == kVideoPictureB ? 1 : 0;
    rex::Store<int64_t>(out_stamp_time, time);
    return std::max<int64_t>(time - times.time_base, 0);
  }
  const int64_t last = std::max<int64_t>(state.stamp_copy.stamp - times.time_base, 0);
  // Temporal references restart with the group, so the pictures from the stamped one to the old
  // group's end join the count: a stamp on reference 2 and a highest reference of 11 give 9 + 1 =
  // 10, the distance to the new group's first picture.
  if (group_changed != 0) {
    state.stamp_tr = 0;
    state.counted = state.counted + state.highest + 1;
    state.highest = 0;
  }
  state.highest = std::max<int32_t>(state.highest, tr - state.stamp_tr);
  return std::max<int64_t>(last + MediaFramesToTicks(state.counted + tr - state.stamp_tr, rate), 0);
}

REX_FUNC(MediaFramesToTicks);
REX_FUNC(MediaTimecodeWholeRate);
REX_FUNC(MediaTicksToTimecode);
REX_FUNC(MediaTimecodeAdvance);
REX_FUNC(MediaMakeTimecode);
REX_FUNC(MediaMovieVideoComputePts);
