// Screen I (the carousel of the tournament's size: 8, 16 or 20 fighters) as
// the test game data shows it: its sheet's images over a package of pictures
// drawn by code — a backdrop, the carousel's floor, the mode's heading, the
// three items' plates (the package's entries 3 to 5, which the carousel
// binds), the choice's panel (a plate in a gold frame behind the carousel,
// with the question and keys around the caption's plate, which the caption
// element draws and the choice ends) and
// the decision's flash, banner and ring — with image 9 the carousel's table of
// places; and the animated caption's pictures, one per item and one per
// locked item. What stays on screen behind the grid once the size is chosen
// is only the backdrop, the floor's rule and the heading.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The sheet (file 924), each image `frames` long but the decision's, and its package (file 925).
std::vector<uint8_t> ScreenIPictureSheet(int32_t frames);
std::vector<uint8_t> ScreenIPicturePackage();
// The animated caption's pictures (file 932): items 0 to 2, then items 1 and 2 locked.
std::vector<uint8_t> ScreenICaptionPackage();

}  // namespace qvr1::testing
