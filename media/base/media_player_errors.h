// The player side's error reports: every error is one text, a message of the
// failing operation optionally followed by a detail (a file name), built in
// the 256-byte error buffer, handed to the player's own error callback when
// one is registered, and passed on to the media library's general report
// (MediaErrorf) as literal text. Also the two-text report of the buffer
// families and the detail made of two numbers.
#pragma once

#include <cstdint>
#include <string>

#include "media/base/media_error.h"

inline constexpr uint32_t kMediaReportErrorSize = 64;
inline constexpr uint32_t kMediaPairTextSize = 16;

struct MediaPlayerErrorState {
  char text[kMediaErrorMessageSize];  // [gMediaErrorText]
  rex::be<uint32_t> callback;         // [gMediaPlayerErrorHook] guest function (user word, text); 0 = none
  rex::be<uint32_t> callback_user;
};
REX_DECLARE_GLOBAL(MediaPlayerErrorState, gMediaPlayerError);

// Clears the buffer and the callback.
void MediaErrorReset();
// Reports the message (0: the default text), at most 255 characters.
void MediaPlayerError(uint32_t message);
// Reports the message followed directly by the detail.
void MediaPlayerErrorDetail(uint32_t message, uint32_t detail);
// Joins the two texts in a 64-byte buffer and posts the result.
void MediaReportError(uint32_t first, uint32_t second);
// Writes "<first> / <second>" into destination, at most size - 1 characters.
void MediaPlayerFormatPair(int32_t first, int32_t second, uint32_t destination, uint32_t size);

// MediaPlayerErrorDetail with a message of the library's own code.
void MediaPlayerErrorDetailText(const char* message, uint32_t detail);

namespace media {

// MediaReportError with texts of the library's own code.
void ReportMediaError(const char* first, const char* second);
// MediaPlayerError with a text of the library's own code.
void PlayerError(const std::string& text);
// The detail text of two numbers, as MediaPlayerFormatPair makes it.
std::string PairText(int32_t first, int32_t second);

}  // namespace media
