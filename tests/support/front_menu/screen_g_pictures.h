// Screen G (the screen after a lost ladder battle) as the test game data
// shows it, on the 960 x 448 layout, drawn by code: the opening's eight
// images (a backdrop that fades in, two gold bands that slide in from the
// sides, the heading, the line under it, two rings and a row of stars), and
// the reveal's two pictures, which the screen shows only inside its growing
// circles: the heading in the wide one and, below it, each fighter's plate in
// the narrow one.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The screen's sheet (file 534) and its textures (file 535).
std::vector<uint8_t> ScreenGPictureSheet();
std::vector<uint8_t> ScreenGPicturePackage();

// Puts both at their entries (the vector grows as needed).
void PutScreenGFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
