// The front resource set's screen (the stage choice) as the test game data
// shows it, on the 960 x 448 layout: the backdrop, the heading, the preview's
// frame (where the animated sprite shows the chosen variant's preview), the
// chosen variant's name, the band and rule the screen tints in the variant's colour,
// the prompt, the front menu's mode, a plate per variant in the row the
// entries open in, the cursor and the markers either side of the row, drawn
// by code over the group's 6-frame images.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/frontend/resource_set/front_resource_set.h"

namespace qvr1::testing {

// Each variant's colour (red, green, blue), the tint of the screen's bands and its preview's sky.
struct ResourceSetColour {
  float r, g, b;
};
inline constexpr std::array<ResourceSetColour, kFrontSetVariants> kResourceSetVariantColours = {{
    {0.9f, 0.4f, 0.3f},
    {0.9f, 0.7f, 0.3f},
    {0.6f, 0.8f, 0.3f},
    {0.3f, 0.8f, 0.5f},
    {0.3f, 0.7f, 0.9f},
    {0.4f, 0.5f, 0.9f},
    {0.6f, 0.4f, 0.9f},
    {0.9f, 0.4f, 0.8f},
    {0.7f, 0.7f, 0.7f},
    {0.9f, 0.9f, 0.5f},
}};

// The group's sheet (file 917) and its package (file 918) of `images` images.
std::vector<uint8_t> ResourceSetPictureSheet(int32_t images);
std::vector<uint8_t> ResourceSetPicturePackage();
// The animated sprite's package (file 921): variant v's preview is its image v.
std::vector<uint8_t> ResourceSetPreviewPackage();

}  // namespace qvr1::testing
