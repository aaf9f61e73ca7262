// Facts about the console the game asks for.
#pragma once

#include <cstdint>
#include <string>

namespace sdk::sys {

// The console language, 1-12 (1 English, 3 German, 4 French, 5 Spanish, 6 Italian, ...),
// as the flag user_language sets it; a value outside 1-12 reads as English.
uint32_t SysGetLanguage();

// The console's video mode as the display flags give it: a 48-byte record of
// big-endian words: display width, height, interlaced, wide screen (+12), high
// definition (+16), refresh rate (float, +20), the rest zero. High definition
// is a display of 720 lines or more, wide screen one wider than 4:3.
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
