// Error reporting of the media library: every report goes to one error
// callback, called with (user word, message address). The callback word 0
// stands for the library's own logger (MediaErrorLog), so reports are logged
// in the "media" category from the first moment on; state -1 turns reports off.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaErrorMessageSize = 256;

struct MediaErrorState {
  rex::be<uint32_t> callback;  // guest function (user word, message); 0 = MediaErrorLog
  rex::be<uint32_t> callback_user;
  rex::be<int32_t> callback_state;  // -1 = reports are dropped
  rex::be<uint32_t> print_hook;     // guest function (user word, message), 0 = none
  rex::be<uint32_t> print_user;
  char message[kMediaErrorMessageSize];  // shared by MediaErrorf and MediaErrorReport
};
REX_CHECK_OFFSET(MediaErrorState, message, 20);
REX_DECLARE_GLOBAL(MediaErrorState, gMediaError);

void MediaErrorNotify(uint32_t message);
// Formats into the shared buffer (at most 255 characters, always terminated) and notifies it.
void MediaErrorf(uint32_t format, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                 uint32_t a6);
// Copies the message (at most 255 characters) into the shared buffer and notifies it.
void MediaErrorReport(uint32_t message);
void MediaErrorPost(uint32_t message);
// The callback given to the file-system device layer.
void MediaFsErrorRelay(uint32_t user, uint32_t message);
// The library's default callback: logs the message as an error of the "media" log category.
void MediaErrorLog(uint32_t user, uint32_t message);

namespace media {

// Removes the print hook (the registry's tear-down does this).
void ClearErrorPrintHook();

// Reports a text made by the library's own code through MediaErrorNotify.
void NotifyError(std::string_view text);

// Reports a text made by the library's own code through MediaErrorReport (the shared buffer).
void ReportError(std::string_view text);

template <typename... Args>
void NotifyErrorf(fmt::format_string<Args...> format, Args&&... args) {
  NotifyError(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace media
