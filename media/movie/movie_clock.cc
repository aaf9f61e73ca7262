/*
 * Combines a source position that may advance unevenly with a fast timer into a smooth time. The
 * clock keeps a base, a pair of timer ticks and value, and extends it by the elapsed ticks;
 * corrections work by moving that base. Its phase says how: 0 waits for the source to move, 1
 * follows it, 2 recovers after steps made during a hold. Initialisation comes first, then the
 * settings, then one step per reading, which passes through the update and ends with a line in the
 * optional log. The log is one buffer shared by all clocks.
 */
#include "media/movie/movie_clock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "media/movie/movie_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MovieClockLog, gMovieClockLog);

namespace {

constexpr int64_t kClockMicroseconds = 1000000;
// The column names follow the order of the arguments in MediaMovieClockLog, so a column added or
// moved there must change here too.
constexpr std::string_view kClockLogHeader =
    "movie clock log\n"
    "clock elapsed_s elapsed_ms ticks_high ticks_low ticks_low31 high source output source-output high-output "
    "wait_max wait_min recover_max recover_min track_max track_min hold phase resets jumps wait_rebases "
    "recover_rebases forward backward mean_push mean base_timer base_value events player\n";

MovieClock& ClockAt(uint32_t clock) { return *rex::GuestPtr<MovieClock>(clock); }

// a × b / c with the product in 128 bits; 0 for a zero divisor.
int64_t ClockMulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  return static_cast<int64_t>(static_cast<__int128>(a) * b / c);
}

// A time converted into ticks of `scale`.
int64_t ClockTicks(const MovieTime& time, int64_t scale) { return ClockMulDiv(time.value, scale, time.scale); }

void ClockSetTime(MovieTime& field, uint32_t time) { field = *rex::GuestPtr<MovieTime>(time); }

// Keeps the low 32 bits and wraps instead of saturating: 0x100000005 becomes 5.
int32_t ClockLow(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// The layout of the timer reading that callers pass by address, so the order and width of the
// fields are fixed.
struct ClockTimer {
  rex::be<int64_t> count;
  rex::be<int64_t> frequency;
};

// The clock value at timer ticks `elapsed`: 0 without a base.
int64_t ClockValueAt(const MovieClock& clock, int64_t elapsed, int64_t scale, int64_t frequency) {
  // -1 marks a clock whose line has not been started.
  if (clock.base_timer == -1) return 0;
  // For a base of 1000 ticks and value 48000, at 1500 ticks with frequency 1000 and scale 48000,
  // the result is 48000 + 24000 = 72000.
  return clock.base_value + ClockMulDiv(elapsed - clock.base_timer, scale, frequency);
}

// Restarts the line so that it passes through `value` at `elapsed`. Both halves must change
// together, or the time already counted would be added again.
void ClockRebase(MovieClock& clock, int64_t elapsed, int64_t value) {
  clock.base_timer = elapsed;
  clock.base_value = value;
}

}  // namespace

// Puts every field into its starting state, so settings made before this call are lost. It also
// restarts the shared log, which clears the lines of any other clock.
void MediaMovieClockInit(uint32_t address) {
  MovieClock& clock = ClockAt(address);
  clock = MovieClock{};
  clock.enabled = 1;
  clock.source_lock = 1;
  clock.window = 10;
  // A scale of 1 instead of 0 keeps conversions from these times meaningful before the first
  // update has stored real ones.
  for (MovieTime* time : {&clock.last_source, &clock.last_output}) *time = MovieTime{0, 1};
  clock.last_timer_frequency = 1;
  // Default limits: a mean difference above 16.683 ms is corrected gradually, and a single
  // difference above 200 ms at once.
  clock.drift = MovieTime{16683, kClockMicroseconds};
  clock.jump = MovieTime{200000, kClockMicroseconds};
  clock.first_offset = MovieTime{0, kClockMicroseconds};
  clock.rebase_offset = MovieTime{0, kClockMicroseconds};
  // Zero is a possible tick count, so -1 stands for not yet taken, here and in the base below.
  clock.timer_origin = -1;
  clock.base_timer = -1;
  clock.speed_numerator = 1;
  clock.speed_denominator = 1;
  MediaMovieClockLogStart();
}

void MediaMovieClockSetEnabled(uint32_t clock, int32_t value) { ClockAt(clock).enabled = value; }
void MediaMovieClockSetHold(uint32_t clock, int32_t value) { ClockAt(clock).hold = value; }
void MediaMovieClockSetLock(uint32_t clock, int32_t value) { ClockAt(clock).source_lock = value; }
void MediaMovieClockSetWindow(uint32_t clock, int32_t n) {
  // Values of 0 or less leave the old window in place, and larger ones are cut to the size of the
  // sample array.
  if (n > 0) ClockAt(clock).window = std::min(n, kMovieClockSamples);
}
// This setter and the three below copy the time, so the caller may pass a stack local.
void MediaMovieClockSetDrift(uint32_t clock, uint32_t time) { ClockSetTime(ClockAt(clock).drift, time); }
void MediaMovieClockSetJump(uint32_t clock, uint32_t time) { ClockSetTime(ClockAt(clock).jump, time); }
void MediaMovieClockSetFirstOffset(uint32_t clock, uint32_t time) { ClockSetTime(ClockAt(clock).first_offset, time); }
void MediaMovieClockSetRebaseOffset(uint32_t clock, uint32_t time) { ClockSetTime(ClockAt(clock).rebase_offset, time); }
void MediaMovieClockSetSpeed(uint32_t clock, int32_t numerator, int32_t denominator) {
  ClockAt(clock).speed_numerator = numerator;
  ClockAt(clock).speed_denominator = denominator;
}

// Moves the output by one step while the clock is unlocked. The event is counted in either case,
// and two or more of them during a hold send the next update into the recovery phase.
void MediaMovieClockAdvance(uint32_t address, uint32_t duration) {
  MovieClock& clock = ClockAt(address);
  clock.event_count = clock.event_count + 1;
  if (clock.source_lock != 0) return;
  const MovieTime& step = *rex::GuestPtr<MovieTime>(duration);
  // The step is converted to the output's own scale before it is added, as the two may differ.
  clock.last_output.value = clock.last_output.value + ClockMulDiv(step.value, clock.last_output.scale, step.scale);
}

// Applies the playback speed around the update. At speed 2/1 a source scale of 48000 becomes
// 96000, so the prediction gains 96000 ticks per timer second, and the output goes back to the
// caller with scale 48000.
void MediaMovieClockStep(uint32_t address, uint32_t source, uint32_t timer, uint32_t out) {
  const MovieClock& clock = ClockAt(address);
  const int32_t numerator = clock.speed_numerator;
  const int32_t denominator = clock.speed_denominator;
  if (numerator == denominator) {
    MediaMovieClockUpdate(address, source, timer, out);
    return;
  }
  const MovieTime& given = *rex::GuestPtr<MovieTime>(source);
  rex::GuestLocal<MovieTime[2]> times;  // the scaled source and the update's output
  (*times)[0] = MovieTime{given.value, ClockMulDiv(given.scale, numerator, denominator)};
  MediaMovieClockUpdate(address, times.address(), timer, times.address() + sizeof(MovieTime));
  *rex::GuestPtr<MovieTime>(out) = MovieTime{(*times)[1].value, given.scale};
}

// Works in this order: accept the reading, choose the phase, move the base as that phase requires,
// then compute and record the output. `out` is written last, apart from the early pass-through.
void MediaMovieClockUpdate(uint32_t address, uint32_t source, uint32_t timer, uint32_t out) {
  MovieClock& clock = ClockAt(address);
  MovieTime& given = *rex::GuestPtr<MovieTime>(source);
  MovieTime& result = *rex::GuestPtr<MovieTime>(out);
  const ClockTimer& reading = *rex::GuestPtr<ClockTimer>(timer);
  const int64_t frequency = reading.frequency;
  // A frequency of 1 or a disabled clock passes the source straight through and leaves the clock's
  // state unchanged.
  if (frequency == 1 || clock.enabled == 0) {
    result = given;
    return;
  }
  // Ticks are counted from the first reading, so the first elapsed value is 0.
  if (clock.timer_origin == -1) clock.timer_origin = reading.count;
  const int64_t elapsed = reading.count - clock.timer_origin;
  // A source that goes back is lifted to its highest value so far. The change is made in the
  // caller's time itself, and the stored last source shows it as well.
  if (clock.source_high > given.value) given.value = clock.source_high;
  const int64_t scale = given.scale;
  const int64_t source_value = given.value;

  const bool had_base = clock.base_timer != -1;
  // While held, tracking falls back to waiting, and two or more counted steps select recovery. A
  // clock without a base gets one here, so on release it uses the rebase offset and not the first
  // one.
  if (clock.hold == 1) {
    if (clock.phase == 1) clock.phase = 0;
    if (clock.event_count >= 2) clock.phase = 2;
    if (!had_base) ClockRebase(clock, elapsed, source_value);
  } else if (clock.phase == 0 || clock.phase == 2) {
    // After the lift above, a value greater than the old high means real movement, which is what
    // starts tracking again.
    if (source_value > clock.source_high) {
      clock.phase = 1;
      const MovieTime& offset = had_base ? clock.rebase_offset : clock.first_offset;
      ClockRebase(clock, elapsed, source_value + ClockTicks(offset, scale));
      MediaMovieClockResetSamples(address);
    } else if (clock.source_lock == 0) {
      // An unlocked clock need not wait for its source, so it starts running from the base it has.
      clock.phase = 1;
    }
  }
  const int64_t high = std::max<int64_t>(clock.source_high, source_value);
  clock.source_high = high;
  const int64_t prediction = ClockValueAt(clock, elapsed, scale, frequency);

  // While waiting, the prediction may run up to the highest source value but not beyond it. Past
  // that point the line is restarted there, or at the last output when unlocked, so that the
  // output stands still.
  if (clock.phase == 0) {
    if (prediction > high) {
      ClockRebase(clock, elapsed, clock.source_lock == 0 ? static_cast<int64_t>(clock.last_output.value) : high);
      clock.waiting_rebases = clock.waiting_rebases + 1;
    }
  } else if (clock.phase == 2) {
    // Recovery restarts the line on every update. For an unlocked clock it starts at the last
    // output, which is where MediaMovieClockAdvance has put its steps.
    ClockRebase(clock, elapsed, clock.source_lock == 0 ? static_cast<int64_t>(clock.last_output.value) : high);
    clock.recovery_rebases = clock.recovery_rebases + 1;
  } else if (clock.phase == 1 && clock.source_lock == 1) {
    const int64_t difference = source_value - prediction;
    // With the default jump and a scale of 48000 the limit is 9600 ticks. Beyond it the clock goes
    // straight to the source, and the old samples are dropped because they were measured against
    // the old line.
    if (std::llabs(difference) > ClockTicks(clock.jump, scale)) {
      ClockRebase(clock, elapsed, source_value);
      MediaMovieClockResetSamples(address);
      clock.jump_rebases = clock.jump_rebases + 1;
    } else {
      MediaMovieClockPush(address, ClockLow(difference));
      const int64_t mean = clock.mean;
      const int64_t limit = ClockTicks(clock.drift, scale);
      if (std::llabs(mean) > limit) {
        // Counts the mean in half limits and corrects by one half less. With a limit of 800, a
        // mean of 1000 gives quotient 2, step 1 and a correction of 400; a mean of -1000 gives
        // -400. What remains is below the limit, so small differences do not make the output
        // swing.
        const int64_t quotient = limit != 0 ? 2 * mean / limit : 0;
        int64_t step = 0;
        if (mean > limit) {
          step = quotient - 1;
          clock.forward_corrections = ClockLow(clock.forward_corrections + step);
        } else {
          step = quotient + 1;
          clock.backward_corrections = ClockLow(clock.backward_corrections - step);
        }
        const int64_t correction = limit * step / 2;
        ClockRebase(clock, elapsed, prediction + correction);
        // The stored samples must follow the moved line. Left as they were, they would have the
        // same drift corrected a second time on the next update.
        MediaMovieClockShift(address, ClockLow(correction));
      }
    }
  }

  MovieTime output{ClockValueAt(clock, elapsed, scale, frequency), scale};
  // After a backward correction the output waits at its last value until the line has caught up,
  // so time does not run back.
  if (output.value < clock.last_output.value) output = clock.last_output;
  result = output;
  clock.last_source = given;
  clock.last_timer_ticks = elapsed;
  clock.last_timer_frequency = frequency;
  clock.last_output = output;

  // Records how far the source is ahead of or behind the output, with separate extremes for each
  // phase.
  const int32_t gap = ClockLow(source_value) - ClockLow(output.value);
  rex::be<int32_t>* extremes[2] = {&clock.tracking_max, &clock.tracking_min};
  if (clock.phase == 0) {
    extremes[0] = &clock.waiting_max;
    extremes[1] = &clock.waiting_min;
  } else if (clock.phase == 2) {
    extremes[0] = &clock.recovery_max;
    extremes[1] = &clock.recovery_min;
  }
  if (gap > *extremes[0]) *extremes[0] = gap;
  if (gap < *extremes[1]) *extremes[1] = gap;
  // The line is written before the events are cleared so that it shows their count. Clearing them
  // starts the count for the next update.
  MediaMovieClockLog(address);
  clock.event_count = 0;
}

// The samples are zeroed as well as the count, because the mean reads the whole window regardless
// of how many were pushed.
void MediaMovieClockResetSamples(uint32_t address) {
  MovieClock& clock = ClockAt(address);
  for (auto& sample : clock.samples) sample = 0;
  clock.sample_resets = clock.sample_resets + 1;
  clock.sample_count = 0;
}

// Divides by the window and not by the samples present. One sample of 8000 in a window of 10 gives
// 800, so corrections start gently after a reset.
int32_t MediaMovieClockMean(uint32_t address) {
  const MovieClock& clock = ClockAt(address);
  const int32_t window = std::min<int32_t>(clock.window, kMovieClockSamples);
  if (window <= 0) return 0;
  int64_t sum = 0;
  for (int32_t index = 0; index < window; ++index) sum += clock.samples[index];
  return static_cast<int32_t>(sum / window);
}

void MediaMovieClockPush(uint32_t address, int32_t difference) {
  MovieClock& clock = ClockAt(address);
  const int32_t window = std::clamp<int32_t>(clock.window, 1, kMovieClockSamples);
  // Uses the array as a ring as long as the window: with a window of 10 and a count of 12, entry 2
  // is replaced.
  clock.samples[static_cast<uint32_t>(static_cast<int32_t>(clock.sample_count)) % static_cast<uint32_t>(window)] =
      difference;
  clock.sample_count = clock.sample_count + 1;
  const int32_t mean = MediaMovieClockMean(address);
  // This copy keeps the mean as it was at the push, while MediaMovieClockShift may change the
  // other one afterwards. The log shows both.
  clock.mean_at_push = mean;
  clock.mean = mean;
}

// Lowers the samples by the correction just made to the line: 1000 becomes 600 after a correction
// of 400. The mean is then taken again from the shifted samples.
void MediaMovieClockShift(uint32_t address, int32_t difference) {
  MovieClock& clock = ClockAt(address);
  const int32_t window = std::min<int32_t>(clock.window, kMovieClockSamples);
  for (int32_t index = 0; index < window; ++index) {
    clock.samples[index] = ClockLow(static_cast<int64_t>(clock.samples[index]) - difference);
  }
  clock.mean = MediaMovieClockMean(address);
}

// Does nothing without a buffer. Otherwise it clears the buffer, writes the header and remembers
// the place after it, to which the log returns when it is full.
void MediaMovieClockLogStart() {
  MovieClockLog& log = *gMovieClockLog;
  if (log.buffer == 0) return;
  const uint32_t size = log.size;
  std::memset(rex::GuestPtr<uint8_t>(log.buffer), 0, size);
  // The header is cut to leave at least one zero byte behind it, and a size of 0 copies nothing.
  const auto header = static_cast<uint32_t>(std::min<size_t>(kClockLogHeader.size(), size == 0 ? 0 : size - 1));
  std::memcpy(rex::GuestPtr<char>(log.buffer), kClockLogHeader.data(), header);
  log.write = log.buffer + header;
  log.line_start = log.buffer + header;
}

// Formats one line from the clock's stored state and leaves the clock unchanged. When the end of
// the buffer is near, writing goes on after the header over the oldest lines.
void MediaMovieClockLog(uint32_t address) {
  MovieClockLog& log = *gMovieClockLog;
  if (log.buffer == 0) return;
  const MovieClock& clock = ClockAt(address);
  const int64_t ticks = clock.last_timer_ticks;
  const int64_t frequency = clock.last_timer_frequency;
  const auto ticks_bits = static_cast<uint64_t>(ticks);
  const auto low = static_cast<uint32_t>(ticks_bits);
  std::string line = fmt::format(
      "{:08X} {} {} {:08X} {:08X} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}\n",
      address, frequency != 0 ? ticks / frequency : 0, ClockMulDiv(ticks, 1000, frequency),
      static_cast<uint32_t>(ticks_bits >> 32), low, low & 0x7FFFFFFF, ClockLow(clock.source_high),
      ClockLow(clock.last_source.value), ClockLow(clock.last_output.value),
      ClockLow(clock.last_source.value - clock.last_output.value),
      ClockLow(clock.source_high - clock.last_output.value), static_cast<int32_t>(clock.waiting_max),
      static_cast<int32_t>(clock.waiting_min), static_cast<int32_t>(clock.recovery_max),
      static_cast<int32_t>(clock.recovery_min), static_cast<int32_t>(clock.tracking_max),
      static_cast<int32_t>(clock.tracking_min), static_cast<int32_t>(clock.hold), static_cast<int32_t>(clock.phase),
      static_cast<int32_t>(clock.sample_resets), static_cast<int32_t>(clock.jump_rebases),
      static_cast<int32_t>(clock.waiting_rebases), static_cast<int32_t>(clock.recovery_rebases),
      static_cast<int32_t>(clock.forward_corrections), static_cast<int32_t>(clock.backward_corrections),
      static_cast<int32_t>(clock.mean_at_push), static_cast<int32_t>(clock.mean), ClockLow(clock.base_timer),
      ClockLow(clock.base_value), static_cast<int32_t>(clock.event_count), static_cast<uint32_t>(log.player_word));
  // Leaves room for the terminating zero. A line that is cut here also loses its line break.
  line.resize(std::min<size_t>(line.size(), kMovieClockLineSize - 1));
  const uint32_t end = log.buffer + log.size;
  // A line that would not fit before the buffer's end starts again after the header.
  if (log.write + line.size() + 1 > end) log.write = log.line_start;
  if (log.write + line.size() + 1 > end) return;  // a buffer too small for any line
  std::memcpy(rex::GuestPtr<char>(log.write), line.c_str(), line.size() + 1);
  // The terminating zero is copied but not counted, so the next line overwrites it and the text
  // stays continuous.
  log.write = log.write + static_cast<uint32_t>(line.size());
  // Returns to the first line as soon as the position enters the reserve at the end. Limiting the
  // reserve to the buffer's size keeps the comparison from falling before the buffer's start.
  if (log.write >= end - std::min<uint32_t>(kMovieClockLogReserve, log.size)) log.write = log.line_start;
}

REX_FUNC(MediaMovieClockInit);
REX_FUNC(MediaMovieClockSetEnabled);
REX_FUNC(MediaMovieClockSetHold);
REX_FUNC(MediaMovieClockSetLock);
REX_FUNC(MediaMovieClockSetWindow);
REX_FUNC(MediaMovieClockSetDrift);
REX_FUNC(MediaMovieClockSetJump);
REX_FUNC(MediaMovieClockSetFirstOffset);
REX_FUNC(MediaMovieClockSetRebaseOffset);
REX_FUNC(MediaMovieClockSetSpeed);
REX_FUNC(MediaMovieClockAdvance);
REX_FUNC(MediaMovieClockStep);
REX_FUNC(MediaMovieClockUpdate);
REX_FUNC(MediaMovieClockResetSamples);
REX_FUNC(MediaMovieClockMean);
REX_FUNC(MediaMovieClockPush);
REX_FUNC(MediaMovieClockShift);
REX_FUNC(MediaMovieClockLogStart);
REX_FUNC(MediaMovieClockLog);
