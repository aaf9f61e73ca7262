/*
 * Builds the player's error text in its own global buffer, hands it to the player's callback and
 * then forwards it to MediaErrorf. A null message or detail takes the default report instead.
 * Two-text reports are joined in a small stack buffer and go to MediaErrorPost, without involving
 * the player's callback. The host-text wrappers copy their strings onto the guest stack for the
 * length of the call.
 */
#include "media/base/media_player_errors.h"

#include <cstring>

#include <fmt/format.h>

#include "media/base/media_string.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaPlayerErrorState, gMediaPlayerError);

namespace {

constexpr char kDefaultMessage[] = "media player: error";
constexpr char kPairSeparator[] = " / ";

uint32_t TextAddress() { return rex::GuestAddressOf(&gMediaPlayerError->text[0]); }

// A host text copied onto the guest stack for the scope.
class GuestText : public rex::GuestStackAllocation {
 public:
  explicit GuestText(std::string_view text) : GuestStackAllocation(static_cast<uint32_t>(text.size() + 1)) {
    rex::WriteGuestString(address(), text, static_cast<uint32_t>(text.size() + 1));
  }
};

// Leaves the player's buffer and callback alone: the default text reaches the general report only.
void ReportDefault() {
  GuestText format("%s");
  GuestText text(kDefaultMessage);
  MediaErrorf(format.address(), text.address(), 0, 0, 0, 0, 0, 0);
}

// The callback, then the library's report with the buffer as the argument of a plain string format.
void Deliver() {
  if (const uint32_t callback = gMediaPlayerError->callback; callback != 0) {
    rex::GuestCall(callback, static_cast<uint32_t>(gMediaPlayerError->callback_user), TextAddress());
  }
  // Passing the text as an argument keeps a percent sign in a file name from being read as a
  // conversion. The buffer is read again here, so a change the callback made to it shows in the
  // general report.
  GuestText format("%s");
  MediaErrorf(format.address(), TextAddress(), 0, 0, 0, 0, 0, 0);
}

}  // namespace

void MediaErrorReset() {
  std::memset(gMediaPlayerError->text, 0, kMediaErrorMessageSize);
  gMediaPlayerError->callback = 0;
  gMediaPlayerError->callback_user = 0;
}

void MediaPlayerError(uint32_t message) {
  if (message == 0) return ReportDefault();
  MediaStrCopyN(TextAddress(), kMediaErrorMessageSize, message, kMediaErrorMessageSize - 1);
  Deliver();
}

void MediaPlayerErrorDetail(uint32_t message, uint32_t detail) {
  // A null detail also discards a valid message.
  if (message == 0 || detail == 0) return ReportDefault();
  MediaStrCopyN(TextAddress(), kMediaErrorMessageSize, message, kMediaErrorMessageSize - 1);
  // The count limits the detail alone; message and detail together have to stay within 255
  // characters.
  MediaStrAppendN(TextAddress(), kMediaErrorMessageSize, detail, kMediaErrorMessageSize - 1);
  Deliver();
}

void MediaReportError(uint32_t first, uint32_t second) {
  // Both texts share 63 characters and a terminator: 12 and 20 characters need 33 bytes and fit.
  rex::GuestStackAllocation buffer(kMediaReportErrorSize);
  MediaStrCopy(buffer.address(), kMediaReportErrorSize, first);
  MediaStrAppend(buffer.address(), kMediaReportErrorSize, second);
  MediaErrorPost(buffer.address());
}

void MediaPlayerFormatPair(int32_t first, int32_t second, uint32_t destination, uint32_t size) {
  if (destination == 0 || size == 0) return;
  // For example, 12 and 345 give "12 / 345", eight characters, which needs a size of 9.
  rex::WriteGuestString(destination, media::PairText(first, second), size);
}

void MediaPlayerErrorDetailText(const char* message, uint32_t detail) {
  GuestText text(message);
  MediaPlayerErrorDetail(text.address(), detail);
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

std::string PairText(int32_t first, int32_t second) { return fmt::format("{}{}{}", first, kPairSeparator, second); }

}  // namespace media

REX_FUNC(MediaErrorReset);
REX_FUNC(MediaPlayerError);
REX_FUNC(MediaPlayerErrorDetail);
REX_FUNC(MediaReportError);
REX_FUNC(MediaPlayerFormatPair);
