// The movie layer over the handler sets: a movie made in a caller's work
// area (the application's handle, the movie object, the stream buffers of
// its data slots and a source over a system stream in memory), the handler
// tables filled with the sets' handlers, the sets opened in order 0 to 8,
// served once per media server pass (level 5) and closed in reverse, the
// movie's state moved on as its sets get ready and end, and the layer-wide
// words and locks the sets read.
#pragma once

#include <cstdint>

#include "media/movie/movie_object.h"
#include "media/movie/stream_stamps.h"
#include "media/movie/video/video_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieLayerNotStarted = 0xFF000E01;
inline constexpr uint32_t kMovieLayerFull = 0xFF000E02;  // every movie place or stream buffer is in use
inline constexpr uint32_t kMovieLayerAreaTooSmall = 0xFF000E03;

// Handler numbers of a set's table.
enum MovieHandlerSlot : uint32_t {
  kMovieHandlerInit = 0,     // () at the layer's start-up
  kMovieHandlerFinish = 1,   // () at the layer's finish
  kMovieHandlerOpen = 2,     // (movie)
  kMovieHandlerClose = 3,    // (movie)
  kMovieHandlerServe = 4,    // (movie), once per pass
  kMovieHandlerFail = 5,     // (movie)
  kMovieHandlerCall6 = 6,    // set 3: resume; set 7 forwards to it
  kMovieHandlerCall7 = 7,    // set 3: idle
  kMovieHandlerCall8 = 8,    // set 3: control (movie, request)
  kMovieHandlerCall9 = 9,    // set 2: the decoder's error callback (user, code)
  kMovieHandlerCall10 = 10,  // set 2: the picture information converter (movie, payload)
  kMovieHandlerOp11 = 11,    // a slot's owner: (movie, out, argument)
  kMovieHandlerOp12 = 12,    // a slot's owner: (movie, a, b)
  kMovieHandlerCount = 13,
};
using MovieHandlerTable = rex::be<uint32_t>[kMovieHandlerCount];

// The data slots and who owns them.
inline constexpr int32_t kMovieSlotInput = 0;     // the system stream, set 0 -> set 1
inline constexpr int32_t kMovieSlotVideo = 1;     // set 1 -> set 2
inline constexpr int32_t kMovieSlotAudio = 2;     // set 1 -> set 3
inline constexpr int32_t kMovieSlotPrivate = 3;   // set 1 -> routes (set 8)
inline constexpr int32_t kMovieSlotPictures = 4;  // set 2 -> set 6, served by set 2
inline constexpr int32_t kMovieSlotSound = 5;     // set 3 -> set 7, flags only

inline constexpr int32_t kMovieInputRing = 128 * 1024;
inline constexpr int32_t kMovieInputMirror = 72 * 1024;  // a whole packet past the ring's end
inline constexpr int32_t kMovieVideoRing = 256 * 1024;
// The video decoder reads each slice from one contiguous run of the ring, and a unit is whole only within the
// ring: a mirror of the whole ring after it keeps every unit contiguous wherever it starts.
inline constexpr int32_t kMovieVideoMirror = kMovieVideoRing;
inline constexpr int32_t kMovieAudioRing = 64 * 1024;
inline constexpr int32_t kMovieVideoStamps = 512;
inline constexpr int32_t kMovieLayerMovies = 4;

struct MovieMemorySource {
  rex::be<uint32_t> data;
  rex::be<int32_t> length;
  rex::be<int32_t> position;  // bytes handed to the input slot
  rex::be<int32_t> unused_12;
};

// The work area of one movie, 16-byte aligned.
struct alignas(16) MovieLayerArea {
  uint8_t object[(kMovieObjectSize + 15) & ~15u];
  MovieHandle outer;  // the application's handle: state 1 while open, linked = the object
  MovieMemorySource source;
  MovieVideoSide video_side;  // set 2's owner word names it while the video set is in place
  MediaStampEntry video_stamps[kMovieVideoStamps];
  uint8_t input_ring[kMovieInputRing + kMovieInputMirror];
  uint8_t video_ring[kMovieVideoRing + kMovieVideoMirror];
  uint8_t audio_ring[kMovieAudioRing];
};
inline constexpr uint32_t kMovieLayerAreaSize = sizeof(MovieLayerArea);

// The layer-wide state: the sets' tables, the open movies and the server's slot.
struct MovieLayerState {
  rex::be<int32_t> started;
  rex::be<int32_t> server_slot;
  rex::be<uint32_t> tables[kMovieHandlerSetCount];          // 0: the set is absent
  rex::be<uint32_t> started_tables[kMovieHandlerSetCount];  // the tables whose init handlers ran
  rex::be<uint32_t> movies[kMovieLayerMovies];              // objects being served
  MovieHandlerTable own_tables[kMovieHandlerSetCount];
};
REX_DECLARE_GLOBAL(MovieLayerState, gMovieLayer);

// Starts the layer: the layer-wide words, the locks, every set's init handler
// and the level-5 server; a second start does nothing. Returns 0 or the
// failing init handler's code.
uint32_t MediaMovieLayerStart();
void MediaMovieLayerStop();
// The table a set uses for the movies opened from now on (0: absent). Set 2
// holds the video module's table from the start; tests put consumers of their
// own in any set. The
// library handlers (init, finish) are run for the tables in place at the
// start, and the finish for the same tables at the stop.
void MediaMovieLayerSetTable(int32_t set, uint32_t table);
// A movie over the `length` bytes of a system stream at `data`, in `area`
// (kMovieLayerAreaSize bytes, 16-byte aligned). Returns the application's
// handle, 0 on failure (reported). Parameters may be set on MovieObjectOf()
// before the first pass.
uint32_t MediaMovieLayerOpen(uint32_t area, uint32_t size, uint32_t data, int32_t length);
void MediaMovieLayerClose(uint32_t handle);
uint32_t MediaMovieObjectOf(uint32_t handle);
// One pass over every open movie (the level-5 server).
uint32_t MediaMovieLayerServer(uint32_t user_word);
void MediaMovieLayerServe(uint32_t movie);

// Set 0 over a system stream in memory.
uint32_t MediaMovieMemorySourceServe(uint32_t movie);
