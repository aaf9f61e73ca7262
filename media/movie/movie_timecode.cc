/*
 * Turns a time code into ticks and a tick rate. MediaMovieTimecodeToTime picks a converter by rate
 * code and counting; the converter has TimecodePlain or TimecodeDrop turn hours, minutes and
 * seconds into ticks, and TimecodeStore adds the single pictures and fields and writes both
 * results. Codes are counted at the nominal rate but the result carries the true one, so a picture
 * lasts 1000 / divisor ticks at rate / divisor ticks per second.
 */
#include "media/movie/movie_timecode.h"

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using TimecodeConverter = void (*)(int32_t, uint32_t, uint32_t, uint32_t, int32_t);

// frame_rate_code 1 to 8: 23.976, 24, 25, 29.97, 30, 50, 59.94, 60 pictures per second.
constexpr int32_t kTimecodeRates[kMovieRateCodeCount] = {0, 23976, 24000, 25000, 29970, 30000, 50000, 59940, 60000, 0};
// Per rate code: the plain and the drop-frame converter (none for 25 and 50, whose nominal rate none counts,
// and no drop-frame counting at the whole rates).
constexpr TimecodeConverter kTimecodeConverters[kMovieRateCodeCount][2] = {
    {nullptr, nullptr}, {MediaMovieTimecodeConv24, MediaMovieTimecodeConv24Drop}, {MediaMovieTimecodeConv24, nullptr},
    {nullptr, nullptr}, {MediaMovieTimecodeConv30, MediaMovieTimecodeConv30Drop}, {MediaMovieTimecodeConv30, nullptr},
    {nullptr, nullptr}, {MediaMovieTimecodeConv60, MediaMovieTimecodeConv60Drop}, {MediaMovieTimecodeConv60, nullptr},
    {nullptr, nullptr},
};

// Pairs of pictures per hour, per minute and per second of drop-frame counting.
struct TimecodeDropCounts {
  // Each set has to agree with the minutes / 10 term in TimecodeDrop: an hour is 60 minutes plus 6
  // extra pairs, as in 60 * 899 + 6 = 53946.
  int32_t hour, minute, second;
};

// Keeps the low 32 bits, so a long time wraps instead of saturating: at 6000 ticks per second,
// 357914 seconds make 2147484000 ticks, stored as -2147483296.
int32_t TimecodeWrap(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Picture and field ticks after `base_pictures` pictures.
void TimecodeStore(const MovieTimecode& code, int64_t base_ticks, int32_t rate, uint32_t out_ticks, uint32_t out_rate,
                   int32_t divisor) {
  // Exact for the divisors MediaMovieTimecodeToTime passes: 4 gives 250 ticks and 10 gives 100.
  // Both are even, so the half picture used for field_offset (125 or 50 ticks) is whole as well.
  const int64_t picture = 1000 / divisor;
  const int64_t ticks = base_ticks + (static_cast<int64_t>(code.pictures) + code.temporal_reference) * picture +
                        (picture / 2) * static_cast<int16_t>(code.field_offset);
  rex::Store<int32_t>(out_ticks, TimecodeWrap(ticks));
  rex::Store<int32_t>(out_rate, rate / divisor);
}

void TimecodePlain(int32_t nominal, int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate,
                   int32_t divisor) {
  const MovieTimecode& code = *rex::GuestPtr<MovieTimecode>(record);
  const int64_t seconds = (static_cast<int64_t>(code.hours) * 60 + code.minutes) * 60 + code.seconds;
  // One hour at rate code 4 is 3600 * 3000 = 10800000 ticks at 2997 per second, about 3603.6
  // seconds: thirty counted pictures last slightly longer than a second at 29.97.
  TimecodeStore(code, seconds * (1000 * nominal / divisor), rate, out_ticks, out_rate, divisor);
}

void TimecodeDrop(const TimecodeDropCounts& counts, int32_t rate, uint32_t record, uint32_t out_ticks,
                  uint32_t out_rate, int32_t divisor) {
  const MovieTimecode& code = *rex::GuestPtr<MovieTimecode>(record);
  // Minutes / 10 gives back the pair that each tenth minute does not drop. With the 30-picture
  // counts, ten minutes are 10 * 899 + 1 = 8991 pairs, or 17982 pictures; at 100 ticks each that
  // is 1798200 ticks, exactly 600 seconds at 2997.
  const int64_t pairs = static_cast<int64_t>(code.hours) * counts.hour +
                        static_cast<int64_t>(code.minutes) * counts.minute + code.minutes / 10 +
                        static_cast<int64_t>(code.seconds) * counts.second;
  TimecodeStore(code, 2 * pairs * (1000 / divisor), rate, out_ticks, out_rate, divisor);
}

}  // namespace

int32_t MediaMovieRateOfCode(int32_t rate_code) {
  return rate_code >= 0 && rate_code < kMovieRateCodeCount ? kTimecodeRates[rate_code] : 0;
}

void MediaMovieTimecodeClear(uint32_t record) { *rex::GuestPtr<MovieTimecode>(record) = MovieTimecode{}; }

void MediaMovieTimecodeEntryInit(uint32_t entry, int32_t value) {
  auto* view = rex::GuestPtr<MovieTimecodeEntry>(entry);
  view->valid = 0;
  MediaMovieTimecodeClear(rex::GuestAddressOf(&view->timecode));
  view->count = value;
  view->scale = 1;
}

void MediaMovieTimecodeToTime(uint32_t record, uint32_t out_ticks, uint32_t out_rate) {
  const MovieTimecode& code = *rex::GuestPtr<MovieTimecode>(record);
  const int32_t rate_code = code.rate_code;
  const int32_t counting = code.drop_frame;
  TimecodeConverter converter = nullptr;
  // Both values index the table, so both are checked first. A value out of range leaves the
  // converter null and shares the error path with the table's empty entries, such as rate code 3.
  if (rate_code >= 0 && rate_code < kMovieRateCodeCount && (counting == 0 || counting == 1)) {
    converter = kTimecodeConverters[rate_code][counting];
  }
  if (converter == nullptr) {
    MediaMovieError(0, kMovieTimecodeUnsupported);
    rex::Store<int32_t>(out_ticks, 0);
    // A rate of 1 keeps the pair a valid fraction, zero seconds, for a caller that divides by it.
    rex::Store<int32_t>(out_rate, 1);
    return;
  }
  // 23976 is not a multiple of 10 but 4 divides it exactly, giving 5994; the other rates that have
  // a converter divide by 10 without a remainder.
  converter(kTimecodeRates[rate_code], record, out_ticks, out_rate, rate_code == 1 ? 4 : 10);
}

void MediaMovieTimecodeConv24(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate, int32_t divisor) {
  TimecodePlain(24, rate, record, out_ticks, out_rate, divisor);
}
void MediaMovieTimecodeConv30(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate, int32_t divisor) {
  TimecodePlain(30, rate, record, out_ticks, out_rate, divisor);
}
void MediaMovieTimecodeConv60(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate, int32_t divisor) {
  TimecodePlain(60, rate, record, out_ticks, out_rate, divisor);
}
void MediaMovieTimecodeConv24Drop(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate,
                                  int32_t divisor) {
  TimecodeDrop({43146, 719, 12}, rate, record, out_ticks, out_rate, divisor);
}
void MediaMovieTimecodeConv30Drop(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate,
                                  int32_t divisor) {
  // An hour of 53946 pairs is 107892 pictures: 108000 less two for each of the 54 minutes that are
  // not a multiple of ten.
  TimecodeDrop({53946, 899, 15}, rate, record, out_ticks, out_rate, divisor);
}
void MediaMovieTimecodeConv60Drop(int32_t rate, uint32_t record, uint32_t out_ticks, uint32_t out_rate,
                                  int32_t divisor) {
  TimecodeDrop({107946, 1799, 30}, rate, record, out_ticks, out_rate, divisor);
}

void MediaMovieGetFrameRate(uint32_t handle, uint32_t out_scale, uint32_t out_rate) {
  const int32_t rate_code = rex::GuestPtr<MovieHandle>(handle)->rate_code;
  // Scale 0 lets the caller tell the assumed 29970 from a rate the movie states. A nonzero code
  // without a table rate gives scale 1000 with rate 0.
  rex::Store<int32_t>(out_scale, rate_code != 0 ? 1000 : 0);
  rex::Store<int32_t>(out_rate, rate_code != 0 ? MediaMovieRateOfCode(rate_code) : 29970);
}

REX_FUNC(MediaMovieRateOfCode);
REX_FUNC(MediaMovieTimecodeClear);
REX_FUNC(MediaMovieTimecodeEntryInit);
REX_FUNC(MediaMovieTimecodeToTime);
REX_FUNC(MediaMovieTimecodeConv24);
REX_FUNC(MediaMovieTimecodeConv30);
REX_FUNC(MediaMovieTimecodeConv60);
REX_FUNC(MediaMovieTimecodeConv24Drop);
REX_FUNC(MediaMovieTimecodeConv30Drop);
REX_FUNC(MediaMovieTimecodeConv60Drop);
REX_FUNC(MediaMovieGetFrameRate);
