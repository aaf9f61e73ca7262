// Facts about the console the game asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rex/base/byte_order.h"

namespace sdk::sys {

// The console language, 1-12 (1 English, 3 German, 4 French, 5 Spanish, 6 Italian, ...),
// as the flag user_language sets it; a value outside 1-12 reads as English.
uint32_t SysGetLanguage();

// The console's video mode record.
struct VideoModeRecord {
  rex::be<uint32_t> display_width;
  rex::be<uint32_t> display_height;
  rex::be<uint32_t> interlaced;
  rex::be<uint32_t> widescreen;       // +12
  rex::be<uint32_t> high_definition;  // +16
  rex::be<float> refresh_rate;        // +20
  rex::be<uint32_t> unread[6];
};
REX_CHECK_OFFSET(VideoModeRecord, widescreen, 12);
REX_CHECK_OFFSET(VideoModeRecord, high_definition, 16);
REX_CHECK_OFFSET(VideoModeRecord, refresh_rate, 20);
REX_CHECK_SIZE(VideoModeRecord, 48);

// The console's video mode as the display flags give it, written to a
// VideoModeRecord whose other words are zero. High definition is a display of
// 720 lines or more, wide screen one wider than 4:3.
struct VideoModeInfo {
  uint32_t width;
  uint32_t height;
  bool widescreen;
  bool high_definition;
};
void XGetVideoMode(uint32_t record);
// The video mode for a "WIDTHxHEIGHT" text; 1280 x 720 when the text is no such size.
VideoModeInfo VideoModeFromResolution(const std::string& resolution);

}  // namespace sdk::sys
