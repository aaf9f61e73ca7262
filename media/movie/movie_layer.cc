/*
 * Runs movies from start to end: it starts the library's handler sets, opens each movie inside a
 * work area supplied by the caller and serves the open movies from a registered server function. A
 * movie is a chain of handler sets joined by stream slots; on each pass every set present gets its
 * serve call in set order, and then the movie's state moves on. The layer record holds the current
 * tables, the tables that were started and the list of open movies. MediaMovieLayerStart has to
 * succeed before MediaMovieLayerOpen accepts anything, and stopping closes the movies that remain.
 */
#include "media/movie/movie_layer.h"

#include <algorithm>
#include <cstring>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_analysis.h"
#include "media/movie/movie_audio_out.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/movie_timing.h"
#include "media/movie/video/video_dispatch.h"
#include "media/movie/video/video_module.h"
#include "media/movie/video/video_server.h"
#include "media/os/server_registry.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// Keeps two lists of tables: `tables` is what the next opened movie receives and may be changed,
// `started_tables` is the snapshot whose init handlers ran and whose finish handlers are owed.
REX_GLOBAL(MovieLayerState, gMovieLayer);

namespace {

constexpr int32_t kServerLevel = 5;
// The serve loop tests only the sign: a movie is served while its state is above 0, so 0 or a
// negative value takes it out of service. An ended movie still has a positive state and is served
// until it is closed.
constexpr int32_t kStateOpening = 1;
constexpr int32_t kStatePrebuffering = 2;
constexpr int32_t kStateStarting = 3;
constexpr int32_t kStateRunning = 4;
constexpr int32_t kStateEnded = 6;
constexpr int32_t kDefaultUnit = 2048;
constexpr int32_t kDefaultBlockRate = 60;
// The video side's words: readiness waits for 3 decoded pictures; the finder reports a full video ring
// with less than 1 KiB free; two pictures in a row may be dropped for lateness, with no allowance.
constexpr int32_t kVideoPreRollBase = 1;
constexpr int32_t kVideoMinRoom = 1024;
constexpr int32_t kVideoLateLimit = 2;

// The chain as data: set 0 writes the input slot, set 1 splits it into video, audio and private
// slots, sets 2 and 3 turn video and audio into pictures and sound, and sets 6, 7 and 8 consume
// pictures, sound and private data. The first output becomes a set's default slot.
struct Wiring {
  int32_t input;
  int32_t outputs[3];
};
// Each set's input and output slots (8 = none).
constexpr Wiring kWiring[kMovieHandlerSetCount] = {
    {kMovieNoSlot, {kMovieSlotInput, kMovieNoSlot, kMovieNoSlot}},
    {kMovieSlotInput, {kMovieSlotVideo, kMovieSlotAudio, kMovieSlotPrivate}},
    {kMovieSlotVideo, {kMovieSlotPictures, kMovieNoSlot, kMovieNoSlot}},
    {kMovieSlotAudio, {kMovieSlotSound, kMovieNoSlot, kMovieNoSlot}},
    {kMovieNoSlot, {kMovieNoSlot, kMovieNoSlot, kMovieNoSlot}},
    {kMovieNoSlot, {kMovieNoSlot, kMovieNoSlot, kMovieNoSlot}},
    {kMovieSlotPictures, {kMovieNoSlot, kMovieNoSlot, kMovieNoSlot}},
    {kMovieSlotSound, {kMovieNoSlot, kMovieNoSlot, kMovieNoSlot}},
    {kMovieSlotPrivate, {kMovieNoSlot, kMovieNoSlot, kMovieNoSlot}},
};
// The set that owns each slot (its handlers 11 and 12 serve a slot without a buffer).
constexpr int32_t kSlotOwner[kMovieStreamSlotCount] = {0, 1, 1, 1, 2, 3, 8, 8};

// One cell of the handler tables: the set picks the table and the slot the word within it.
struct HandlerEntry {
  int32_t set;
  MovieHandlerSlot slot;
  uint32_t function;
};

// The Parts' handlers in their sets' tables.
void FillOwnTables(MovieLayerState& layer) {
  // A pair that is not listed ends up as 0, which the library-level calls take as "no handler".
  // Sets 4 and 5 have no entries at all.
  const HandlerEntry entries[] = {
      {0, kMovieHandlerServe, rex::GuestAddressOfFunction<&MediaMovieMemorySourceServe>()},
      {2, kMovieHandlerInit, rex::GuestAddressOfFunction<&MediaMovieVideoModuleStart>()},
      {2, kMovieHandlerFinish, rex::GuestAddressOfFunction<&MediaMovieVideoModuleFinish>()},
      {2, kMovieHandlerOpen, rex::GuestAddressOfFunction<&MediaMovieVideoOpen>()},
      {2, kMovieHandlerClose, rex::GuestAddressOfFunction<&MediaMovieVideoClose>()},
      {2, kMovieHandlerServe, rex::GuestAddressOfFunction<&MediaMovieVideoServer>()},
      {2, kMovieHandlerFail, rex::GuestAddressOfFunction<&MediaMovieVideoUnsupported>()},
      {2, kMovieHandlerCall6, rex::GuestAddressOfFunction<&MediaMovieVideoReset>()},
      {2, kMovieHandlerCall7, rex::GuestAddressOfFunction<&MediaMovieVideoEmpty>()},
      {2, kMovieHandlerCall8, rex::GuestAddressOfFunction<&MediaMovieVideoEmpty>()},
      {2, kMovieHandlerCall9, rex::GuestAddressOfFunction<&MediaMovieVideoDecoderError>()},
      {2, kMovieHandlerCall10, rex::GuestAddressOfFunction<&MediaMovieVideoPictureInfo>()},
      {2, kMovieHandlerOp11, rex::GuestAddressOfFunction<&MediaMovieVideoGetPicture>()},
      {2, kMovieHandlerOp12, rex::GuestAddressOfFunction<&MediaMovieVideoReturnPicture>()},
      {1, kMovieHandlerInit, rex::GuestAddressOfFunction<&MediaMovieAnalysisInit>()},
      {1, kMovieHandlerFinish, rex::GuestAddressOfFunction<&MediaMovieAnalysisFinish>()},
      {1, kMovieHandlerOpen, rex::GuestAddressOfFunction<&MediaMovieAnalysisOpen>()},
      {1, kMovieHandlerClose, rex::GuestAddressOfFunction<&MediaMovieAnalysisClose>()},
      {1, kMovieHandlerServe, rex::GuestAddressOfFunction<&MediaMovieAnalysisServer>()},
      {1, kMovieHandlerFail, rex::GuestAddressOfFunction<&MediaMovieAnalysisFail>()},
      {3, kMovieHandlerInit, rex::GuestAddressOfFunction<&MediaMovieAudioOutInit>()},
      {3, kMovieHandlerFinish, rex::GuestAddressOfFunction<&MediaMovieAudioOutFinish>()},
      {3, kMovieHandlerOpen, rex::GuestAddressOfFunction<&MediaMovieAudioOutOpen>()},
      {3, kMovieHandlerClose, rex::GuestAddressOfFunction<&MediaMovieAudioOutClose>()},
      {3, kMovieHandlerServe, rex::GuestAddressOfFunction<&MediaMovieAudioOutServer>()},
      {3, kMovieHandlerFail, rex::GuestAddressOfFunction<&MediaMovieAudioOutFail>()},
      {3, kMovieHandlerCall6, rex::GuestAddressOfFunction<&MediaMovieAudioOutResume>()},
      {3, kMovieHandlerCall7, rex::GuestAddressOfFunction<&MediaMovieAudioOutIdle>()},
      {3, kMovieHandlerCall8, rex::GuestAddressOfFunction<&MediaMovieAudioOutControl>()},
      {6, kMovieHandlerServe, rex::GuestAddressOfFunction<&MediaMovieModule6Serve>()},
      {6, kMovieHandlerFail, rex::GuestAddressOfFunction<&MediaMovieModule6Fail>()},
      {6, kMovieHandlerOp11, rex::GuestAddressOfFunction<&MediaMovieModule6Op11>()},
      {6, kMovieHandlerOp12, rex::GuestAddressOfFunction<&MediaMovieModule6Op12>()},
      {7, kMovieHandlerOpen, rex::GuestAddressOfFunction<&MediaMovieAudioCtlOpen>()},
      {7, kMovieHandlerClose, rex::GuestAddressOfFunction<&MediaMovieAudioCtlStub>()},
      {7, kMovieHandlerServe, rex::GuestAddressOfFunction<&MediaMovieAudioCtlServe>()},
      {7, kMovieHandlerFail, rex::GuestAddressOfFunction<&MediaMovieAudioCtlFail>()},
      {7, kMovieHandlerCall6, rex::GuestAddressOfFunction<&MediaMovieAudioCtlForward6>()},
      {7, kMovieHandlerCall7, rex::GuestAddressOfFunction<&MediaMovieAudioCtlForward7>()},
      {7, kMovieHandlerCall8, rex::GuestAddressOfFunction<&MediaMovieAudioCtlForward8>()},
      {8, kMovieHandlerOpen, rex::GuestAddressOfFunction<&MediaMovieRouteOpen>()},
      {8, kMovieHandlerServe, rex::GuestAddressOfFunction<&MediaMovieRouteSync>()},
      {8, kMovieHandlerFail, rex::GuestAddressOfFunction<&MediaMovieRouteFail>()},
  };
  // Clearing comes first, so that a restart leaves no handler from an earlier fill.
  for (auto& table : layer.own_tables) std::fill(std::begin(table), std::end(table), 0u);
  for (const HandlerEntry& entry : entries) layer.own_tables[entry.set][entry.slot] = entry.function;
  // Sets 4 and 5 are left out, so their table words keep the 0 that MediaMovieLayerStart wrote
  // until MediaMovieLayerSetTable supplies one.
  for (const int32_t set : {0, 1, 2, 3, 6, 7, 8}) layer.tables[set] = rex::GuestAddressOf(&layer.own_tables[set][0]);
}

// Calls a library-level handler of every started set that has one, in set order or in reverse.
uint32_t CallLibraryHandlers(MovieHandlerSlot slot, bool reverse) {
  // Works from the snapshot, so finish reaches the same tables as init even when a table was
  // replaced in between.
  const MovieLayerState& layer = *gMovieLayer;
  for (int32_t i = 0; i < kMovieHandlerSetCount; ++i) {
    const int32_t set = reverse ? kMovieHandlerSetCount - 1 - i : i;
    const uint32_t table = layer.started_tables[set];
    if (table == 0) continue;
    // Table entries are four-byte guest words: slot 3 is read at byte 12.
    const uint32_t function = rex::Load<uint32_t>(table + 4 * slot);
    if (function == 0) continue;
    // Going forward, the first nonzero result stops the walk and is returned. In reverse, results
    // are ignored so that one failing finish does not keep the remaining sets from theirs.
    if (const uint32_t result = rex::GuestCall<uint32_t>(function); result != 0 && !reverse) return result;
  }
  return 0;
}

// The caller's handle is a separate small object whose linked word names the movie. Check the
// handle's state before calling this.
uint32_t MovieOfHandle(uint32_t handle) { return MovieAt(handle).linked; }

// Walks down from `last`, so consumers close before the sets that feed them. A `last` of -1 closes
// nothing, which is the case when set 0 itself failed to open.
void CloseSets(uint32_t movie, int32_t last) {
  for (int32_t set = last; set >= 0; --set) {
    if (MediaMovieHasHandlerSet(movie, set) != 0) MediaMovieCallHandler(movie, set, kMovieHandlerClose, 0, 0);
  }
}

// The ring lives in the movie's work area. On failure the slot simply keeps a reader of 0, and the
// caller has to look for that because nothing is returned.
void OpenSlot(uint32_t movie, int32_t slot, uint8_t* ring, int32_t size, int32_t mirror) {
  MovieStreamSlot& record = MovieAt(movie).stream_slots[slot];
  const uint32_t base = rex::GuestAddressOf(ring);
  record.reader = MediaSbufCreate(base, size, mirror);
  if (record.reader == 0) return;
  record.open = 1;
  record.ring_reader = 1;
  record.area_base = base;
  record.area_size = static_cast<uint32_t>(size);
}

// Skips slots that never got a reader and clears those it releases, so it serves a half-finished
// open as well as a normal close.
void ReleaseSlots(uint32_t movie) {
  for (MovieStreamSlot& record : MovieAt(movie).stream_slots) {
    if (record.reader != 0) media::BufferRelease(record.reader);
    record.reader = 0;
    record.open = 0;
  }
}

// Runs before the open handlers, so they find these values in place. The prebuffer parameter is
// set to half the input ring.
void SetDefaults(uint32_t movie) {
  const std::pair<int32_t, int32_t> defaults[] = {
      {kMovieParamVideo, 1},
      {kMovieParamAudio, 1},
      {kMovieParamPrebuffer, kMovieInputRing / 2},
      {kMovieParamBlockRate, kDefaultBlockRate},
      {kMovieParamVideoStream, -1},
      {kMovieParamAudioStream, -1},
      {kMovieParamByteBudget, -1},
      {kMovieParamEndUnit, kDefaultUnit},
  };
  for (const auto& [number, value] : defaults) MediaMovieSetParam(movie, number, value);
  MovieLayerWords& words = MovieWordsOf(movie);
  words.unit_size = kDefaultUnit;
  words.info_total = -1;
  words.info_video_value = -1;
  words.info_first_stream = -1;
  words.info_second_stream = -1;
  // Each hook context names the movie and the slot it belongs to, because the video and audio
  // packets go to different slots.
  words.video_hook = MoviePacketHookContext{movie, kMovieSlotVideo};
  words.audio_hook = MoviePacketHookContext{movie, kMovieSlotAudio};
}

// The video side in the movie's work area: set 2's owner word, its slots (the video elementary stream in,
// the picture slot's flags out) and its words; every picture type decoded, no picture or group limit, and
// the end marker after the stream (a video stream need not end with a sequence end code).
void SetVideoDefaults(uint32_t movie, MovieVideoSide& side) {
  // The owner word points into the work area, so the caller's memory has to stay in place for as
  // long as the movie is open.
  MovieSetOf(movie, kMovieSetVideo).owner_word = rex::GuestAddressOf(&side);
  side.video_channel = kMovieSlotVideo;
  side.output_channel = kMovieSlotPictures;
  side.min_room = kVideoMinRoom;
  side.pre_roll_base = kVideoPreRollBase;
  side.pre_roll_limit = -1;
  side.pair_mode = 1;
  side.late_limit = kVideoLateLimit;
  side.allowance_num = 0;
  side.allowance_den = 1;
  const std::pair<int32_t, int32_t> defaults[] = {
      {2, 1}, {3, 1}, {4, 1}, {kMovieParamMaxPictures, -1}, {kMovieParamMaxGroup, -1}, {kMovieParamEndMarker, 1},
  };
  for (const auto& [number, value] : defaults) MediaMovieSetParam(movie, number, value);
}

// The analysis set has to be finished first; then each side that is switched on must report
// through its last set, not its decoder. A side whose parameter is 0 counts as done, so with audio
// off only set 6 is asked.
bool Ended(uint32_t movie) {
  if (MediaMovieGetHandlerWordB(movie, kMovieSetAnalysis) != 1) return false;
  const bool audio_done =
      MediaMovieGetParam(movie, kMovieParamAudio) == 0 || MediaMovieGetHandlerWordB(movie, kMovieSetAudioCtl) == 1;
  const bool video_done =
      MediaMovieGetParam(movie, kMovieParamVideo) == 0 || MediaMovieGetHandlerWordB(movie, kMovieSet6) == 1;
  return audio_done && video_done;
}

// The clock now, which the picture hand-out and the lateness test read: the time source's reading (the audio
// output's player position through the smoothing clock) once a pass, before the sets serve. Without a time
// source it stays 0 ticks at rate 0, and every picture is due.
void SampleClock(uint32_t movie) {
  MovieSyncRecord& sync = MovieAt(movie).sync;
  const uint32_t source = sync.handlers[kMovieAudioTimeSourceSlot];
  if (source == 0 || MediaMovieGetParam(movie, kMovieParamTimeSource) == 0) return;
  // The source writes through guest addresses, so the pair is a big-endian guest local. Taking
  // ticks and rate from a single call keeps them matched.
  rex::GuestLocal<rex::be<int32_t>[2]> time;
  rex::GuestCall<uint32_t>(source, movie, rex::GuestAddressOf(&(*time)[0]), rex::GuestAddressOf(&(*time)[1]));
  sync.clock_ticks = (*time)[0];
  sync.clock_rate = (*time)[1];
}

// Moves the movie's state on once its sets have done their pass.
void StepState(uint32_t movie) {
  MovieHandle& record = MovieAt(movie);
  // At most one transition happens per pass. A movie that becomes ready in one pass is only marked
  // as starting; the next pass, after its sets have been served again, sets it running.
  switch (static_cast<int32_t>(record.state)) {
    case kStatePrebuffering:
      // An input that ends before it fills the prebuffer is all there is: its outputs are ready as they are.
      if (MediaMovieAnalysisAnyReady(movie) == 0 && MediaMovieGetHandlerWordB(movie, kMovieSetAnalysis) == 1) {
        MediaMovieAnalysisSetReady(movie, 1);
      }
      // Asked again on purpose: an input that ended early was marked ready just above and moves on
      // in this same pass.
      if (MediaMovieAnalysisAnyReady(movie) != 0) record.state = kStateStarting;
      break;
    case kStateStarting:
      // Leaving the starting state straight afterwards makes this a single call per movie.
      MediaMovieCallHandler(movie, kMovieSetAudioCtl, kMovieHandlerCall6, 0, 0);
      record.state = kStateRunning;
      break;
    case kStateRunning:
      if (Ended(movie)) record.state = kStateEnded;
      break;
    default:
      break;
  }
}

}  // namespace

// A second start returns 0 and changes nothing. The locks and buffer kinds are prepared before the
// init handlers run, and the server is registered only after every init has succeeded, so no pass
// can reach sets that are not initialised.
uint32_t MediaMovieLayerStart() {
  MovieLayerState& layer = *gMovieLayer;
  if (layer.started != 0) return 0;
  MediaMovieLocksCreate();
  MediaMovieBufferKindsInit();
  *gMovieRefreshRate = kMovieRefreshNtsc;
  *gMovieFallbackRate = 0;
  *gMovieLayerMode = 0;
  std::fill(std::begin(layer.tables), std::end(layer.tables), 0u);
  std::fill(std::begin(layer.movies), std::end(layer.movies), 0u);
  FillOwnTables(layer);
  // Taken after the tables are filled and before init runs, since the library-level calls read
  // only this copy.
  std::copy(std::begin(layer.tables), std::end(layer.tables), std::begin(layer.started_tables));
  if (const uint32_t result = CallLibraryHandlers(kMovieHandlerInit, false); result != 0) {
    // Finish goes to every started set, including those whose init had not been reached, so a
    // finish handler has to cope with that. The result of the failing init is what the caller
    // gets.
    CallLibraryHandlers(kMovieHandlerFinish, true);
    std::fill(std::begin(layer.started_tables), std::end(layer.started_tables), 0u);
    MediaMovieLocksDestroy();
    return result;
  }
  layer.server_slot = MediaServerRegister(kServerLevel, rex::GuestAddressOfFunction<&MediaMovieLayerServer>(), 0, 0);
  layer.started = 1;
  return 0;
}

// Undoes the start in reverse: movies, server, finish handlers, locks. Movies go first because
// their close handlers still need initialised sets.
void MediaMovieLayerStop() {
  MovieLayerState& layer = *gMovieLayer;
  if (layer.started == 0) return;
  // The entry is taken by value, because closing a movie zeroes it in this same list. The list
  // holds movie addresses while MediaMovieLayerClose wants the handle, so the outer object is
  // looked up in the area.
  for (const uint32_t movie : layer.movies) {
    if (movie != 0) MediaMovieLayerClose(rex::GuestAddressOf(&rex::GuestPtr<MovieLayerArea>(movie)->outer));
  }
  MediaServerUnregister(kServerLevel, layer.server_slot);
  CallLibraryHandlers(kMovieHandlerFinish, true);
  std::fill(std::begin(layer.started_tables), std::end(layer.started_tables), 0u);
  MediaMovieLocksDestroy();
  layer.started = 0;
}

// Reaches only movies opened afterwards, since an open movie carries its own copy of the table
// addresses. Call it after the start, which resets the tables; a set number out of range is
// ignored.
void MediaMovieLayerSetTable(int32_t set, uint32_t table) {
  if (set >= 0 && set < kMovieHandlerSetCount) gMovieLayer->tables[set] = table;
}

// Builds the movie inside `area` and returns the address of its outer handle, or 0. Whatever was
// opened before a failure is undone here, and the movie enters the list only at the very end.
uint32_t MediaMovieLayerOpen(uint32_t area, uint32_t size, uint32_t data, int32_t length) {
  MovieLayerState& layer = *gMovieLayer;
  uint32_t refused = 0;
  // Only finds the free entry; it is written on success, so a failed open leaves the list as it
  // was.
  auto* const free = std::find(std::begin(layer.movies), std::end(layer.movies), 0u);
  // The tests go from the layer to the area to the list, and the first that fails names the error.
  // The area has to be 16-byte aligned: 0x1008 is refused because 8 is left over.
  if (layer.started == 0) {
    refused = kMovieLayerNotStarted;
  } else if (area == 0 || area % 16 != 0 || size < kMovieLayerAreaSize) {
    refused = kMovieLayerAreaTooSmall;
  } else if (free == std::end(layer.movies)) {
    refused = kMovieLayerFull;
  }
  if (refused != 0) {
    MediaMovieError(0, refused);
    return 0;
  }
  auto* work = rex::GuestPtr<MovieLayerArea>(area);
  // The zeros are relied on later: ReleaseSlots and the check after the rings take a reader of 0
  // as "not open".
  std::memset(rex::GuestPtr<uint8_t>(area), 0, sizeof(MovieLayerArea));
  // The movie object sits at the very start of the area, so the two share one address.
  const uint32_t movie = area;
  MovieHandle& object = MovieAt(movie);
  for (int32_t set = 0; set < kMovieHandlerSetCount; ++set) {
    MovieHandlerSet& record = object.handler_sets[set];
    // The table is fixed for this movie from here on.
    record.table = layer.tables[set];
    record.input_slot = kWiring[set].input;
    record.default_slot = kWiring[set].outputs[0];
    record.second_output = kWiring[set].outputs[1];
    record.third_output = kWiring[set].outputs[2];
    record.end_position = -1;
  }
  for (int32_t slot = 0; slot < kMovieStreamSlotCount; ++slot) object.stream_slots[slot].handler_set = kSlotOwner[slot];
  OpenSlot(movie, kMovieSlotInput, work->input_ring, kMovieInputRing, kMovieInputMirror);
  OpenSlot(movie, kMovieSlotVideo, work->video_ring, kMovieVideoRing, kMovieVideoMirror);
  OpenSlot(movie, kMovieSlotAudio, work->audio_ring, kMovieAudioRing, 0);
  // Any of the three rings missing makes the movie unusable, so those that did open are released
  // again.
  for (const int32_t slot : {kMovieSlotInput, kMovieSlotVideo, kMovieSlotAudio}) {
    if (object.stream_slots[slot].reader == 0) {
      ReleaseSlots(movie);
      MediaMovieError(0, kMovieLayerFull);
      return 0;
    }
  }
  MediaStampRing& stamps = object.stream_slots[kMovieSlotVideo].stamps;
  stamps.entries = rex::GuestAddressOf(&work->video_stamps[0]);
  stamps.capacity = kMovieVideoStamps;
  // Only the address is kept and the bytes are read pass by pass, so the data has to stay in place
  // until it has been delivered or the movie is closed.
  work->source = MovieMemorySource{data, length, 0, 0};
  object.handler_sets[kMovieSetSource].owner_word = rex::GuestAddressOf(&work->source);
  SetDefaults(movie);
  if (MediaMovieHasHandlerSet(movie, kMovieSetVideo) != 0) SetVideoDefaults(movie, work->video_side);
  object.state = kStateOpening;
  for (int32_t set = 0; set < kMovieHandlerSetCount; ++set) {
    if (MediaMovieHasHandlerSet(movie, set) == 0) continue;
    if (MediaMovieCallHandler(movie, set, kMovieHandlerOpen, 0, 0) != 0) {
      // Closes only the sets below the one that failed: when set 3 refuses, sets 2, 1 and 0 are
      // closed in that order. The failing handler has to clean up after itself.
      CloseSets(movie, set - 1);
      ReleaseSlots(movie);
      object.state = 0;
      return 0;
    }
  }
  // Handle and list entry are filled in only once every set is open, so the server cannot meet a
  // half-built movie.
  object.state = kStatePrebuffering;
  work->outer.state = 1;
  work->outer.linked = movie;
  *free = movie;
  return rex::GuestAddressOf(&work->outer);
}

// A handle whose state is not 1 is ignored, which makes closing twice harmless.
void MediaMovieLayerClose(uint32_t handle) {
  if (MediaMovieHandleState(handle) != 1) return;
  const uint32_t movie = MovieOfHandle(handle);
  MovieLayerState& layer = *gMovieLayer;
  // Leaving the list comes first, so later passes skip this movie. The casts are needed because
  // std::replace deduces one type from both values.
  std::replace(std::begin(layer.movies), std::end(layer.movies), static_cast<rex::be<uint32_t>>(movie),
               rex::be<uint32_t>(0u));
  // The sets close before the rings are released, so a close handler still finds its slots as they
  // were.
  CloseSets(movie, kMovieHandlerSetCount - 1);
  ReleaseSlots(movie);
  MovieAt(movie).state = 0;
  MovieAt(handle).state = 0;
}

uint32_t MediaMovieObjectOf(uint32_t handle) { return MediaMovieHandleState(handle) == 1 ? MovieOfHandle(handle) : 0; }

uint32_t MediaMovieLayerServer(uint32_t /*user_word*/) {
  for (const uint32_t movie : gMovieLayer->movies) {
    if (movie != 0) MediaMovieLayerServe(movie);
  }
  return 0;
}

// The clock is read once before the sets, so the whole pass works with a single time. Set order
// lets data from the source travel on to later sets within the same pass, and the state is tested
// again at the end because the last set may have failed too.
void MediaMovieLayerServe(uint32_t movie) {
  if (MovieAt(movie).state > 0) SampleClock(movie);
  for (int32_t set = 0; set < kMovieHandlerSetCount; ++set) {
    if (MovieAt(movie).state <= 0) return;  // a failed movie is served no more
    MediaMovieCallHandler(movie, set, kMovieHandlerServe, 0, 0);
  }
  if (MovieAt(movie).state > 0) StepState(movie);
}

// Copies as much as the input ring has room for, in up to two pieces. With 5000 bytes left and
// free pieces of 3000 and 1000, it moves 4000 and leaves 1000 for a later pass.
uint32_t MediaMovieMemorySourceServe(uint32_t movie) {
  auto* source = rex::GuestPtr<MovieMemorySource>(MovieSetOf(movie, kMovieSetSource).owner_word);
  const int32_t slot = MovieSetOf(movie, kMovieSetSource).default_slot;
  const int32_t left = source->length - source->position;
  if (left > 0) {
    rex::GuestLocal<MovieChunkView> free;
    MediaMovieSlotChunks0(movie, slot, free.address());
    const int32_t first = std::min<int32_t>(left, free->first_length);
    // The second piece gets only what the first could not take. A full ring makes both 0, and the
    // position stays where it is until there is room.
    const int32_t second = std::min<int32_t>(left - first, free->second_length);
    const uint8_t* from = rex::GuestPtr<uint8_t>(source->data + static_cast<uint32_t>(source->position));
    if (first > 0) std::memcpy(rex::GuestPtr<uint8_t>(free->first_address), from, static_cast<size_t>(first));
    if (second > 0)
      std::memcpy(rex::GuestPtr<uint8_t>(free->second_address), from + first, static_cast<size_t>(second));
    if (first + second > 0) {
      // A refused move returns before the position advances, so the same bytes are offered again
      // if the source is served once more.
      if (const uint32_t result = MediaMovieSlotMove0(movie, slot, first + second); result != 0) return result;
      source->position = source->position + first + second;
      MediaMovieSourceMarkReady(movie);
    }
  }
  // Reached in the same pass that delivers the last byte, and at once for an empty source. Later
  // passes come through here again and set the same marks.
  if (source->position >= source->length) {
    MediaMovieSourceMarkReady(movie);
    MediaMovieSetStreamAttrB(movie, slot, 1);
    MediaMovieSetHandlerWordB(movie, kMovieSetSource, 1);
  }
  return 0;
}

REX_FUNC(MediaMovieLayerStart);
REX_FUNC(MediaMovieLayerStop);
REX_FUNC(MediaMovieLayerSetTable);
REX_FUNC(MediaMovieLayerOpen);
REX_FUNC(MediaMovieLayerClose);
REX_FUNC(MediaMovieObjectOf);
REX_FUNC(MediaMovieLayerServer);
REX_FUNC(MediaMovieLayerServe);
REX_FUNC(MediaMovieMemorySourceServe);
