/*
 * Turns error reports into calls of one callback, or of the logger when none is set. Formatted and
 * copied texts are built in the shared message buffer under a mutex, shown to the print hook, and
 * then go through MediaErrorNotify. Direct notifications pass the caller's own address on and
 * touch neither the buffer, the mutex nor the print hook.
 */
#include "media/base/media_error.h"

#include <cstring>
#include <mutex>

#include "media/base/media_string.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/crt/format.h"

REX_GLOBAL(MediaErrorState, gMediaError);

namespace {

// Reports from two threads at once take turns on the one message buffer; the
// callback sees the text before the next report overwrites it.
std::recursive_mutex& MessageBufferMutex() {
  // Hooks and callbacks run while the mutex is held and may report again on the same thread, which
  // would deadlock with a plain mutex. Such a nested report replaces the text in the buffer.
  static std::recursive_mutex mutex;
  return mutex;
}

void DeliverBuffer() {
  const uint32_t buffer = gMediaError.address() + offsetof(MediaErrorState, message);
  // The -1 state is tested in MediaErrorNotify, after this point, so the print hook still sees
  // reports that the callback does not.
  if (const uint32_t hook = gMediaError->print_hook; hook != 0) {
    rex::GuestCall(hook, static_cast<uint32_t>(gMediaError->print_user), buffer);
  }
  MediaErrorNotify(buffer);
}

}  // namespace

void MediaErrorNotify(uint32_t message) {
  if (gMediaError->callback_state == -1) return;
  const uint32_t callback = gMediaError->callback;
  const uint32_t user = gMediaError->callback_user;
  if (callback == 0) {
    MediaErrorLog(user, message);
  } else {
    rex::GuestCall(callback, user, message);
  }
}

void MediaErrorf(uint32_t format, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                 uint32_t a6) {
  std::lock_guard lock(MessageBufferMutex());
  std::memset(gMediaError->message, 0, kMediaErrorMessageSize);
  sdk::crt::GuestArgumentList list(a0, a1, a2, a3, a4, a5, a6);
  MediaVsnprintf(gMediaError.address() + offsetof(MediaErrorState, message), kMediaErrorMessageSize, format,
                 list.address());
  DeliverBuffer();
}

void MediaErrorReport(uint32_t message) {
  std::lock_guard lock(MessageBufferMutex());
  // The count of 255 leaves one byte for the terminator: a 300-character message keeps its first
  // 255 characters.
  MediaStrCopyN(gMediaError.address() + offsetof(MediaErrorState, message), kMediaErrorMessageSize, message,
                kMediaErrorMessageSize - 1);
  DeliverBuffer();
}

void MediaErrorPost(uint32_t message) { MediaErrorReport(message); }

void MediaFsErrorRelay(uint32_t /*user*/, uint32_t message) { MediaErrorNotify(message); }

void MediaErrorLog(uint32_t /*user*/, uint32_t message) {
  rex::log::Get("media").error("{}", message == 0 ? std::string("(no message)") : rex::ReadGuestString(message));
}

namespace media {

void ClearErrorPrintHook() {
  gMediaError->print_hook = 0;
  gMediaError->print_user = 0;
}

namespace {

// Hands a host text to a reporting function as a guest string on the guest stack.
void WithGuestText(std::string_view text, void (*report)(uint32_t)) {
  const uint32_t size = static_cast<uint32_t>(text.size() + 1);
  // The guest copy lasts until report returns, so a callback that wants to keep the text has to
  // copy it.
  rex::GuestStackAllocation message(size);
  rex::WriteGuestString(message.address(), text, size);
  report(message.address());
}

}  // namespace

void NotifyError(std::string_view text) { WithGuestText(text, &MediaErrorNotify); }
void ReportError(std::string_view text) { WithGuestText(text, &MediaErrorReport); }

}  // namespace media

REX_FUNC(MediaErrorNotify);
REX_FUNC(MediaErrorf);
REX_FUNC(MediaErrorReport);
REX_FUNC(MediaErrorPost);
REX_FUNC(MediaFsErrorRelay);
REX_FUNC(MediaErrorLog);
