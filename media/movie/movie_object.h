// The movie object: a MovieHandle followed by the layer words its fixed
// layout does not place (the header analysis, the audio output, the audio
// operations, the route table, the byte counters and hooks). Also the rule by
// which a handler set takes over the ready and ended words of its input
// stream slot, the handlers of sets 6, 7 and 8, and the volume's way from the
// application's handle to the object and its two audio sub-players.
#pragma once

#include <cstdint>

#include "media/movie/movie_handle.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieRouteFailed = 0xFF000601;
inline constexpr uint32_t kMovieSet6Failed = 0xFF000701;
inline constexpr uint32_t kMovieAudioCtlFailed = 0xFF000A01;
inline constexpr int32_t kMovieRouteIds = 68;  // stream ids 0xBC to 0xFF
inline constexpr int32_t kMovieAudioResourceWords = 7;

// Handler set numbers.
inline constexpr int32_t kMovieSetSource = 0;
inline constexpr int32_t kMovieSetAnalysis = 1;
inline constexpr int32_t kMovieSetVideo = 2;
inline constexpr int32_t kMovieSetAudioOut = 3;
inline constexpr int32_t kMovieSet6 = 6;
inline constexpr int32_t kMovieSetAudioCtl = 7;
inline constexpr int32_t kMovieSetRoute = 8;

// Parameter numbers of the analysis and the audio output.
enum MovieParam : int32_t {
  kMovieParamVideo = 5,
  kMovieParamAudio = 6,
  kMovieParamTimeSource = 15,
  kMovieParamPrebuffer = 22,
  kMovieParamReportPlayerErrors = 26,
  kMovieParamBlockRate = 27,
  kMovieParamVideoStream = 29,
  kMovieParamAudioStream = 30,
  kMovieParamEndGoesOn = 49,
  kMovieParamSwitchTiming = 55,
  kMovieParamEndGoesOn2 = 56,
  kMovieParamFirstVideoChoice = 59,
  kMovieParamTimer = 61,
  kMovieParamClockWindow = 62,
  kMovieParamClockDrift = 63,  // to 66: the clock's four times in microseconds
  kMovieParamClockKind = 72,
  kMovieParamNoVideoBound = 73,
  kMovieParamByteBudget = 75,
  kMovieParamDropNoVideo = 79,
  kMovieParamDropNoAudio = 80,
  kMovieParamSkipTail = 85,
  kMovieParamEndUnit = 86,
  kMovieParamAudioAfterVideo = 90,
};

// Handler set 1's private work: the demultiplexer and what the packet dispatch remembers.
struct MovieAnalysis {
  rex::be<uint32_t> demux;
  rex::be<int32_t> second_maximum;  // the largest video bound of the system headers
  rex::be<int32_t> first_maximum;   // the largest audio bound
  rex::be<int32_t> unused_12;
  rex::be<int64_t> first_video_stamp;        // +16, -1 = none
  rex::be<int64_t> smallest_audio_stamp[2];  // the largest 64-bit value = none
  rex::be<int32_t> last_video_number;        // +40
  rex::be<int32_t> last_audio_number;
  rex::be<int32_t> first_video_number;
  rex::be<int32_t> first_audio_number;
  rex::be<int32_t> selected_video;
  rex::be<int32_t> selected_audio;
  rex::be<uint32_t> routes[kMovieRouteIds];  // +64, a stream buffer per stream id (0 = none)
  rex::be<uint32_t> route_callback;          // called as callback(user, stream id) after a routed write
  rex::be<uint32_t> route_user;
  rex::be<int32_t> unit_carry;  // bytes after an end code's unit taken without counting them (-1 = none)
  rex::be<int32_t> unused_348;
};
REX_CHECK_OFFSET(MovieAnalysis, first_video_stamp, 16);
REX_CHECK_OFFSET(MovieAnalysis, routes, 64);
REX_CHECK_SIZE(MovieAnalysis, 352);

// Handler set 3's private work: the audio output's player and stream buffer.
struct MovieAudioOut {
  rex::be<uint32_t> player;
  rex::be<uint32_t> stream_buffer;
  rex::be<uint32_t> resources[kMovieAudioResourceWords];
  rex::be<int32_t> time_value;  // the last audio time handed out, -1 = none
  rex::be<int32_t> time_base;
  rex::be<int32_t> hold;            // 1 while the movie holds the audio paused
  rex::be<int32_t> step_remainder;  // samples of frame steps the player did not skip
  rex::be<uint32_t> write_callback;
  rex::be<int32_t> applied_block_rate;  // -1 = none yet
  rex::be<uint32_t> bytes_written;
  rex::be<int32_t> sample_rate;  // 0 until the player has started
};
REX_CHECK_SIZE(MovieAudioOut, 68);

// Handler set 7's private work: the audio operations.
struct MovieAudioOps {
  rex::be<uint32_t> stream_word;
  rex::be<uint32_t> set_pan;     // (movie, channel, pan)
  rex::be<uint32_t> get_pan;     // (movie, channel)
  rex::be<uint32_t> set_volume;  // (movie, level)
  rex::be<uint32_t> get_volume;  // (movie)
  rex::be<uint32_t> set_speed;   // (movie, numerator, denominator)
};
REX_CHECK_SIZE(MovieAudioOps, 24);
inline constexpr uint32_t kMovieAudioOpSetVolume = 3;

// Handler set 8's private work.
struct MovieRouteTable {
  rex::be<int32_t> count;
  rex::be<uint32_t> entries[3][4];
};
REX_CHECK_SIZE(MovieRouteTable, 52);

// What the packet hook is handed with each video or audio packet.
struct MoviePacketHookContext {
  rex::be<uint32_t> movie;
  rex::be<int32_t> slot;
};

struct MovieSectorHook {
  rex::be<uint32_t> function;  // called as function(user, address, length)
  rex::be<uint32_t> user;
  rex::be<uint32_t> consumed;    // input bytes the analysis has released
  rex::be<uint32_t> last_start;  // the buffer start reported last
};

// The layer words, right after the handle (kMovieLayerWordsOffset).
struct MovieLayerWords {
  rex::be<uint32_t> audio_layer;        // the audio layer's record the video side reads the position through
  rex::be<int32_t> prebuffer_override;  // > 0: the analysis's prebuffer threshold
  rex::be<int32_t> unit_size;           // the analysis's unit size U
  rex::be<int32_t> pause;               // 1 = the movie is paused
  rex::be<int32_t> stop_request;        // non-zero: the analysis stops at once
  rex::be<int32_t> info_total;          // what the analysis found; -1 = not set
  rex::be<int32_t> info_video_value;
  rex::be<int32_t> info_first_stream;
  rex::be<int32_t> info_second_stream;  // +32
  rex::be<int32_t> unused_36;
  rex::be<uint64_t> analysis_counters[3];  // +40: input received, parsed, skipped
  rex::be<uint64_t> audio_counters[5];     // +64: audio input in, out, reported, stream buffer in, out
  rex::be<int32_t> demux_pairs[2][2];      // +104: the system-header and the pack callback (function, user)
  rex::be<uint32_t> notify_function;       // +120, called as function(user, notification record)
  rex::be<uint32_t> notify_user;
  MoviePacketHookContext audio_hook;  // +128
  MoviePacketHookContext video_hook;
  MovieSectorHook sector_hook;  // +144
  MovieAnalysis analysis;       // +160
  MovieAudioOut audio_out;      // +512
  MovieAudioOps audio_ops;      // +580
  MovieRouteTable route_table;  // +604
};
REX_CHECK_OFFSET(MovieLayerWords, analysis_counters, 40);
REX_CHECK_OFFSET(MovieLayerWords, demux_pairs, 104);
REX_CHECK_OFFSET(MovieLayerWords, sector_hook, 144);
REX_CHECK_OFFSET(MovieLayerWords, analysis, 160);
REX_CHECK_OFFSET(MovieLayerWords, audio_out, 512);
REX_CHECK_OFFSET(MovieLayerWords, route_table, 604);
REX_CHECK_SIZE(MovieLayerWords, 656);

// The layer words start at the first 8-byte boundary after the handle (a work area is 8-byte aligned).
inline constexpr uint32_t kMovieLayerWordsOffset = (sizeof(MovieHandle) + 7) & ~7u;
inline constexpr uint32_t kMovieObjectSize = kMovieLayerWordsOffset + sizeof(MovieLayerWords);

inline MovieHandle& MovieAt(uint32_t movie) { return *rex::GuestPtr<MovieHandle>(movie); }
inline uint32_t MovieWordsAddress(uint32_t movie) { return movie + kMovieLayerWordsOffset; }
inline MovieLayerWords& MovieWordsOf(uint32_t movie) {
  return *rex::GuestPtr<MovieLayerWords>(MovieWordsAddress(movie));
}
inline MovieHandlerSet& MovieSetOf(uint32_t movie, int32_t set) { return MovieAt(movie).handler_sets[set]; }

// The server trace: a listener (0 = none) whose operation 9 receives the
// begin event (the movie) and the end event (three counter addresses) of the
// analysis's and the audio output's server passes.
struct MovieServerTraceEvent {
  rex::be<uint32_t> kind;  // 1 begin, 2 end
  rex::be<uint32_t> values[3];
};
struct MovieServerTrace {
  rex::be<uint32_t> listener;
  MovieServerTraceEvent begin;
  MovieServerTraceEvent end;
};
REX_DECLARE_GLOBAL(MovieServerTrace, gMovieTraceHook);
void MediaMovieTraceServerBegin(uint32_t movie);
void MediaMovieTraceServerEnd(uint32_t a, uint32_t b, uint32_t c);

// The demultiplexer's error callback: MediaMovieError with the user word as the movie.
uint32_t MediaMovieErrorCallback(uint32_t user, uint32_t code);
// 1 for a handle whose state is 1; 0 for none.
int32_t MediaMovieHandleState(uint32_t handle);

// The take-over rule: a set's word that is 0 becomes 1 once its input slot's word is 1 and the gate passes.
void MediaMovieSyncReady(uint32_t movie, int32_t set);
void MediaMovieSyncEnded(uint32_t movie, int32_t set);
void MediaMovieRouteSyncEnded(uint32_t movie);
void MediaMovieRouteSyncReady(uint32_t movie);
void MediaMovieAudioCtlSyncReady(uint32_t movie);
void MediaMovieAudioCtlSyncEnded(uint32_t movie);
void MediaMovieModule6SyncEnded(uint32_t movie);
void MediaMovieModule6SyncReady(uint32_t movie);
// Set 6's gate: 1 with parameter 15 at 0, else whether the next picture is due.
uint32_t MediaMovieModule6Gate(uint32_t movie);

// Clears the route table's count and its three entries and copies them into the slot.
void MediaMovieRouteBind(uint32_t movie, uint32_t table, int32_t slot);

// Handlers; each takes the movie first and answers 0 unless noted.
uint32_t MediaMovieRouteOpen(uint32_t movie);
uint32_t MediaMovieRouteSync(uint32_t movie);
uint32_t MediaMovieRouteFail(uint32_t movie);
uint32_t MediaMovieAudioCtlOpen(uint32_t movie);
uint32_t MediaMovieAudioCtlServe(uint32_t movie);
uint32_t MediaMovieAudioCtlStub(uint32_t movie);
uint32_t MediaMovieAudioCtlForward6(uint32_t movie);
uint32_t MediaMovieAudioCtlForward7(uint32_t movie);
uint32_t MediaMovieAudioCtlForward8(uint32_t movie, uint32_t argument);
uint32_t MediaMovieAudioCtlFail(uint32_t movie);
uint32_t MediaMovieModule6Serve(uint32_t movie);
uint32_t MediaMovieModule6Op11(uint32_t movie, uint32_t out, uint32_t argument);
uint32_t MediaMovieModule6Op12(uint32_t movie, uint32_t a, uint32_t b);
uint32_t MediaMovieModule6Fail(uint32_t movie);
uint32_t MediaMovieSourceMarkReady(uint32_t movie);
