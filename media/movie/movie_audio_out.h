// Handler set 3, the audio output: one media player fed through a stream
// buffer with the movie's audio elementary stream, whose play position drives
// the movie's clock. Its open and close over the registered resources, the
// audio operations (pan, volume, speed), the hold and the user pause, the
// frame step, the per-pass data pump, the ready and ended decisions, and the
// audio time handed to the presentation timing.
#pragma once

#include <cstdint>

#include "media/movie/movie_object.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieAudioOutFailed = 0xFF000C03;
inline constexpr uint32_t kMovieAudioNoPlayer = 0xFF000C04;
inline constexpr uint32_t kMovieAudioNoStreamBuffer = 0xFF000C05;
inline constexpr uint32_t kMovieAudioNoResources = 0xFF000C06;
inline constexpr uint32_t kMovieAudioPlayerError = 0xFF000C07;
inline constexpr uint32_t kMovieAudioPlayerErrorMinus1 = 0xFF000C08;
inline constexpr uint32_t kMovieAudioPlayerErrorMinus2 = 0xFF000C09;
inline constexpr int32_t kMovieAudioPumpMost = 102400;
inline constexpr int32_t kMovieAudioTimeSourceSlot = 2;

// What the application registers: 0 stream buffer size, 1 its mirror size, 2
// its area (non-zero), 3 channels, 5 work area size, 6 player work area (non-zero).
struct MovieAudioResources {
  rex::be<uint32_t> words[kMovieAudioResourceWords];
};
REX_DECLARE_GLOBAL(MovieAudioResources, gMovieAudioResources);
// The player parked in shared-player mode (gMovieLayerMode non-zero).
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMovieSharedPlayer);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMovieAudioLastStatus);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMovieAudioLastError);

// Library start-up and finish.
void MediaMovieAudioOutInit();
void MediaMovieAudioOutFinish();
// Handlers of set 3 (movie first; 0 unless an error is reported and returned).
uint32_t MediaMovieAudioOutOpen(uint32_t movie);
uint32_t MediaMovieAudioOutClose(uint32_t movie);
uint32_t MediaMovieAudioOutResume(uint32_t movie);
// `request` points at the command: 0 resume, 1 pause, 2 step one video frame.
uint32_t MediaMovieAudioOutControl(uint32_t movie, uint32_t request);
uint32_t MediaMovieAudioOutIdle(uint32_t movie);
uint32_t MediaMovieAudioOutFail(uint32_t movie);
uint32_t MediaMovieAudioOutServer(uint32_t movie);
uint32_t MediaMovieAudioOutServe(uint32_t movie);

uint32_t MediaMovieAudioOutSetup(uint32_t movie);
uint32_t MediaMovieAudioPlayerAcquire();
void MediaMovieAudioPlayerGiveBack(uint32_t player);
void MediaMovieAudioOutBindClock(uint32_t movie);

// The audio operations (the set-7 table's entries).
uint32_t MediaMovieAudioOpSetPan(uint32_t movie, int32_t channel, int32_t pan);
int32_t MediaMovieAudioOpGetPan(uint32_t movie, int32_t channel);
uint32_t MediaMovieAudioOpSetVolume(uint32_t movie, int32_t level);
int32_t MediaMovieAudioOpGetVolume(uint32_t movie);
uint32_t MediaMovieAudioOpSetSpeed(uint32_t movie, int32_t numerator, int32_t denominator);
// The player's pitch pair for the speed a / b: whole units and hundredths.
void MediaMovieSpeedPitch(int32_t numerator, int32_t denominator, int32_t* whole, int32_t* hundredths);

void MediaMovieAudioOutHold(uint32_t movie, int32_t hold);
void MediaMovieAudioOutUserPause(uint32_t movie, int32_t pause);
void MediaMovieAudioPlayerPause(uint32_t player, uint32_t clock, int32_t pause);
void MediaMovieAudioOutApplyBlockRate(uint32_t movie);

// The data path.
uint32_t MediaMovieAudioOutPump(uint32_t movie, uint32_t out_offered);
uint32_t MediaMovieAudioOutWrite(uint32_t movie, uint32_t source, int32_t size, uint32_t out_written);
void MediaMovieSbufCommit(uint32_t buffer, int32_t n, uint32_t chunk);
void MediaMovieAudioOutCheckStatus(uint32_t movie, int32_t offered);
void MediaMovieAudioOutUpdateCounters(uint32_t movie);
uint32_t MediaMovieAudioOutIsPlaying(uint32_t movie);
uint32_t MediaMovieAudioPlayerStarted(uint32_t player);
int32_t MediaMovieAudioOutSampleRate(uint32_t movie);
void MediaMovieSamplesPerFrame(uint32_t movie, uint32_t out, int32_t rate);

// The time source: the last audio time (never going back) in states 4 and 6; (-1, 1) otherwise.
uint32_t MediaMovieAudioTimeSource(uint32_t movie, uint32_t out_time, uint32_t out_base);
void MediaMovieAudioClockSample(uint32_t clock, uint32_t player, int32_t* time, int32_t* base);
// The player's header callback: queues the stream's length word at its sample rate.
void MediaMovieAudioOutPlayerCallback(uint32_t movie, int32_t codec, uint32_t channels, uint32_t rate, uint32_t length);
