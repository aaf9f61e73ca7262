// The player side's error reports: every error is one text, a message of the
// failing operation optionally followed by a detail (a file name), built in
// the 256-byte error buffer, handed to the player's own error callback when
// one is registered, and passed on to the media library's general report
// (MediaErrorf) as literal text. Also the two-text report of the buffer
// families, the detail made of two numbers, and the search for the signature
// of the native audio header.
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
// Searches the 16-bit value 0x8000 at the even offsets of the region: 0 and
// the offset, or -1 and offset 0. The offset is a 32-bit word, so a header
// 64 KiB or more into the region is found where it is.
int32_t MediaAudioFindHeader(uint32_t region, int32_t length, uint32_t offset);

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
