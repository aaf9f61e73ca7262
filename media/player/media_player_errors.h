// The player layer's error reports, as far as the media library base needs
// them: its 256-byte error buffer with its own callback, and the two-text
// report of the buffer families.
#pragma once

#include <cstdint>

#include "media/base/media_error.h"

inline constexpr uint32_t kMediaReportErrorSize = 64;

struct MediaPlayerErrorState {
  char message[kMediaErrorMessageSize];
  rex::be<uint32_t> errorCode;
  rex::be<uint32_t> errorDetail;
  rex::be<uint32_t> callback;  // guest function (user word, message); 0 = none
  rex::be<uint32_t> callbackUser;
};
REX_DECLARE_GLOBAL(MediaPlayerErrorState, gMediaPlayerError);

// Clears the error buffer and the two words beside it.
void MediaErrorReset();
// Copies the message (0 = the default message, at most 255 characters) into the
// error buffer, calls the layer's callback and reports the buffer.
void MediaPlayerError(uint32_t message);
// Joins the two texts in a 64-byte buffer and posts the result.
void MediaReportError(uint32_t first, uint32_t second);

namespace media {

// MediaReportError with texts of the library's own code.
void ReportMediaError(const char* first, const char* second);
// MediaPlayerError with a text of the library's own code.
void PlayerError(const std::string& text);

}  // namespace media
