// The demo battle's HUD, camera, aura and effect files as an archive holds
// them: the HUD's sprite sheet, shape file and common data, the status image
// files (the common one and, for every character, its skill images and its
// portraits), the camera file and the camera-motion files, the aura layer
// model and the two aura packages, and the common effect file. The HUD's
// sprite sheet is a stored shape file whose header also holds a table of
// texture entries, one per image, without textures; the status image files
// are resource packages of one texture per image; models hold one node.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tests/support/texture_package_file.h"

namespace qvr1::testing {

// A stored sprite sheet of one image per size: a shape entry of `frames`
// frames and a texture entry of that width and height, without a texture.
std::vector<uint8_t> StoredHudSheet(std::span<const TextureImageSize> images, int32_t frames);

// A stored model file ("MDF") whose nested model data ("MDD") holds one node.
std::vector<uint8_t> OneNodeModelFile();

// A stored effect file: its chunk table names `chunks` chunks, the even ones
// below `models` models (chunk kind 1), the others one-texture packages.
std::vector<uint8_t> EffectFileBytes(int32_t chunks, int32_t models);

// Puts the files at their entries (the vector grows as needed).
void PutDemoBattleHudFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
