// The start screen as the test game data shows it, on the 2D layout (the
// virtual screen, 448 high): the intro set's backdrop, title and START prompt,
// the menu set's item plates, cursor highlight and bar and labels, and the
// captions, each sheet over a package of the pictures its images draw. The
// panel set is the caption band the front end's screens share
// (caption_band_pictures.h), which the captions show on.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

// A picture of the screen as it shows: its centre on the layout, its size in
// layout units and the colour its text is drawn in.
struct StartScreenPicture {
  float x, y;
  int width, height;
  Rgba ink;
};
inline constexpr StartScreenPicture kStartScreenTitle{480.0f, 120.0f, 520, 110, {255, 220, 120, 255}};
inline constexpr StartScreenPicture kStartScreenPrompt{480.0f, 372.0f, 260, 36, {255, 255, 255, 255}};
// The title menu's item plates: the rows of their centres, the first item's on top, and their size.
inline constexpr float kStartScreenItemY[3] = {262.0f, 296.0f, 330.0f};
inline constexpr int kStartScreenItemWidth = 200, kStartScreenItemHeight = 28;
// The backdrop's colour at its top row, which it keeps over the layout's first rows.
inline constexpr Rgba kStartScreenSky{10, 14, 60, 255};

struct StartScreenSheets;

// The sheet of sprite set `set` (start_screen::kIntroSet or kMenuSet) with
// the image lengths and music delay of `sheets`.
std::vector<uint8_t> StartScreenPictureSheet(int32_t set, const StartScreenSheets& sheets);
// The package of the pictures the sheet of sprite set `set` draws.
std::vector<uint8_t> StartScreenPicturePackage(int32_t set);
// The captions: one for each menu item, then the start caption.
std::vector<uint8_t> StartScreenCaptionPackage();

}  // namespace qvr1::testing
