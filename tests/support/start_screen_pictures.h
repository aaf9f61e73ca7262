// The start screen as the test game data shows it, on the 2D layout (the
// virtual screen, 448 high): the intro set's backdrop, title and START prompt,
// the menu set's item plates, cursor highlight and bar and labels, the panel
// set's caption panel, and the captions, each sheet over a package of the
// pictures its images draw.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

struct StartScreenSheets;

// The sheet of sprite set `set` (start_screen::kIntroSet, kMenuSet or
// kPanelSet) with the image lengths and music delay of `sheets`.
std::vector<uint8_t> StartScreenPictureSheet(int32_t set, const StartScreenSheets& sheets);
// The package of the pictures the sheet of sprite set `set` draws.
std::vector<uint8_t> StartScreenPicturePackage(int32_t set);
// The captions: one for each menu item, then the start caption.
std::vector<uint8_t> StartScreenCaptionPackage();

}  // namespace qvr1::testing
