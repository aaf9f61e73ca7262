// The movie layer's error hub: a code goes to the error hook of the handle it
// concerns (or to the layer-wide hook), marks a positive handle state as
// failed and comes back to the caller; a formatted message goes to the media
// library's reports. Both inform an optional trace listener. Also the layer's
// two locks and the handle check of the player layer.
#pragma once

#include <cstdint>

#include "media/movie/movie_handle.h"
#include "media/os/media_lock.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieUnsupportedOperation = 0xFF000501;
inline constexpr uint32_t kMovieQueueLockEnterFailed = 0xFF000F62;
inline constexpr uint32_t kMovieQueueLockLeaveFailed = 0xFF000F63;
inline constexpr uint32_t kMovieMessageSize = 256;

// One argument of a trace event: its kind, its value and its size, all the
// listener's business apart from the value this layer stores.
struct MediaTraceItem {
  rex::be<uint32_t> kind;
  rex::be<uint32_t> value;
  rex::be<uint32_t> size;
};
// A trace event of one reporting site, handed to operation 9 of a listener's table.
struct MediaTraceEvent {
  rex::be<uint32_t> kind;
  MediaTraceItem arguments[2];  // values at +8 and +20
};
REX_CHECK_OFFSET(MediaTraceEvent, arguments[1].value, 20);
REX_CHECK_SIZE(MediaTraceEvent, 28);

enum class MovieTraceSite : uint32_t { kError = 1, kErrorEnd = 2, kMessage = 3, kMessageEnd = 4, kSkip = 5 };
inline constexpr uint32_t kMovieSkipReasonSize = 40;
inline constexpr uint32_t kMediaTraceNotifySlot = 9;

// The layer's reporting state: the hook for reports without a handle, the
// listeners (0 = none; set by whoever wants the events), the events and the
// last message.
struct MovieErrorState {
  MovieErrorHook hook;
  rex::be<uint32_t> trace_listener;          // MediaMovieError's and the skip window's
  rex::be<uint32_t> message_trace_listener;  // MediaMovieErrorf's
  rex::be<uint32_t> code_copy;               // the code the error event points at
  MediaTraceEvent error_event;
  MediaTraceEvent error_end_event;
  MediaTraceEvent message_event;
  MediaTraceEvent message_end_event;
  MediaTraceEvent skip_event;  // the skip window's: the handle and the reason's text
  char skip_reasons[2][kMovieSkipReasonSize];
  uint8_t message[kMovieMessageSize];
};
REX_DECLARE_GLOBAL(MovieErrorState, gMovieErrors);

// The stream lock guards the stream slots and the picture pacing counters, the
// queue lock the presentation queue and its running total; no code holds both.
REX_DECLARE_GLOBAL(MediaLockSlot, gMovieStreamLock);
REX_DECLARE_GLOBAL(MediaLockSlot, gMovieQueueLock);

// Reports `code` (0 reports nothing) and returns it.
uint32_t MediaMovieError(uint32_t handle, uint32_t code);
// Keeps the hook's first code and calls its function for a non-zero code.
void MediaMovieErrorHookCall(uint32_t hook, uint32_t code);
// Formats into the message buffer (at most 255 characters, guest C runtime
// rules; up to seven word arguments) and posts it to the media library's reports.
void MediaMovieErrorf(uint32_t format, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                      uint32_t a6);
uint32_t MediaMovieDefaultHandler(uint32_t handle);
// 0 for a handle whose state is not closed, else -1; reports nothing.
int32_t MediaMovieCheckOpen(uint32_t handle);
int32_t MediaMovieStreamLock();
int32_t MediaMovieStreamUnlock();
// Informs the trace listener, when there is one, that the skip window skips a picture for reason 0 or 1.
void MediaMovieTraceSkip(uint32_t handle, int32_t reason);
void MediaMovieQueueLock();
void MediaMovieQueueUnlock();
// Makes the two locks when they do not exist yet, and takes them down.
void MediaMovieLocksCreate();
void MediaMovieLocksDestroy();
