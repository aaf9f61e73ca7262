/*
 * Decides when pictures are shown, skipped or held back, and keeps the counters and histories
 * behind those decisions in the movie handle and its sync record. A presentation check runs from
 * MediaMoviePresentCheck to MediaMoviePictureDecision, which compares the picture's time with the
 * movie clock itself or hands over to the fallback or tolerant test. Skipping, pacing, interval
 * tracking and the value queue work beside that path. The limiter runs under the stream lock, the
 * queue and running total under the queue lock.
 */
#include "media/movie/movie_timing.h"

#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<int32_t>, gMovieRefreshRate);
REX_GLOBAL(rex::be<int32_t>, gMovieFallbackRate);

namespace {

constexpr int64_t kTimingToleranceUnits = 10000;  // tolerance units per second
constexpr int64_t kTimingTwoPeriods = 2000;       // thousandths of a refresh period
constexpr int32_t kTimingCadenceRateCodes = 2;    // rate codes of 24 frames per second or less
constexpr uint32_t kTimingPayloadTicks = 20;
constexpr uint32_t kTimingPayloadRate = 24;

MovieHandle& TimingHandle(uint32_t handle) { return *rex::GuestPtr<MovieHandle>(handle); }

// P/Ps is not after C/Cs.
bool TimingNotAfter(int64_t picture, int64_t picture_rate, int64_t clock, int64_t clock_rate) {
  // Multiplying crosswise avoids rounding but needs positive rates. Equal times count as due.
  // Picture 100 at 2997 is due at clock 1602 of 48000 (4800000 <= 4801194) but not at 1601
  // (4798197). The clock can exceed 32 bits once a lead is added, hence the 128-bit products.
  return static_cast<__int128>(picture) * clock_rate <= static_cast<__int128>(clock) * picture_rate;
}

void TimingCount(uint32_t handle, rex::be<uint32_t>& counter, uint32_t callback, uint32_t user, uint32_t n,
                 uint32_t argument) {
  // Counted before the call, so the callback sees the new value. Its last argument is the address
  // of decoded_pictures for skipped pictures too, and it is called even when n is 0.
  counter = counter + n;
  if (callback != 0) {
    rex::GuestCall(callback, user, argument, handle + static_cast<uint32_t>(offsetof(MovieHandle, decoded_pictures)));
  }
}

}  // namespace

uint32_t MediaMovieGetClock(uint32_t handle, uint32_t out_ticks, uint32_t out_rate) {
  const MovieSyncRecord& sync = TimingHandle(handle).sync;
  rex::Store<int32_t>(out_ticks, sync.clock_ticks);
  rex::Store<int32_t>(out_rate, sync.clock_rate);
  return 0;
}

void MediaMovieGetControlWords(uint32_t handle, uint32_t out_a, uint32_t out_b) {
  const MovieSyncRecord& sync = TimingHandle(handle).sync;
  rex::Store<int32_t>(out_a, sync.control_a);
  rex::Store<int32_t>(out_b, sync.control_b);
}

uint32_t MediaMoviePresentCheckRecord(uint32_t handle, uint32_t payload) {
  if (payload == 0) return 0;
  return MediaMoviePresentCheck(handle, rex::Load<int32_t>(payload + kTimingPayloadTicks),
                                rex::Load<int32_t>(payload + kTimingPayloadRate));
}

uint32_t MediaMoviePresentCheck(uint32_t handle, int32_t ticks, int32_t rate) {
  const MovieHandle& movie = TimingHandle(handle);
  // A nonzero hold parameter answers 1 without looking at the clock or touching the late-picture
  // memory.
  if (movie.params[kMovieParamPresentHold] != 0) return 1;
  // The decision is written through a guest address, so the result needs guest stack space. Each
  // path of MediaMoviePictureDecision stores a verdict, so none is set beforehand.
  rex::GuestLocal<rex::be<int32_t>> verdict;
  MediaMoviePictureDecision(handle, ticks, rate, verdict.address(), movie.params[kMovieParamPresentLead]);
  return static_cast<uint32_t>(static_cast<int32_t>(*verdict));
}

void MediaMoviePictureDecision(uint32_t handle, int32_t ticks, int32_t rate, uint32_t out_verdict, int32_t lead) {
  const MovieHandle& movie = TimingHandle(handle);
  const int32_t mode = movie.params[kMovieParamPresentMode];
  if (mode == 0) {
    rex::Store<int32_t>(out_verdict, 1);
    return;
  }
  const int32_t clock_rate = movie.sync.clock_rate;
  // A clock rate of 1 selects the fallback count instead of the clock; this is tested before the
  // mode, so modes 1 and above both give way to it.
  if (clock_rate == 1) {
    MediaMoviePictureDueFallback(handle, ticks, rate, out_verdict);
    return;
  }
  int64_t clock = movie.sync.clock_ticks;
  // The lead is in thousandths of a refresh period: lead 1000 at 59940 moves a 48000 clock ahead
  // by 48000 * 1000 / 59940 = 800 ticks, about one refresh. The zero test also guards the
  // division.
  if (const int32_t refresh = *gMovieRefreshRate; refresh != 0)
    clock += static_cast<int64_t>(clock_rate) * lead / refresh;
  if (mode == 1) {
    rex::Store<int32_t>(out_verdict, TimingNotAfter(ticks, rate, clock, clock_rate) ? 1 : 0);
    return;
  }
  MediaMoviePictureDueTolerant(handle, ticks, rate, clock, clock_rate, out_verdict);
}

void MediaMoviePictureDueFallback(uint32_t handle, int32_t ticks, int32_t rate, uint32_t out_verdict) {
  MovieSyncRecord& sync = TimingHandle(handle).sync;
  // A negative count marks a fresh start: the picture is shown at once and counting begins at 0.
  // The count is not advanced here.
  if (sync.fallback_count < 0) {
    sync.fallback_count = 0;
    rex::Store<int32_t>(out_verdict, 1);
    return;
  }
  rex::Store<int32_t>(out_verdict, TimingNotAfter(ticks, rate, sync.fallback_count, *gMovieFallbackRate) ? 1 : 0);
}

void MediaMoviePictureDueTolerant(uint32_t handle, int32_t picture_ticks, int32_t picture_rate, int64_t clock_ticks,
                                  int32_t clock_rate, uint32_t out_verdict) {
  MovieHandle& movie = TimingHandle(handle);
  MovieSyncRecord& sync = movie.sync;
  // A parameter of 50 at clock rate 48000 gives 240 ticks, or 5 ms. If this comes to 0, the early
  // and late tests cover every case and the window between them is never entered.
  const int64_t tolerance =
      static_cast<int64_t>(movie.params[kMovieParamTolerance]) * clock_rate / kTimingToleranceUnits;
  const auto due_by = [&](int64_t clock) { return TimingNotAfter(picture_ticks, picture_rate, clock, clock_rate); };
  int32_t verdict = 0;
  // With clock 48000, tolerance 240 and equal rates, a picture at 48241 is early, one at 47760 or
  // before is late, and those between are decided below. An early picture leaves the memory
  // unchanged.
  if (!due_by(clock_ticks + tolerance)) {
    verdict = 0;  // early
  } else if (due_by(clock_ticks - tolerance)) {
    verdict = 1;  // late: counted once per picture time
    // The same picture may be asked about repeatedly. Comparing with both remembered times keeps
    // it from being counted again, or counted after it was already decided inside the window.
    if (picture_ticks != sync.last_decided && picture_ticks != sync.last_counted) {
      sync.last_counted = picture_ticks;
      sync.late_count = sync.late_count + 1;
    }
  } else if (MediaMovieTestRunState(handle) == 0) {
    // In run state 0 the window is halved on the early side: in the example above, pictures up to
    // 48120 are shown and later ones wait. No earlier verdict is repeated here.
    if (due_by(clock_ticks + tolerance / 2)) {
      verdict = 1;
      sync.last_counted = picture_ticks;
      sync.late_count = sync.late_count + 1;
    }
  } else {
    // At 24 pictures per second on a 59.94 Hz output, pictures alternate between two and three
    // refreshes, so one late picture is tolerated before the verdict is taken afresh. Rate code 0
    // also passes this test.
    const int32_t cadence = *gMovieRefreshRate == kMovieRefreshNtsc && movie.rate_code <= kTimingCadenceRateCodes &&
                                    sync.control_a == sync.control_b
                                ? 1
                                : 0;
    // Near the edge, small clock jitter would flip a plain comparison, so the last verdict is
    // repeated until enough late pictures have gathered. The count then starts again from 0,
    // whichever way the verdict was reached.
    verdict = sync.late_count > cadence ? (due_by(clock_ticks) ? 1 : 0) : static_cast<int32_t>(sync.last_verdict);
    sync.late_count = 0;
    sync.last_verdict = verdict;
    sync.last_decided = picture_ticks;
  }
  rex::Store<int32_t>(out_verdict, verdict);
}

uint32_t MediaMovieNextPictureDue(uint32_t handle) {
  const MovieHandle& movie = TimingHandle(handle);
  if (movie.decoded_pictures == 0) return 1;
  const int32_t last = movie.last_presented_ticks;
  // Pictures were decoded but none presented yet, so there is no time to measure from.
  if (last == kMovieNoPresentedPicture) return 0;
  const int64_t last_rate = movie.last_presented_rate;
  // For a picture rate of 2997 this adds 2997 * 2000 / 59940 = 100 ticks. The period is fixed at
  // 59.94 Hz and does not follow gMovieRefreshRate.
  const int64_t due = last + last_rate * kTimingTwoPeriods / kMovieRefreshNtsc;
  return TimingNotAfter(due, last_rate, movie.sync.clock_ticks, movie.sync.clock_rate) ? 1 : 0;
}

void MediaMovieCountDecoded(uint32_t handle, uint32_t n, uint32_t argument) {
  MovieHandle& movie = TimingHandle(handle);
  TimingCount(handle, movie.decoded_pictures, movie.decoded_callback, movie.decoded_user, n, argument);
}

void MediaMovieCountSkipped(uint32_t handle, uint32_t n, uint32_t argument) {
  MovieHandle& movie = TimingHandle(handle);
  TimingCount(handle, movie.skipped_pictures, movie.skipped_callback, movie.skipped_user, n, argument);
}

uint32_t MediaMovieSkipWindow(uint32_t handle, uint32_t out_enabled) {
  const MovieHandle& movie = TimingHandle(handle);
  // Stored before the early return, because a result of 0 means both "window off" and "decode this
  // picture".
  rex::Store<int32_t>(out_enabled, movie.skip_window_enabled);
  if (movie.skip_window_enabled == 0) return 0;
  // The limits are compared as unsigned, so -1 becomes 4294967295: as a skip count it skips
  // practically everything, as a decode limit it is practically no limit. The counters move
  // through MediaMovieCountSkipped and MediaMovieCountDecoded, not here.
  if (movie.skipped_pictures < static_cast<uint32_t>(static_cast<int32_t>(movie.skip_count))) {
    MediaMovieTraceSkip(handle, 0);
    return 1;
  }
  if (movie.decoded_pictures >= static_cast<uint32_t>(static_cast<int32_t>(movie.decode_limit))) {
    MediaMovieTraceSkip(handle, 1);
    return 1;
  }
  return 0;
}

uint32_t MediaMoviePaceAllow(uint32_t handle) {
  MovieHandle& movie = TimingHandle(handle);
  if (movie.limiter_denominator == 0) return 1;
  MediaMovieStreamLock();
  // -1 asks for a restart; both counts go back to 0 together so that the ratio starts clean.
  if (movie.limiter_seen == -1) {
    movie.limiter_seen = 0;
    movie.limiter_passed = 0;
  }
  // With 1/2, the first picture passes at seen 0 (0 <= 0), seen 1 is refused (2 <= 1 fails) and
  // seen 2 passes (2 <= 2). Only limiter_passed advances here, so repeated calls at the same seen
  // count use up the allowance.
  const bool pass = static_cast<int64_t>(movie.limiter_passed) * movie.limiter_denominator <=
                    static_cast<int64_t>(movie.limiter_seen) * movie.limiter_numerator;
  if (pass) movie.limiter_passed = movie.limiter_passed + 1;
  MediaMovieStreamUnlock();
  return pass ? 1 : 0;
}

void MediaMovieIntervalUpdate(uint32_t sync_address, int32_t value) {
  MovieSyncRecord& sync = *rex::GuestPtr<MovieSyncRecord>(sync_address);
  // The first value has no predecessor, so it is remembered without producing a gap.
  if (sync.interval_last == kMovieIntervalNone) {
    sync.interval_last = value;
    return;
  }
  const int64_t difference = static_cast<int64_t>(value) - sync.interval_last;
  if (difference == 0) return;
  sync.interval_last = value;
  const auto gap = static_cast<int32_t>(difference);
  if (gap >= sync.interval_largest) sync.interval_largest = gap;
  if (gap <= sync.interval_smallest) sync.interval_smallest = gap;
  const int32_t peak = sync.interval_peak;
  if (peak == kMovieIntervalNoPeak || peak <= gap) {
    sync.interval_peak = gap;
    return;
  }
  // The peak rises at once but falls by an eighth of the excess: peak 100 with gap 20 becomes 90,
  // then 82. Once the excess is below 8 the step is 0 and the peak drops straight to the gap, as
  // otherwise it would never reach it.
  const int32_t step = static_cast<int32_t>((static_cast<int64_t>(peak) - gap) / 8);
  sync.interval_peak = step != 0 ? peak - step : gap;
}

int32_t MediaMovieIntervalPredict(uint32_t sync_address, int32_t now) {
  const MovieSyncRecord& sync = *rex::GuestPtr<MovieSyncRecord>(sync_address);
  const int64_t last = sync.interval_last;
  // Tries the recent peak first, then the largest gap seen. With last 1000, peak 90 and largest
  // 100, now 1050 gives 1090 and now 1095 gives 1100; from 1100 on, no prediction is left.
  if (now < last + sync.interval_peak) return static_cast<int32_t>(last + sync.interval_peak);
  if (now < last + sync.interval_largest) return static_cast<int32_t>(last + sync.interval_largest);
  return kMovieIntervalNoPeak;
}

void MediaMovieAddTotal(uint32_t handle, int32_t n) {
  MediaMovieQueueLock();
  MovieSyncRecord& sync = TimingHandle(handle).sync;
  // Added as unsigned so that an overflowing total wraps instead of being undefined.
  sync.running_total = static_cast<int32_t>(static_cast<uint32_t>(sync.running_total) + static_cast<uint32_t>(n));
  MediaMovieQueueUnlock();
}

uint32_t MediaMovieQueuePush(uint32_t handle, int32_t value, int32_t tag) {
  MediaMovieQueueLock();
  MovieSyncRecord& sync = TimingHandle(handle).sync;
  uint32_t stored = 0;
  // The written and read counts are not reduced to the queue size, so their difference is the fill
  // level. Slot order survives a 32-bit wrap of the counts if kMovieQueueSize is a power of two.
  if (sync.queue_written - sync.queue_read < static_cast<uint32_t>(kMovieQueueSize)) {
    // There is one tag for the whole queue: a pop returns the tag of the newest push, not the one
    // given with its value. A push refused by a full queue leaves it unchanged.
    sync.queue_tag = tag;
    sync.queue[sync.queue_written % kMovieQueueSize] = value;
    sync.queue_written = sync.queue_written + 1;
    stored = 1;
  }
  MediaMovieQueueUnlock();
  return stored;
}

uint32_t MediaMovieQueuePop(uint32_t handle, uint32_t out_value, uint32_t out_tag) {
  MediaMovieQueueLock();
  MovieSyncRecord& sync = TimingHandle(handle).sync;
  uint32_t taken = 0;
  if (sync.queue_written - sync.queue_read >= 1) {
    rex::Store<int32_t>(out_tag, sync.queue_tag);
    rex::Store<int32_t>(out_value, sync.queue[sync.queue_read % kMovieQueueSize]);
    sync.queue_read = sync.queue_read + 1;
    taken = 1;
  } else {
    // An empty queue leaves out_tag untouched. Since -1 can also be a queued value, the return
    // value is what tells the two apart.
    rex::Store<int32_t>(out_value, -1);
  }
  MediaMovieQueueUnlock();
  return taken;
}

uint32_t MediaMovieFractionNotAbove(int32_t a, int32_t b, int32_t c, int32_t d) {
  // Products of two 32-bit values stay within 2^62, so 64 bits are enough here, unlike in
  // TimingNotAfter.
  return static_cast<int64_t>(a) * d <= static_cast<int64_t>(b) * c ? 1 : 0;
}

REX_FUNC(MediaMovieGetClock);
REX_FUNC(MediaMovieGetControlWords);
REX_FUNC(MediaMoviePresentCheckRecord);
REX_FUNC(MediaMoviePresentCheck);
REX_FUNC(MediaMoviePictureDecision);
REX_FUNC(MediaMoviePictureDueFallback);
REX_FUNC(MediaMoviePictureDueTolerant);
REX_FUNC(MediaMovieNextPictureDue);
REX_FUNC(MediaMovieCountDecoded);
REX_FUNC(MediaMovieCountSkipped);
REX_FUNC(MediaMovieSkipWindow);
REX_FUNC(MediaMoviePaceAllow);
REX_FUNC(MediaMovieIntervalUpdate);
REX_FUNC(MediaMovieIntervalPredict);
REX_FUNC(MediaMovieAddTotal);
REX_FUNC(MediaMovieQueuePush);
REX_FUNC(MediaMovieQueuePop);
REX_FUNC(MediaMovieFractionNotAbove);
