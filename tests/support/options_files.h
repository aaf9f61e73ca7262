// The large menu module's files as the archives hold them, small and
// synthetic, for the test game data: its layout sheet and the group's, the
// background's, the animated sprites' and the controller picture's texture
// packages, drawn by code (tests/support/options_pictures.h), the display
// page's package (a texture), its question message and the save dialog's files
// (empty entry tables and blocks), the preview sound and the menu music
// (short silent waves), and the controller page's model files (zero blocks,
// read only on that page).
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the module's files of archive slot `slot` at their entries (the vector grows as needed).
void PlaceOptionsFiles(int32_t slot, std::vector<std::vector<uint8_t>>& entries);
// Puts the menu music at its entry of the stream archive (the vector grows as needed).
void PutOptionsStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
