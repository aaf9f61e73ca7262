/*
 * Forwards bounded string work on guest addresses to the C runtime. Copies and appends return the
 * destination whatever the outcome, so callers cannot tell a failure from the result. Both
 * formatted prints meet in MediaVsnprintf, which guarantees the terminator.
 */
#include "media/base/media_string.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/format.h"
#include "sdk/crt/text.h"

uint32_t MediaStrCopy(uint32_t destination, uint32_t capacity, uint32_t source) {
  sdk::crt::strcpy_s(destination, capacity, source);
  return destination;
}

uint32_t MediaStrCopyN(uint32_t destination, uint32_t capacity, uint32_t source, uint32_t count) {
  // A count of capacity - 1 cuts a long source to fit; with a larger count, a source that is too
  // long fails and leaves the destination empty.
  sdk::crt::strncpy_s(destination, capacity, source, count);
  return destination;
}

uint32_t MediaStrAppendN(uint32_t destination, uint32_t capacity, uint32_t source, uint32_t count) {
  sdk::crt::strncat_s(destination, capacity, source, count);
  return destination;
}

uint32_t MediaStrAppend(uint32_t destination, uint32_t capacity, uint32_t source) {
  sdk::crt::strcat_s(destination, capacity, source);
  return destination;
}

int32_t MediaVsnprintf(uint32_t buffer, uint32_t count, uint32_t format, uint32_t list) {
  const int32_t written = sdk::crt::_vsnprintf(buffer, count, format, list);
  // The runtime leaves a text that fills the buffer unterminated; the library's
  // own readers always get a terminated string.
  if (buffer != 0 && count != 0 && (written < 0 || static_cast<uint32_t>(written) >= count)) {
    rex::Store<uint8_t>(buffer + count - 1, 0);
  }
  return written;
}

int32_t MediaSnprintf(uint32_t buffer, uint32_t count, uint32_t format, uint32_t a0, uint32_t a1, uint32_t a2,
                      uint32_t a3, uint32_t a4) {
  sdk::crt::GuestArgumentList list(a0, a1, a2, a3, a4);
  return MediaVsnprintf(buffer, count, format, list.address());
}

REX_FUNC(MediaStrCopy);
REX_FUNC(MediaStrCopyN);
REX_FUNC(MediaStrAppendN);
REX_FUNC(MediaStrAppend);
REX_FUNC(MediaSnprintf);
REX_FUNC(MediaVsnprintf);
