// Screen P (a skill won) as the test game data shows it, on the 960 x 448
// layout: its own sprite set's four images (the opening, the second sprite
// and the leaving among them) a banner over the top of the screen and a
// prompt at its foot, drawn by code, over the sheet's 6-frame images; the
// second sprite shows the prompt only at its end, once the card is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The skill card's sheet (file 2325) and its data (file 2326): the card's ten
// faces (a front with a gold disc and a back per colour class, the one-faced
// card's last) and the glow of its effect at the middle of the screen; its
// overlays draw nothing.
std::vector<uint8_t> ScreenPCardSheet();
std::vector<uint8_t> ScreenPCardPackage();
// The screen's own sheet (file 2327) and its textures (file 2328).
std::vector<uint8_t> ScreenPPictureSheet();
std::vector<uint8_t> ScreenPPicturePackage();
// The game image's words the screen's timing reads: the second sprite's time factor.
std::vector<ImageWord> ScreenPImageWords();

}  // namespace qvr1::testing
