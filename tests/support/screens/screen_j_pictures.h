// Screen J's pages as the test game data shows them (the pages of a start-up
// with a save record in use): file 942's three images and file 54's one,
// pictures drawn by code at the sizes the pages read (screen_j_files.h).
// Page A's card over its box, page B's welcome, page C's notice (which the
// page stretches into its fixed rectangle) and page D's full-screen prompt.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts files 942 and 54 at their entries (the vector grows as needed).
void PutScreenJPagePictures(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
