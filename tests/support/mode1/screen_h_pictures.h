// Screen H (mode 1's list of chapters and episodes) as the test game data
// shows it, on the 960 x 448 layout: a backdrop, the heading, the list's panel
// and the picture's frame, the prompt at the foot, each page's heading and
// tabs, the rows' number plates and names, the new-entry mark, the cursor and
// its flash, the scroll arrows, a picture per entry and the detail under it,
// drawn by code over the sheet's 6-frame images.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The screen's sheet (file 919) and its textures (file 920).
std::vector<uint8_t> ScreenHPictureSheet();
std::vector<uint8_t> ScreenHPicturePackage();

}  // namespace qvr1::testing
