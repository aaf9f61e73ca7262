/*
 * Routes movie error codes and messages to their receivers and manages the layer's two locks. A
 * code passes the trace listener, then one hook, then the handle's state, and is returned, so a
 * failing function can report and return in one statement. Events, texts and the code copy live in
 * the shared gMovieErrors, where a new report overwrites the previous one of its kind.
 * MediaMovieLocksCreate has to run before the lock functions, which use whatever lock word the
 * slot holds.
 */
#include "media/movie/movie_error.h"

#include <cstring>

#include "media/base/media_error.h"
#include "media/base/media_string.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/format.h"

REX_GLOBAL(MovieErrorState, gMovieErrors);
REX_GLOBAL(MediaLockSlot, gMovieStreamLock);
REX_GLOBAL(MediaLockSlot, gMovieQueueLock);

namespace {

// The listener receives a guest address, so the event has to lie in guest memory; the callers here
// pass events of gMovieErrors.
void MovieTraceNotify(uint32_t listener, const MediaTraceEvent& event) {
  rex::GuestVirtualCall(listener, kMediaTraceNotifySlot, rex::GuestAddressOf(&event));
}

void MovieLockCreate(MediaLockSlot& slot) {
  // A non-zero lock word means the lock exists, so a repeated call keeps it.
  if (slot.lock == 0) slot.lock = MediaLockCreate(media::LockStorage(slot), kMediaLockBufferSize);
}

void MovieLockDestroy(MediaLockSlot& slot) {
  if (slot.lock == 0) return;
  MediaLockDestroy(slot.lock);
  // Clearing the word makes a second destroy do nothing and lets MovieLockCreate build the lock
  // again.
  slot.lock = 0;
}

}  // namespace

void MediaMovieErrorHookCall(uint32_t hook, uint32_t code) {
  auto* view = rex::GuestPtr<MovieErrorHook>(hook);
  // Filled only while empty, so code A followed by code B leaves A. It is stored before the call,
  // so the hook function can already read it.
  if (view->first_code == 0) view->first_code = code;
  if (code != 0 && view->function != 0) rex::GuestCall(view->function, static_cast<uint32_t>(view->user), code);
}

uint32_t MediaMovieError(uint32_t handle, uint32_t code) {
  if (code == 0) return 0;
  MovieErrorState& errors = *gMovieErrors;
  if (const uint32_t listener = errors.trace_listener; listener != 0) {
    // The event carries the code's address, not its value, hence this copy in guest memory.
    errors.code_copy = code;
    errors.error_event.kind = static_cast<uint32_t>(MovieTraceSite::kError);
    errors.error_event.arguments[0].value = handle;
    errors.error_event.arguments[1].value = rex::GuestAddressOf(&errors.code_copy);
    MovieTraceNotify(listener, errors.error_event);
  }
  auto* movie = handle != 0 ? rex::GuestPtr<MovieHandle>(handle) : nullptr;
  // Exactly one hook is used: a handle's own hook replaces the layer-wide one even when it has no
  // function.
  MediaMovieErrorHookCall(
      movie != nullptr ? rex::GuestAddressOf(&movie->error_hook) : rex::GuestAddressOf(&errors.hook), code);
  // State 3 becomes -3, which keeps the failed state readable; a further error finds it negative
  // and leaves it. The hook has run by now and saw the state as it was before.
  if (movie != nullptr && movie->state > 0) movie->state = -movie->state;
  if (const uint32_t listener = errors.trace_listener; listener != 0) {
    errors.error_end_event.kind = static_cast<uint32_t>(MovieTraceSite::kErrorEnd);
    MovieTraceNotify(listener, errors.error_end_event);
  }
  return code;
}

void MediaMovieErrorf(uint32_t format, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                      uint32_t a6) {
  MovieErrorState& errors = *gMovieErrors;
  // The buffer is reused, so clearing it removes the tail of a longer earlier message.
  std::memset(errors.message, 0, kMovieMessageSize);
  const uint32_t message = rex::GuestAddressOf(&errors.message[0]);
  sdk::crt::GuestArgumentList list(a0, a1, a2, a3, a4, a5, a6);
  MediaVsnprintf(message, kMovieMessageSize, format, list.address());
  if (const uint32_t listener = errors.message_trace_listener; listener != 0) {
    errors.message_event.kind = static_cast<uint32_t>(MovieTraceSite::kMessage);
    errors.message_event.arguments[0].value = message;
    MovieTraceNotify(listener, errors.message_event);
  }
  MediaErrorPost(message);
  if (const uint32_t listener = errors.message_trace_listener; listener != 0) {
    errors.message_end_event.kind = static_cast<uint32_t>(MovieTraceSite::kMessageEnd);
    MovieTraceNotify(listener, errors.message_end_event);
  }
}

uint32_t MediaMovieDefaultHandler(uint32_t handle) { return MediaMovieError(handle, kMovieUnsupportedOperation); }

// A failed handle still counts as open: state -3 gives 0, state 0 or a null handle gives -1.
int32_t MediaMovieCheckOpen(uint32_t handle) {
  return handle != 0 && rex::GuestPtr<MovieHandle>(handle)->state != 0 ? 0 : -1;
}

void MediaMovieTraceSkip(uint32_t handle, int32_t reason) {
  static constexpr const char* kReasons[2] = {"skipped before the skip window's end", "skipped after the decode limit"};
  MovieErrorState& errors = *gMovieErrors;
  const uint32_t listener = errors.trace_listener;
  if (listener == 0) return;
  // The reason indexes both tables directly, so it must be 0 or 1.
  char* text = errors.skip_reasons[reason];
  // The longer text has 36 characters, so the 39-byte limit cuts neither, and strncpy pads with
  // zeros that end the string.
  std::strncpy(text, kReasons[reason], kMovieSkipReasonSize - 1);
  errors.skip_event.kind = static_cast<uint32_t>(MovieTraceSite::kSkip);
  errors.skip_event.arguments[0].value = handle;
  errors.skip_event.arguments[1].value = rex::GuestAddressOf(text);
  MovieTraceNotify(listener, errors.skip_event);
}

int32_t MediaMovieStreamLock() { return MediaLockEnter(gMovieStreamLock->lock); }
int32_t MediaMovieStreamUnlock() { return MediaLockLeave(gMovieStreamLock->lock); }

void MediaMovieQueueLock() {
  // Handle 0 sends the failure to the layer-wide hook; the stream lock's result is returned
  // unreported instead.
  if (MediaLockEnter(gMovieQueueLock->lock) < 0) MediaMovieError(0, kMovieQueueLockEnterFailed);
}

void MediaMovieQueueUnlock() {
  if (MediaLockLeave(gMovieQueueLock->lock) < 0) MediaMovieError(0, kMovieQueueLockLeaveFailed);
}

void MediaMovieLocksCreate() {
  MovieLockCreate(*gMovieStreamLock);
  MovieLockCreate(*gMovieQueueLock);
}

void MediaMovieLocksDestroy() {
  MovieLockDestroy(*gMovieStreamLock);
  MovieLockDestroy(*gMovieQueueLock);
}

REX_FUNC(MediaMovieError);
REX_FUNC(MediaMovieErrorHookCall);
REX_FUNC(MediaMovieErrorf);
REX_FUNC(MediaMovieDefaultHandler);
REX_FUNC(MediaMovieCheckOpen);
REX_FUNC(MediaMovieTraceSkip);
REX_FUNC(MediaMovieStreamLock);
REX_FUNC(MediaMovieStreamUnlock);
REX_FUNC(MediaMovieQueueLock);
REX_FUNC(MediaMovieQueueUnlock);
REX_FUNC(MediaMovieLocksCreate);
REX_FUNC(MediaMovieLocksDestroy);
