/*
 * Feeds a movie's audio stream to one media player and turns the player's position into the
 * movie's time. Opening takes a copy of the registered resources, gets a player and a stream
 * buffer, and leaves both player and clock held until the resume handler runs. Each server pass
 * then moves bytes from the input slot through the stored write callback into the buffer, looks at
 * the player's status and sets the output's ready and ended attributes. The presentation side asks
 * for the time separately, through the time source that opening registers. Closing puts the
 * resources back and undoes the player, the buffer and the timer use.
 */
#include "media/movie/movie_audio_out.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/base/movie_helpers.h"
#include "media/base/saturating.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/stream_buffer.h"
#include "media/constants.h"
#include "media/init/media_init.h"
#include "media/movie/movie_clock.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/movie_timecode.h"
#include "media/movie/movie_timer.h"
#include "media/movie/movie_timing.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MovieAudioResources, gMovieAudioResources);
REX_GLOBAL(rex::be<uint32_t>, gMovieSharedPlayer);
REX_GLOBAL(rex::be<int32_t>, gMovieAudioLastStatus);
REX_GLOBAL(rex::be<int32_t>, gMovieAudioLastError);

namespace {

namespace k = media::constants;

// Scale of the clock settings that are read from the movie's parameters as plain integers.
constexpr int32_t kMicroseconds = 1000000;
constexpr int32_t kMovieStateRunning = 4;

MovieAudioOut& OutOf(uint32_t movie) { return MovieWordsOf(movie).audio_out; }
// The value is 0 after set-up and after closing, so callers that can run without a player test it
// first.
uint32_t PlayerOf(uint32_t movie) { return OutOf(movie).player; }
uint32_t ClockOf(uint32_t movie) { return rex::GuestAddressOf(&MovieAt(movie).clock); }
int32_t AudioInputSlot(uint32_t movie) { return MovieSetOf(movie, kMovieSetAudioOut).input_slot; }
int32_t AudioOutputSlot(uint32_t movie) { return MovieSetOf(movie, kMovieSetAudioOut).default_slot; }
bool SharedMode() { return MediaMovieGetLayerMode() != 0; }

// The clock functions take the address of a time, so the pair is built in a guest stack local.
// They copy or use it during the call, and none keeps the address after the local is gone.
void SetClockTime(uint32_t clock, void (*setter)(uint32_t, uint32_t), int32_t value, int32_t scale) {
  rex::GuestLocal<MovieTime> time;
  time->value = value;
  time->scale = scale;
  setter(clock, time.address());
}

// Reads the 32-bit totals of a stream and folds them into the running 64-bit counters. A counter
// has to stay with the same stream, because its previous value goes into the calculation of the
// new one.
void FoldTotals(uint32_t reader, rex::be<uint64_t>& in, rex::be<uint64_t>& out) {
  rex::GuestLocal<rex::be<uint32_t>[2]> totals;
  MediaMovieStreamTotals(reader, rex::GuestAddressOf(&(*totals)[0]), rex::GuestAddressOf(&(*totals)[1]));
  in = MediaExtendCounter64(in, (*totals)[0]);
  out = MediaExtendCounter64(out, (*totals)[1]);
}

}  // namespace

// Clearing the registered words makes every later set-up fail with the no-resources error until
// the application has registered its areas.
void MediaMovieAudioOutInit() {
  MediaStreamInit();
  *gMovieAudioResources = MovieAudioResources{};
}

void MediaMovieAudioOutFinish() { MediaStreamFinish(); }

// Prepares the output's words and the clock, before any player exists. The timer is acquired last,
// so the error return has nothing to undo, while a caller that fails after this must release the
// timer itself.
uint32_t MediaMovieAudioOutSetup(uint32_t movie) {
  const MovieAudioResources& resources = *gMovieAudioResources;
  // Both areas are tested before the output is touched, so a refused set-up leaves its previous
  // words unchanged.
  if (resources.words[2] == 0 || resources.words[6] == 0) return MediaMovieError(0, kMovieAudioNoResources);
  MovieAudioOut& out = OutOf(movie);
  out = MovieAudioOut{};
  // The copy comes after the clearing, which would otherwise wipe it. Writing uses the copied
  // buffer size, and closing writes these words back to the registered ones.
  std::copy(std::begin(resources.words), std::end(resources.words), std::begin(out.resources));
  // With -1 as the last time, a first clock sample of 0 already counts as progress.
  out.time_value = -1;
  out.time_base = 1;
  out.write_callback = rex::GuestAddressOfFunction<&MediaMovieAudioOutWrite>();
  // No block rate has been applied yet: -1 makes the first pass send the parameter to the player,
  // unless the parameter is itself -1.
  out.applied_block_rate = -1;
  const uint32_t clock = ClockOf(movie);
  // Initialising comes first because it resets every setting made below to its default.
  MediaMovieClockInit(clock);
  MediaMovieClockSetEnabled(clock, MediaMovieGetParam(movie, kMovieParamClockKind));
  // The order of this table must match the order of the parameters: the loop reads the one at
  // kMovieParamClockDrift + i for entry i, so entry 1, the jump, comes from the parameter right
  // after the drift.
  void (*const setters[4])(uint32_t, uint32_t) = {&MediaMovieClockSetDrift, &MediaMovieClockSetJump,
                                                  &MediaMovieClockSetFirstOffset, &MediaMovieClockSetRebaseOffset};
  for (int32_t i = 0; i < 4; ++i) {
    SetClockTime(clock, setters[i], MediaMovieGetParam(movie, kMovieParamClockDrift + i), kMicroseconds);
  }
  MediaMovieClockSetWindow(clock, MediaMovieGetParam(movie, kMovieParamClockWindow));
  MediaMovieClockSetSpeed(clock, 1, 1);
  MediaTimerAcquire(MediaMovieGetParam(movie, kMovieParamTimer));
  return 0;
}

// Returns 0 when there is no player to be had, either because none is parked in shared mode or
// because creation failed. The caller owns what it gets and hands it back through
// MediaMovieAudioPlayerGiveBack.
uint32_t MediaMovieAudioPlayerAcquire() {
  uint32_t player = 0;
  if (SharedMode()) {
    player = *gMovieSharedPlayer;
    *gMovieSharedPlayer = 0;  // taken: a second output cannot take it as well
  } else {
    const MovieAudioResources& resources = *gMovieAudioResources;
    // A private player is created from the registered channel count, the player work area and its
    // size, in that order.
    player = MediaPlayerCreate(static_cast<int32_t>(static_cast<uint32_t>(resources.words[3])), resources.words[6],
                               static_cast<int32_t>(static_cast<uint32_t>(resources.words[5])));
  }
  if (player == 0) return 0;
  MediaPlayerSetUserFlag(player, 0);
  return player;
}

// Undoes the acquire according to the layer mode at this moment, so the mode has to be the same at
// both ends. A shared player is stopped before it is parked, and the next output to open can take
// it.
void MediaMovieAudioPlayerGiveBack(uint32_t player) {
  if (SharedMode()) {
    MediaPlayerStop(player);
    *gMovieSharedPlayer = player;
  } else {
    MediaPlayerDestroy(player);
  }
}

// The handler goes into slot 2 and the parameter is set to 2 as well. The two values belong
// together and have to change together.
void MediaMovieAudioOutBindClock(uint32_t movie) {
  MediaMovieSetHandler(movie, rex::GuestAddressOfFunction<&MediaMovieAudioTimeSource>(), kMovieAudioTimeSourceSlot);
  MediaMovieSetParam(movie, kMovieParamTimeSource, 2);
}

// Acquires in the order timer, player, buffer, and on failure releases what it has so far. The
// output's words receive the player and the buffer once both exist, so closing after a failed open
// finds player 0 and releases nothing twice.
uint32_t MediaMovieAudioOutOpen(uint32_t movie) {
  // A movie with audio switched off opens successfully without a player, and the server pass makes
  // the same test.
  if (MediaMovieGetParam(movie, kMovieParamAudio) == 0) return 0;
  MovieSetOf(movie, kMovieSetAudioOut).owner_word = rex::GuestAddressOf(&OutOf(movie));
  if (const uint32_t result = MediaMovieAudioOutSetup(movie); result != 0) return result;
  const uint32_t player = MediaMovieAudioPlayerAcquire();
  if (player == 0) {
    MediaTimerRelease();
    return MediaMovieError(0, kMovieAudioNoPlayer);
  }
  // The movie is registered as the callback's argument and comes back as its first parameter,
  // which is how the callback finds the right queue.
  MediaPlayerSetHeaderCallback(player, rex::GuestAddressOfFunction<&MediaMovieAudioOutPlayerCallback>(), movie);
  const MovieAudioResources& resources = *gMovieAudioResources;
  const uint32_t buffer =
      MediaSbufCreate(resources.words[2], static_cast<int32_t>(static_cast<uint32_t>(resources.words[0])),
                      static_cast<int32_t>(static_cast<uint32_t>(resources.words[1])));
  if (buffer == 0) {
    // The player is given back rather than lost, and the timer use with it.
    MediaMovieAudioPlayerGiveBack(player);
    MediaTimerRelease();
    return MediaMovieError(0, kMovieAudioNoStreamBuffer);
  }
  MovieAudioOut& out = OutOf(movie);
  out.stream_buffer = buffer;
  out.player = player;
  // Fills the table of audio operations that the other handler set publishes through its owner
  // word. This needs the player, because the table also carries the player's slot.
  MovieAudioOps& ops = MovieWordsOf(movie).audio_ops;
  MovieSetOf(movie, kMovieSetAudioCtl).owner_word = rex::GuestAddressOf(&ops);
  ops.stream_word = media::PlayerAt(player).slot;
  ops.set_pan = rex::GuestAddressOfFunction<&MediaMovieAudioOpSetPan>();
  ops.get_pan = rex::GuestAddressOfFunction<&MediaMovieAudioOpGetPan>();
  ops.set_volume = rex::GuestAddressOfFunction<&MediaMovieAudioOpSetVolume>();
  ops.get_volume = rex::GuestAddressOfFunction<&MediaMovieAudioOpGetVolume>();
  ops.set_speed = rex::GuestAddressOfFunction<&MediaMovieAudioOpSetSpeed>();
  MediaPlayerStartFeed(player, buffer);
  // Feeding has been started, but player and clock stay paused until the resume handler lifts this
  // hold.
  MediaMovieAudioOutHold(movie, 1);
  MediaMovieAudioOutBindClock(movie);
  return 0;
}

// A second call returns at the player test, so the timer use is released once per successful open.
uint32_t MediaMovieAudioOutClose(uint32_t movie) {
  MovieAudioOut& out = OutOf(movie);
  const uint32_t player = out.player;
  if (player == 0) return 0;
  // The resources go back as this output held them. This must happen while the copy is still in
  // the output's words.
  std::copy(std::begin(out.resources), std::end(out.resources), std::begin(gMovieAudioResources->words));
  // The player is stopped or destroyed before the buffer that feeds it is released.
  MediaMovieAudioPlayerGiveBack(player);
  media::BufferRelease(out.stream_buffer);
  MediaTimerRelease();
  out.player = 0;
  out.stream_buffer = 0;
  return 0;
}

// Lifts the hold set at opening. A user pause still in force keeps the player paused.
uint32_t MediaMovieAudioOutResume(uint32_t movie) {
  MediaMovieAudioOutHold(movie, 0);
  return 0;
}

// Reads the command from the first word at `request`. Other values are ignored and also give 0.
uint32_t MediaMovieAudioOutControl(uint32_t movie, uint32_t request) {
  MovieAudioOut& out = OutOf(movie);
  switch (rex::Load<int32_t>(request)) {
    case 0:
      // Normal playback drops the samples still owed from frame steps, so they do not enlarge the
      // first step after a later pause.
      out.step_remainder = 0;
      MediaMovieAudioOutUserPause(movie, 0);
      break;
    case 1:
      MediaMovieAudioOutUserPause(movie, 1);
      break;
    case 2: {
      // A player that is still idle or starting has nothing to skip, so the step leaves both the
      // remainder and the clock alone.
      if (MediaMovieAudioPlayerStarted(out.player) == 0) break;
      const int32_t rate = MediaMovieAudioOutSampleRate(movie);
      rex::GuestLocal<rex::be<int32_t>> samples;
      MediaMovieSamplesPerFrame(movie, samples.address(), rate);
      // What the player does not skip stays owed for the next step.
      const int32_t owed = static_cast<int32_t>(*samples) + out.step_remainder;
      // With 1600 samples to a frame and a player that skips 1024 of them, 576 stay owed and the
      // next step asks for 2176.
      out.step_remainder = owed - MediaPlayerSkip(out.player, owed);
      // The clock moves by the whole frame, whatever the player managed to skip. It applies the
      // time while its source lock is 0, and otherwise just counts the event.
      SetClockTime(ClockOf(movie), &MediaMovieClockAdvance, static_cast<int32_t>(*samples), rate);
      break;
    }
    default:
      break;
  }
  return 0;
}

uint32_t MediaMovieAudioOutIdle(uint32_t /*movie*/) { return 0; }

uint32_t MediaMovieAudioOutFail(uint32_t movie) { return MediaMovieError(movie, kMovieAudioOutFailed); }

uint32_t MediaMovieAudioOpSetPan(uint32_t movie, int32_t channel, int32_t pan) {
  MediaPlayerSetPan(PlayerOf(movie), channel, pan);
  return 0;
}

int32_t MediaMovieAudioOpGetPan(uint32_t movie, int32_t channel) { return MediaPlayerGetPan(PlayerOf(movie), channel); }

uint32_t MediaMovieAudioOpSetVolume(uint32_t movie, int32_t level) {
  MediaPlayerSetVolume(PlayerOf(movie), level);
  return 0;
}

int32_t MediaMovieAudioOpGetVolume(uint32_t movie) { return MediaPlayerGetVolume(PlayerOf(movie)); }

// Takes the logarithm of the speed ratio, scales it, and splits the result into whole units and a
// rest in hundredths. The ratio has to be positive for the logarithm to be finite.
void MediaMovieSpeedPitch(int32_t numerator, int32_t denominator, int32_t* whole, int32_t* hundredths) {
  const float x = std::log(static_cast<float>(numerator) / static_cast<float>(denominator)) * k::kMovieSpeedCents;
  *whole = media::TruncateSaturating(x * k::kMovieSpeedWhole);
  const float sum = x - 100.0f * static_cast<float>(*whole) + k::kMovieSpeedRounding;
  // Truncation goes towards zero, so a negative sum needs one more step down to give the floor:
  // -3.4 truncates to -3, which is above the sum, and becomes -4. A sum of 3.4 stays 3.
  const int32_t truncated = media::TruncateSaturating(sum);
  *hundredths = static_cast<float>(truncated) > sum ? truncated - 1 : truncated;
}

// Sets the pitch of the player and the speed of the clock together. Without a player the call
// succeeds but stores nothing, so the speed has to be set again after opening.
uint32_t MediaMovieAudioOpSetSpeed(uint32_t movie, int32_t numerator, int32_t denominator) {
  const uint32_t player = PlayerOf(movie);
  if (player == 0) return 0;
  // A zero denominator is taken as normal speed, which also keeps it out of the division in
  // MediaMovieSpeedPitch.
  if (denominator == 0) numerator = denominator = 1;
  if (numerator == denominator) {
    MediaPlayerSetPitch(player, 0, 0);
  } else {
    int32_t whole = 0;
    int32_t hundredths = 0;
    MediaMovieSpeedPitch(numerator, denominator, &whole, &hundredths);
    MediaPlayerSetPitch(player, whole, hundredths);
  }
  // The clock needs the same ratio as the player, because it predicts the position from the timer
  // between the player's reports.
  MediaMovieClockSetSpeed(ClockOf(movie), numerator, denominator);
  return 0;
}

// The hold and the user pause are two separate reasons to be paused, and the player runs once both
// are gone. The hold is stored before the test, so that a user resume arriving later sees the
// current value.
void MediaMovieAudioOutHold(uint32_t movie, int32_t hold) {
  OutOf(movie).hold = hold;
  if (hold == 0 && MovieWordsOf(movie).pause == 1) return;
  MediaMovieAudioPlayerPause(PlayerOf(movie), ClockOf(movie), hold);
}

void MediaMovieAudioOutUserPause(uint32_t movie, int32_t pause) {
  // The mirror of the test in MediaMovieAudioOutHold: a user resume during a hold is not passed
  // on, and lifting the hold later starts the player.
  if (pause == 0 && OutOf(movie).hold == 1) return;
  MediaMovieAudioPlayerPause(PlayerOf(movie), ClockOf(movie), pause);
}

// Both are switched together. If the clock kept running over a paused player, its prediction would
// move ahead of the sound.
void MediaMovieAudioPlayerPause(uint32_t player, uint32_t clock, int32_t pause) {
  MediaPlayerPause(player, pause);
  MediaMovieClockSetHold(clock, pause);
}

void MediaMovieAudioOutApplyBlockRate(uint32_t movie) {
  MovieAudioOut& out = OutOf(movie);
  const int32_t rate = MediaMovieGetParam(movie, kMovieParamBlockRate);
  // The player is told about changes alone, since this runs on every pass that gets as far as the
  // pump.
  if (rate == out.applied_block_rate) return;
  out.applied_block_rate = rate;
  MediaPlayerSetTicks(out.player, rate);
}

// Wraps the pass in a trace pair. The early returns are all inside MediaMovieAudioOutServe, so the
// end call is reached for each begin.
uint32_t MediaMovieAudioOutServer(uint32_t movie) {
  MediaMovieTraceServerBegin(movie);
  const uint32_t result = MediaMovieAudioOutServe(movie);
  MovieLayerWords& words = MovieWordsOf(movie);
  MediaMovieTraceServerEnd(rex::GuestAddressOf(&words.audio_counters[0]), rex::GuestAddressOf(&words.audio_counters[1]),
                           rex::GuestAddressOf(&words.audio_counters[2]));
  return result;
}

// One pass: pump data, decide whether the output is ready, then decide whether it has ended. The
// pump's result is returned, but its failure does not skip the later steps.
uint32_t MediaMovieAudioOutServe(uint32_t movie) {
  if (MediaMovieGetParam(movie, kMovieParamAudio) == 0) return 0;
  const int32_t output = AudioOutputSlot(movie);
  // An output that has ended takes no more data and its status is not looked at again.
  if (MediaMovieGetStreamAttrB(movie, output) == 1) return 0;
  // Called for its side effect: it stores the sample rate as soon as the player can tell it.
  MediaMovieAudioOutSampleRate(movie);
  rex::GuestLocal<rex::be<int32_t>> offered;
  const uint32_t result = MediaMovieAudioOutPump(movie, offered.address());
  // The output becomes ready once its input is ready and the player is really playing.
  // Prebuffering is not enough.
  if (MediaMovieGetStreamAttrA(movie, output) != 1 && MediaMovieGetStreamAttrA(movie, AudioInputSlot(movie)) == 1 &&
      MediaMovieAudioOutIsPlaying(movie) != 0) {
    MediaMovieSetStreamAttrA(movie, output, 1);
  }
  MediaMovieAudioOutCheckStatus(movie, static_cast<int32_t>(*offered));
  MediaMovieAudioOutApplyBlockRate(movie);
  return result;
}

// Offers the input slot's first chunk to the write callback and then advances the slot by what the
// callback accepted. Bytes it did not accept are offered again on a later pass.
uint32_t MediaMovieAudioOutPump(uint32_t movie, uint32_t out_offered) {
  // Set first, so that the caller reads 0 when the slot gives no chunks and this returns early.
  rex::Store<int32_t>(out_offered, 0);
  const int32_t input = AudioInputSlot(movie);
  rex::GuestLocal<MovieChunkView> view;
  if (const uint32_t result = MediaMovieSlotChunks1(movie, input, view.address()); result != 0) return result;
  rex::Store<int32_t>(out_offered, view->first_length);
  rex::GuestLocal<rex::be<int32_t>> written;
  rex::GuestCall(OutOf(movie).write_callback, movie, static_cast<uint32_t>(view->first_address),
                 static_cast<int32_t>(view->first_length), written.address());
  if (const uint32_t result = MediaMovieSlotMove1(movie, input, static_cast<int32_t>(*written)); result != 0)
    return result;
  MediaMovieAudioOutUpdateCounters(movie);
  return 0;
}

// The default write callback: takes free space from the stream buffer, copies as much as fits and
// reports the number of bytes. A full buffer is no error, it reports 0.
uint32_t MediaMovieAudioOutWrite(uint32_t movie, uint32_t source, int32_t size, uint32_t out_written) {
  MovieAudioOut& out = OutOf(movie);
  const uint32_t buffer = out.stream_buffer;
  rex::GuestLocal<MediaChunk> chunk;
  media::BufferTake(buffer, kMediaLaneFree, static_cast<int32_t>(static_cast<uint32_t>(out.resources[0])),
                    chunk.address());
  // The smallest of the three limits counts. With 150000 bytes offered and 120000 free, 102400 are
  // copied. A negative size becomes 0.
  const int32_t n = std::max(0, std::min({size, static_cast<int32_t>(chunk->length), kMovieAudioPumpMost}));
  if (n > 0) std::memcpy(rex::GuestPtr<uint8_t>(chunk->data), rex::GuestPtr<uint8_t>(source), static_cast<size_t>(n));
  // Called for n = 0 too, because the chunk has been taken from the free lane and must go back.
  MediaMovieSbufCommit(buffer, n, chunk.address());
  out.bytes_written = out.bytes_written + static_cast<uint32_t>(n);
  rex::Store<int32_t>(out_written, n);
  return 0;
}

// Turns the first n bytes of a taken chunk into data and gives the rest back as free space. For a
// chunk of 4096 bytes and n = 1000, 1000 go to the data lane and 3096 return. The caller keeps n
// within the chunk's length.
void MediaMovieSbufCommit(uint32_t buffer, int32_t n, uint32_t chunk) {
  if (n <= 0) return media::BufferReturn(buffer, kMediaLaneFree, chunk);
  rex::GuestLocal<MediaChunk> rest;
  MediaChunkSplit(chunk, n, chunk, rest.address());
  media::BufferAdd(buffer, kMediaLaneData, chunk);
  if (rest->length > 0) media::BufferReturn(buffer, kMediaLaneFree, rest.address());
}

// Reads the player's status and error once and derives from them the clock's lock and the end of
// the output. `offered` is what the pump found in the input slot on this same pass.
void MediaMovieAudioOutCheckStatus(uint32_t movie, int32_t offered) {
  const uint32_t player = PlayerOf(movie);
  const uint32_t status = MediaPlayerGetStatus(player);
  int32_t error = MediaPlayerGetErrorCode(player);
  // Recorded before the parameter can suppress the error, so the last code can be looked up even
  // when errors are not reported.
  if (error != 0) *gMovieAudioLastError = error;
  // A suppressed error is neither reported nor allowed to end the output below.
  if (MediaMovieGetParam(movie, kMovieParamReportPlayerErrors) == 0) error = 0;
  if (error != 0) {
    MediaMovieError(movie, error == -2   ? kMovieAudioPlayerErrorMinus2
                           : error == -1 ? kMovieAudioPlayerErrorMinus1
                                         : kMovieAudioPlayerError);
  }
  // Near the end the player's position no longer guides the clock. Unlocked, the clock goes on by
  // the timer without being corrected towards a position that has stopped.
  if (status == kMediaPlayerDraining || status == kMediaPlayerPlayEnd) MediaMovieClockSetLock(ClockOf(movie), 0);
  const int32_t output = AudioOutputSlot(movie);
  if (status == kMediaPlayerPlayEnd || error != 0) MediaMovieSetStreamAttrB(movie, output, 1);
  // Covers a stream without audio data: the input has ended, nothing waits in it and nothing was
  // written, so the end is set without waiting for the player to report a play end.
  if (MediaMovieGetStreamAttrB(movie, AudioInputSlot(movie)) == 1 && offered == 0 && OutOf(movie).bytes_written == 0) {
    MediaMovieSetStreamAttrB(movie, output, 1);
  }
}

void MediaMovieAudioOutUpdateCounters(uint32_t movie) {
  MovieLayerWords& words = MovieWordsOf(movie);
  rex::GuestLocal<rex::be<uint32_t>> reader;
  // When the slot has no reader to give, its two counters keep their values and the stream
  // buffer's are still updated.
  if (MediaMovieGetStreamReader(movie, AudioInputSlot(movie), reader.address()) == 0) {
    FoldTotals(static_cast<uint32_t>(*reader), words.audio_counters[0], words.audio_counters[1]);
  }
  FoldTotals(words.audio_out.stream_buffer, words.audio_counters[3], words.audio_counters[4]);
}

uint32_t MediaMovieAudioOutIsPlaying(uint32_t movie) {
  return MediaPlayerGetStatus(PlayerOf(movie)) == kMediaPlayerPlaying ? 1 : 0;
}

// Prebuffering counts as started here, although MediaMovieAudioOutSampleRate still returns 0 in
// that state.
uint32_t MediaMovieAudioPlayerStarted(uint32_t player) {
  const uint32_t status = MediaPlayerGetStatus(player);
  return status != kMediaPlayerIdle && status != kMediaPlayerStarting ? 1 : 0;
}

int32_t MediaMovieAudioOutSampleRate(uint32_t movie) {
  MovieAudioOut& out = OutOf(movie);
  const uint32_t status = MediaPlayerGetStatus(out.player);
  if (status == kMediaPlayerIdle || status == kMediaPlayerStarting || status == kMediaPlayerPrebuffering) return 0;
  // The rate is asked for until it is non-zero and then kept for as long as the output is open.
  if (out.sample_rate == 0) out.sample_rate = MediaPlayerGetSampleRate(out.player);
  return out.sample_rate;
}

void MediaMovieSamplesPerFrame(uint32_t movie, uint32_t out, int32_t rate) {
  rex::GuestLocal<rex::be<int32_t>[2]> frame_rate;  // scale, frames per scale seconds
  MediaMovieGetFrameRate(movie, rex::GuestAddressOf(&(*frame_rate)[0]), rex::GuestAddressOf(&(*frame_rate)[1]));
  // Rate times scale over frames: at 48000 samples a second, with scale 1000 and 30000 frames, one
  // frame is 1600 samples.
  rex::Store<int32_t>(out, MediaMulDiv(rate, (*frame_rate)[0], (*frame_rate)[1]));
}

// Samples the clock while the movie runs and otherwise repeats the last time. When the state test
// gives 0, the two results are left as that test set them.
uint32_t MediaMovieAudioTimeSource(uint32_t movie, uint32_t out_time, uint32_t out_base) {
  if (MediaMovieTestActiveState(movie, out_time, out_base) == 0) return 0;
  MovieAudioOut& out = OutOf(movie);
  if (MovieAt(movie).state == kMovieStateRunning) {
    int32_t time = 0;
    int32_t base = 1;
    MediaMovieAudioClockSample(ClockOf(movie), out.player, &time, &base);
    // Keeps the reported time from going back. Only the values are compared, so this relies on the
    // base staying the same from one sample to the next.
    if (out.time_value < time) {
      out.time_value = time;
      out.time_base = base;
    }
  }
  rex::Store<int32_t>(out_time, out.time_value);
  rex::Store<int32_t>(out_base, out.time_base);
  return 0;
}

// Pairs the player's position with a timer reading taken right after it and lets the clock combine
// them. The result is narrowed from 64 to 32 bits for the caller.
void MediaMovieAudioClockSample(uint32_t clock, uint32_t player, int32_t* time, int32_t* base) {
  *gMovieAudioLastStatus = static_cast<int32_t>(MediaPlayerGetStatus(player));
  rex::GuestLocal<rex::be<int32_t>[2]> position;
  MediaPlayerGetTime(player, rex::GuestAddressOf(&(*position)[0]), rex::GuestAddressOf(&(*position)[1]));
  rex::GuestLocal<MovieTime> source;
  source->value = static_cast<int64_t>((*position)[0]);
  source->scale = static_cast<int64_t>((*position)[1]);
  // Count first, frequency second: the clock reads this pair through its own structure of two
  // 64-bit words.
  rex::GuestLocal<rex::be<uint64_t>[2]> timer;
  (*timer)[0] = MediaTimerRead();
  (*timer)[1] = MediaTimerFrequency();
  rex::GuestLocal<MovieTime> result;
  MediaMovieClockStep(clock, source.address(), timer.address(), result.address());
  *time = static_cast<int32_t>(static_cast<int64_t>(result->value));
  *base = static_cast<int32_t>(static_cast<int64_t>(result->scale));
}

void MediaMovieAudioOutPlayerCallback(uint32_t movie, int32_t /*codec*/, uint32_t /*channels*/, uint32_t rate,
                                      uint32_t length) {
  // The length enters the movie's total only if the queue accepted it, so the total matches what
  // was queued.
  if (MediaMovieQueuePush(movie, static_cast<int32_t>(length), static_cast<int32_t>(rate)) != 0) {
    MediaMovieAddTotal(movie, static_cast<int32_t>(length));
  }
}

REX_FUNC(MediaMovieAudioOutInit);
REX_FUNC(MediaMovieAudioOutFinish);
REX_FUNC(MediaMovieAudioOutOpen);
REX_FUNC(MediaMovieAudioOutClose);
REX_FUNC(MediaMovieAudioOutResume);
REX_FUNC(MediaMovieAudioOutControl);
REX_FUNC(MediaMovieAudioOutIdle);
REX_FUNC(MediaMovieAudioOutFail);
REX_FUNC(MediaMovieAudioOutServer);
REX_FUNC(MediaMovieAudioOutServe);
REX_FUNC(MediaMovieAudioOutSetup);
REX_FUNC(MediaMovieAudioPlayerAcquire);
REX_FUNC(MediaMovieAudioPlayerGiveBack);
REX_FUNC(MediaMovieAudioOutBindClock);
REX_FUNC(MediaMovieAudioOpSetPan);
REX_FUNC(MediaMovieAudioOpGetPan);
REX_FUNC(MediaMovieAudioOpSetVolume);
REX_FUNC(MediaMovieAudioOpGetVolume);
REX_FUNC(MediaMovieAudioOpSetSpeed);
REX_FUNC(MediaMovieAudioOutHold);
REX_FUNC(MediaMovieAudioOutUserPause);
REX_FUNC(MediaMovieAudioPlayerPause);
REX_FUNC(MediaMovieAudioOutApplyBlockRate);
REX_FUNC(MediaMovieAudioOutPump);
REX_FUNC(MediaMovieAudioOutWrite);
REX_FUNC(MediaMovieSbufCommit);
REX_FUNC(MediaMovieAudioOutCheckStatus);
REX_FUNC(MediaMovieAudioOutUpdateCounters);
REX_FUNC(MediaMovieAudioOutIsPlaying);
REX_FUNC(MediaMovieAudioPlayerStarted);
REX_FUNC(MediaMovieAudioOutSampleRate);
REX_FUNC(MediaMovieSamplesPerFrame);
REX_FUNC(MediaMovieAudioTimeSource);
REX_FUNC(MediaMovieAudioOutPlayerCallback);
