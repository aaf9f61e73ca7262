// The large menu module's files as the archives hold them, small and
// synthetic, for the test game data: its layout sheet (a stored sprite sheet
// of enough images for every page), its texture packages (the group's, the
// background's, the animated sprites', the display page's and the
// controller picture's), its question message and the save dialog's files
// (empty entry tables and blocks), the preview sound and the menu music
// (short silent waves), and the controller page's model files (zero blocks,
// read only on that page).
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The images of the layout sheet and the textures of the group's package.
inline constexpr int32_t kOptionsLayoutImages = 150;
inline constexpr int32_t kOptionsTextures = 68;

// Puts the module's files of archive slot `slot` at their entries (the vector grows as needed).
void PlaceOptionsFiles(int32_t slot, std::vector<std::vector<uint8_t>>& entries);
// Puts the menu music at its entry of the stream archive (the vector grows as needed).
void PutOptionsStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
