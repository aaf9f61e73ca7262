/*
 * Keeps the latest player error in one shared guest buffer, passes it to an optional callback and
 * then on to the general error output. Two-part reports bypass that buffer: they are joined on the
 * guest stack and posted directly. Host strings are first copied to guest memory, since the
 * reporting functions take guest addresses.
 */
#include "media/player/media_player_errors.h"

#include <cstring>

#include "media/base/media_string.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaPlayerErrorState, gMediaPlayerError);

namespace {

constexpr char kDefaultMessage[] = "media player: error";

uint32_t BufferAddress() { return gMediaPlayerError.address() + offsetof(MediaPlayerErrorState, message); }

// A host text copied onto the guest stack for the scope.
class GuestText : public rex::GuestStackAllocation {
 public:
  // The extra byte holds the terminating zero.
  explicit GuestText(std::string_view text) : GuestStackAllocation(static_cast<uint32_t>(text.size() + 1)) {
    rex::WriteGuestString(address(), text, static_cast<uint32_t>(text.size() + 1));
  }
};

}  // namespace

// The registered callback and its user value survive a reset.
void MediaErrorReset() {
  std::memset(gMediaPlayerError->message, 0, kMediaErrorMessageSize);
  gMediaPlayerError->errorCode = 0;
  gMediaPlayerError->errorDetail = 0;
}

void MediaPlayerError(uint32_t message) {
  if (message == 0) {
    rex::WriteGuestString(BufferAddress(), kDefaultMessage, kMediaErrorMessageSize);
  } else {
    // One byte less than the buffer is copied, leaving room for the terminator.
    MediaStrCopyN(BufferAddress(), kMediaErrorMessageSize, message, kMediaErrorMessageSize - 1);
  }
  if (const uint32_t callback = gMediaPlayerError->callback; callback != 0) {
    // The callback gets the stored copy, not the caller's string, so it also sees the default text
    // for a null message.
    rex::GuestCall(callback, static_cast<uint32_t>(gMediaPlayerError->callbackUser), BufferAddress());
  }
  // Passing the message as an argument keeps percent signs in it from being read as format
  // directives.
  GuestText format("%s");
  MediaErrorf(format.address(), BufferAddress(), 0, 0, 0, 0, 0, 0);
}

void MediaReportError(uint32_t first, uint32_t second) {
  rex::GuestStackAllocation buffer(kMediaReportErrorSize);
  MediaStrCopy(buffer.address(), kMediaReportErrorSize, first);
  MediaStrAppend(buffer.address(), kMediaReportErrorSize, second);
  MediaErrorPost(buffer.address());
}

namespace media {

void ReportMediaError(const char* first, const char* second) {
  GuestText first_text(first);
  GuestText second_text(second);
  MediaReportError(first_text.address(), second_text.address());
}

void PlayerError(const std::string& text) {
  GuestText message(text);
  MediaPlayerError(message.address());
}

}  // namespace media

REX_FUNC(MediaErrorReset);
REX_FUNC(MediaPlayerError);
REX_FUNC(MediaReportError);
