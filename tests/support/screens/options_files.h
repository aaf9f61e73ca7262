// The large menu module's files as the archives hold them, small and
// synthetic, for the test game data: its layout sheet and the group's, the
// background's, the animated sprites' (file 1700, which the loadout editor
// reads as its first character's textures) and the controller picture's
// texture packages, drawn by code (tests/support/screens/options_pictures.h), the
// display page's package (a texture), the preview sound (a short silent wave),
// and the controller page's model (a body and its eight buttons in boxes) and
// its motions (one a button, pressing it).
// The files it shares with other screens (the save dialog's, its music) are
// shared_screen_files.h's.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the module's files of archive slot `slot` at their entries (the vector grows as needed).
void PlaceOptionsFiles(int32_t slot, std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
