// The movie clock: turns the coarse source time that the player takes from
// the movie's audio into a smooth clock advanced by the timer, correcting its
// base when the averaged difference drifts past a threshold, re-basing on
// jumps, never going backwards; each update can append a line to a text log.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The clock log: a text buffer given by its user (no log while the address is
// 0), the write position, the start of the lines after the header, and the
// player layer's word printed last on each line.
struct MovieClockLog {
  rex::be<uint32_t> buffer;
  rex::be<uint32_t> size;
  rex::be<uint32_t> write;
  rex::be<uint32_t> line_start;
  rex::be<uint32_t> player_word;
};
REX_DECLARE_GLOBAL(MovieClockLog, gMovieClockLog);

inline constexpr uint32_t kMovieClockLineSize = 264;  // a line and its NUL
inline constexpr uint32_t kMovieClockLogReserve = 1024;

void MediaMovieClockInit(uint32_t clock);
void MediaMovieClockSetEnabled(uint32_t clock, int32_t value);
void MediaMovieClockSetHold(uint32_t clock, int32_t value);
void MediaMovieClockSetLock(uint32_t clock, int32_t value);
// n > 0 is stored, at most 60.
void MediaMovieClockSetWindow(uint32_t clock, int32_t n);
// Thresholds and offsets: the time pair at `time`.
void MediaMovieClockSetDrift(uint32_t clock, uint32_t time);
void MediaMovieClockSetJump(uint32_t clock, uint32_t time);
void MediaMovieClockSetFirstOffset(uint32_t clock, uint32_t time);
void MediaMovieClockSetRebaseOffset(uint32_t clock, uint32_t time);
void MediaMovieClockSetSpeed(uint32_t clock, int32_t numerator, int32_t denominator);
// One more event; a free-running clock also moves on by the duration.
void MediaMovieClockAdvance(uint32_t clock, uint32_t duration);
// source: a time pair, timer: {count, frequency} as two 64-bit words, out: a time pair.
void MediaMovieClockStep(uint32_t clock, uint32_t source, uint32_t timer, uint32_t out);
void MediaMovieClockUpdate(uint32_t clock, uint32_t source, uint32_t timer, uint32_t out);
void MediaMovieClockResetSamples(uint32_t clock);
int32_t MediaMovieClockMean(uint32_t clock);
void MediaMovieClockPush(uint32_t clock, int32_t difference);
void MediaMovieClockShift(uint32_t clock, int32_t difference);
void MediaMovieClockLogStart();
void MediaMovieClockLog(uint32_t clock);
