// Picture presentation timing: whether a decoded picture is due against the
// movie clock (always, when due, or within a tolerance window with a memory
// of late pictures), the picture counters with their callbacks, the forced
// skip window, the picture-rate limiter, the interval tracker and the audio
// side's queue. Times are (ticks, ticks per second) pairs compared by
// cross-multiplication; every product here is formed in 64 bits or more.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMovieNoPresentedPicture = -5;
inline constexpr int32_t kMovieIntervalNone = -5;
inline constexpr int32_t kMovieIntervalNoPeak = 0x7FFFFFFF;
inline constexpr int32_t kMovieRefreshNtsc = 59940;  // thousandths of a hertz

// The output refresh rate in thousandths of a hertz (0: no lead), and the
// ticks per second of the fallback refresh count; both set by the player layer.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMovieRefreshRate);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMovieFallbackRate);

uint32_t MediaMovieGetClock(uint32_t handle, uint32_t out_ticks, uint32_t out_rate);
void MediaMovieGetControlWords(uint32_t handle, uint32_t out_a, uint32_t out_b);
// The picture slot payload's time (ticks at +20, rate at +24) through MediaMoviePresentCheck; 0 without a payload.
uint32_t MediaMoviePresentCheckRecord(uint32_t handle, uint32_t payload);
uint32_t MediaMoviePresentCheck(uint32_t handle, int32_t ticks, int32_t rate);
void MediaMoviePictureDecision(uint32_t handle, int32_t ticks, int32_t rate, uint32_t out_verdict, int32_t lead);
void MediaMoviePictureDueFallback(uint32_t handle, int32_t ticks, int32_t rate, uint32_t out_verdict);
void MediaMoviePictureDueTolerant(uint32_t handle, int32_t picture_ticks, int32_t picture_rate, int64_t clock_ticks,
                                  int32_t clock_rate, uint32_t out_verdict);
// 1 once two 59.94 Hz periods have passed since the last presented picture (or before any decoded picture).
uint32_t MediaMovieNextPictureDue(uint32_t handle);
void MediaMovieCountDecoded(uint32_t handle, uint32_t n, uint32_t argument);
void MediaMovieCountSkipped(uint32_t handle, uint32_t n, uint32_t argument);
// Skips the pictures up to the skip count, decodes up to the decode limit, then skips all.
uint32_t MediaMovieSkipWindow(uint32_t handle, uint32_t out_enabled);
// The rate limiter: 1 while passed × denominator <= seen × numerator.
uint32_t MediaMoviePaceAllow(uint32_t handle);
void MediaMovieIntervalUpdate(uint32_t sync, int32_t value);
int32_t MediaMovieIntervalPredict(uint32_t sync, int32_t now);
void MediaMovieAddTotal(uint32_t handle, int32_t n);
uint32_t MediaMovieQueuePush(uint32_t handle, int32_t value, int32_t tag);
uint32_t MediaMovieQueuePop(uint32_t handle, uint32_t out_value, uint32_t out_tag);
// 1 when a/b <= c/d for positive b and d, that is a × d <= b × c in 64 bits.
uint32_t MediaMovieFractionNotAbove(int32_t a, int32_t b, int32_t c, int32_t d);
