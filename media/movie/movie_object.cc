/*
 * Moves a movie's handler sets along by copying readiness and end from stream slots to sets, and
 * supplies the small handlers of sets 6, 7 and 8. The sync functions all go through one take-over
 * helper, which reads the set's input slot and latches the set's own word, so state travels slot
 * by slot down the chain. Set 7 owns no player: it forwards its calls to set 3 while audio is
 * enabled. Set 6 passes its picture calls on to its input slot's handlers. Two trace functions
 * report server passes to an optional listener through event records kept in a global.
 */
#include "media/movie/movie_object.h"

#include "media/movie/movie_error.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_timing.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MovieServerTrace, gMovieTraceHook);

namespace {

constexpr uint32_t kTraceBegin = 1;
constexpr uint32_t kTraceEnd = 2;

// Callers check the listener for 0 first, because the call goes through it unconditionally. The
// event passed by address lives in the global record and is overwritten by the next event of its
// kind.
void TraceNotify(MovieServerTraceEvent& event) {
  rex::GuestVirtualCall(static_cast<uint32_t>(gMovieTraceHook->listener), kMediaTraceNotifySlot,
                        rex::GuestAddressOf(&event));
}

using Gate = uint32_t (*)(uint32_t);

// The take-over rule: once 1, a set's word stays; it becomes 1 when its input slot's word is 1 and the gate passes.
void TakeOver(uint32_t movie, int32_t set, bool ended, Gate gate) {
  MovieHandlerSet& record = MovieSetOf(movie, set);
  const int32_t own = ended ? record.ended : record.ready;
  // Only the value 1 counts as latched; after that the slot is not read again, so a slot word that
  // later drops back does not undo the set's word.
  if (own == 1) return;
  const int32_t slot = record.input_slot;
  const int32_t input = ended ? MediaMovieGetStreamAttrB(movie, slot) : MediaMovieGetStreamAttrA(movie, slot);
  if (input != 1) return;
  // The gate is asked last, once the slot already reads 1. A refusal changes nothing, so the next
  // sync simply tries again.
  if (gate != nullptr && gate(movie) == 0) return;
  if (ended) {
    record.ended = 1;
  } else {
    record.ready = 1;
  }
}

bool AudioEnabled(uint32_t movie) { return MediaMovieGetParam(movie, kMovieParamAudio) != 0; }

}  // namespace

void MediaMovieTraceServerBegin(uint32_t movie) {
  MovieServerTrace& trace = *gMovieTraceHook;
  if (trace.listener == 0) return;
  trace.begin.kind = kTraceBegin;
  trace.begin.values[0] = movie;
  TraceNotify(trace.begin);
}

void MediaMovieTraceServerEnd(uint32_t a, uint32_t b, uint32_t c) {
  MovieServerTrace& trace = *gMovieTraceHook;
  if (trace.listener == 0) return;
  trace.end.kind = kTraceEnd;
  trace.end.values[0] = a;
  trace.end.values[1] = b;
  trace.end.values[2] = c;
  TraceNotify(trace.end);
}

uint32_t MediaMovieErrorCallback(uint32_t user, uint32_t code) { return MediaMovieError(user, code); }

// The state word is returned unchanged, whatever its value; a null handle gives 0 without being
// read.
int32_t MediaMovieHandleState(uint32_t handle) { return handle != 0 ? static_cast<int32_t>(MovieAt(handle).state) : 0; }

void MediaMovieSyncReady(uint32_t movie, int32_t set) { TakeOver(movie, set, false, nullptr); }
void MediaMovieSyncEnded(uint32_t movie, int32_t set) { TakeOver(movie, set, true, nullptr); }
void MediaMovieRouteSyncEnded(uint32_t movie) { MediaMovieSyncEnded(movie, kMovieSetRoute); }
void MediaMovieRouteSyncReady(uint32_t movie) { MediaMovieSyncReady(movie, kMovieSetRoute); }
void MediaMovieAudioCtlSyncReady(uint32_t movie) { MediaMovieSyncReady(movie, kMovieSetAudioCtl); }
void MediaMovieAudioCtlSyncEnded(uint32_t movie) { MediaMovieSyncEnded(movie, kMovieSetAudioCtl); }
// Only the end is gated. Readiness follows the input slot directly, so set 6 can be ready long
// before its end is accepted.
void MediaMovieModule6SyncEnded(uint32_t movie) { TakeOver(movie, kMovieSet6, true, &MediaMovieModule6Gate); }
void MediaMovieModule6SyncReady(uint32_t movie) { MediaMovieSyncReady(movie, kMovieSet6); }

uint32_t MediaMovieModule6Gate(uint32_t movie) {
  // With parameter 15 at 0 the end passes at once. Otherwise an input that has ended keeps set 6
  // unended until a pass finds the next picture due.
  if (MediaMovieGetParam(movie, kMovieParamTimeSource) == 0) return 1;
  return MediaMovieNextPictureDue(movie) != 0 ? 1 : 0;
}

void MediaMovieRouteBind(uint32_t movie, uint32_t table, int32_t slot) {
  auto* routes = rex::GuestPtr<MovieRouteTable>(table);
  routes->count = 0;
  for (int32_t entry = 0; entry < 3; ++entry) {
    // Each entry is four words, so with the count in front the entries sit at table + 4, + 20 and
    // + 36. An entry is cleared before its address goes to the slot, so no words from an earlier
    // use reach it.
    for (auto& word : routes->entries[entry]) word = 0;
    MediaMovieSetStreamBlock(movie, slot, entry, rex::GuestAddressOf(routes->entries[entry]));
  }
}

uint32_t MediaMovieRouteOpen(uint32_t movie) {
  MovieHandlerSet& set = MovieSetOf(movie, kMovieSetRoute);
  // The table is part of the movie's own layer words, so it lives exactly as long as the object
  // and needs no separate release. The set's input slot must already be assigned, as the bind uses
  // it.
  const uint32_t table = rex::GuestAddressOf(&MovieWordsOf(movie).route_table);
  set.owner_word = table;
  MediaMovieRouteBind(movie, table, set.input_slot);
  return 0;
}

uint32_t MediaMovieRouteSync(uint32_t movie) {
  // The two words are independent: both can turn 1 in the same pass, and the end does not wait for
  // readiness.
  MediaMovieRouteSyncEnded(movie);
  MediaMovieRouteSyncReady(movie);
  return 0;
}

uint32_t MediaMovieRouteFail(uint32_t movie) { return MediaMovieError(movie, kMovieRouteFailed); }

uint32_t MediaMovieAudioCtlOpen(uint32_t movie) {
  // With audio off the owner word is left as it was, not cleared.
  if (AudioEnabled(movie)) {
    MovieSetOf(movie, kMovieSetAudioCtl).owner_word = rex::GuestAddressOf(&MovieWordsOf(movie).audio_ops);
  }
  return 0;
}

uint32_t MediaMovieAudioCtlServe(uint32_t movie) {
  if (AudioEnabled(movie)) {
    MediaMovieAudioCtlSyncReady(movie);
    MediaMovieAudioCtlSyncEnded(movie);
  }
  return 0;
}

uint32_t MediaMovieAudioCtlStub(uint32_t /*movie*/) { return 0; }

uint32_t MediaMovieAudioCtlForward6(uint32_t movie) {
  // Set 3's answer is returned as is. With audio off the result is 0 and set 3 is not called, so a
  // caller cannot tell a skipped call from one that answered 0.
  return AudioEnabled(movie) ? MediaMovieCallHandler(movie, kMovieSetAudioOut, 6, 0, 0) : 0;
}

uint32_t MediaMovieAudioCtlForward7(uint32_t movie) {
  return AudioEnabled(movie) ? MediaMovieCallHandler(movie, kMovieSetAudioOut, 7, 0, 0) : 0;
}

uint32_t MediaMovieAudioCtlForward8(uint32_t movie, uint32_t argument) {
  return AudioEnabled(movie) ? MediaMovieCallHandler(movie, kMovieSetAudioOut, 8, argument, 0) : 0;
}

uint32_t MediaMovieAudioCtlFail(uint32_t movie) { return MediaMovieError(movie, kMovieAudioCtlFailed); }

uint32_t MediaMovieModule6Serve(uint32_t movie) {
  if (MediaMovieGetParam(movie, kMovieParamVideo) != 0) {
    MediaMovieModule6SyncEnded(movie);
    MediaMovieModule6SyncReady(movie);
  }
  return 0;
}

uint32_t MediaMovieModule6Op11(uint32_t movie, uint32_t out, uint32_t argument) {
  const int32_t state = MovieAt(movie).state;
  // Outside states 3 and 4 the slot is not asked and the caller gets a 0 in `out`, so `out` must
  // be writable in every state. Operation 12 has no such state check and always goes to the slot.
  if (state != 3 && state != 4) {
    rex::Store<uint32_t>(out, 0);
    return 0;
  }
  return MediaMovieStreamHandler11(movie, MovieSetOf(movie, kMovieSet6).input_slot, out, argument);
}

uint32_t MediaMovieModule6Op12(uint32_t movie, uint32_t a, uint32_t b) {
  return MediaMovieStreamHandler12(movie, MovieSetOf(movie, kMovieSet6).input_slot, a, b);
}

uint32_t MediaMovieModule6Fail(uint32_t movie) { return MediaMovieError(movie, kMovieSet6Failed); }

uint32_t MediaMovieSourceMarkReady(uint32_t movie) {
  // This is where readiness can enter the chain: the word is set on the source's default slot, and
  // a set whose input slot is that one takes it over at its next ready sync.
  MediaMovieSetStreamAttrA(movie, MovieSetOf(movie, kMovieSetSource).default_slot, 1);
  return 0;
}

REX_FUNC(MediaMovieTraceServerBegin);
REX_FUNC(MediaMovieTraceServerEnd);
REX_FUNC(MediaMovieErrorCallback);
REX_FUNC(MediaMovieHandleState);
REX_FUNC(MediaMovieSyncReady);
REX_FUNC(MediaMovieSyncEnded);
REX_FUNC(MediaMovieRouteSyncEnded);
REX_FUNC(MediaMovieRouteSyncReady);
REX_FUNC(MediaMovieAudioCtlSyncReady);
REX_FUNC(MediaMovieAudioCtlSyncEnded);
REX_FUNC(MediaMovieModule6SyncEnded);
REX_FUNC(MediaMovieModule6SyncReady);
REX_FUNC(MediaMovieModule6Gate);
REX_FUNC(MediaMovieRouteBind);
REX_FUNC(MediaMovieRouteOpen);
REX_FUNC(MediaMovieRouteSync);
REX_FUNC(MediaMovieRouteFail);
REX_FUNC(MediaMovieAudioCtlOpen);
REX_FUNC(MediaMovieAudioCtlServe);
REX_FUNC(MediaMovieAudioCtlStub);
REX_FUNC(MediaMovieAudioCtlForward6);
REX_FUNC(MediaMovieAudioCtlForward7);
REX_FUNC(MediaMovieAudioCtlForward8);
REX_FUNC(MediaMovieAudioCtlFail);
REX_FUNC(MediaMovieModule6Serve);
REX_FUNC(MediaMovieModule6Op11);
REX_FUNC(MediaMovieModule6Op12);
REX_FUNC(MediaMovieModule6Fail);
REX_FUNC(MediaMovieSourceMarkReady);
