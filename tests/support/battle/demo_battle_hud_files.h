// The demo battle's HUD, camera, aura and effect files as an archive holds
// them: the HUD's sprite sheet, shape file and common data, the status image
// files (the common one and, for every character, its skill images and its
// portraits), the camera file and the camera-motion files, the aura layer
// model and the two aura packages, and the common effect file. The sprite
// sheet and the status image files are resource packages of one texture per
// image, the shape file a stored shape file; models hold one node.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the files at their entries (the vector grows as needed).
void PutDemoBattleHudFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
